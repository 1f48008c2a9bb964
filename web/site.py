#!/usr/bin/python3
"""Lays out the page's folder: the page, the program's .js and .wasm, the
faces with their licences, Qt's Japanese texts, and files.json, which tells
the page what to fetch, how large each file is (for the progress bar) and
where the program finds it.

usage: site.py SITE PAGE PROGRAM-JS FONTS-DIR QM
"""
import json
import pathlib
import shutil
import sys


def main():
    site, page, js, fonts, qm = (pathlib.Path(a) for a in sys.argv[1:])
    wasm = js.with_suffix('.wasm')
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    shutil.copy(page, site / 'index.html')
    shutil.copy(js, site / js.name)
    shutil.copy(wasm, site / wasm.name)
    shutil.copytree(fonts, site / 'fonts')
    (site / 'translations').mkdir()
    shutil.copy(qm, site / 'translations' / qm.name)
    # Beside the program (QCoreApplication::applicationDirPath is the root)
    # the folder fonts; Qt's texts where the program's qt.conf puts them.
    files = []
    for f in sorted((site / 'fonts').iterdir()):
        if f.suffix in ('.ttf', '.otf') or f.name == 'substitutes.txt':
            files.append({'url': 'fonts/' + f.name, 'path': '/fonts/' + f.name, 'size': f.stat().st_size})
    files.append({'url': 'translations/' + qm.name, 'path': '/qt/translations/' + qm.name,
                  'size': (site / 'translations' / qm.name).stat().st_size})
    manifest = {
        'program': js.stem,
        'sizes': {js.name: js.stat().st_size, wasm.name: wasm.stat().st_size},
        'files': files,
    }
    (site / 'files.json').write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + '\n', encoding='utf-8')


if __name__ == '__main__':
    main()
