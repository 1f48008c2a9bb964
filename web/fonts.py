#!/usr/bin/python3
"""Cuts the faces the program is designed in down to the characters it can
ever draw, for the page, with each face's licence beside it.

usage: fonts.py GLYPHS FACES-H OUT-DIR [--whole]

The families are the stand-ins named in FACES-H (figure/Faces.h); their files
are the ones fontconfig finds here (Debian's font packages). A cut IPA face is
a derived font under the IPA Font License, which forbids it the original's
names: it gets a name of its own, and OUT-DIR/substitutes.txt tells the
program which family it stands in for. --whole copies the faces uncut, under
their own names (the original the licence lets every school put back).
"""
import pathlib
import re
import shutil
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def families(faces_h):
    text = pathlib.Path(faces_h).read_text(encoding='utf-8')
    found = []
    for m in re.finditer(r'TFace\s+\w+\s*\{([^}]*)\}', text):
        names = re.findall(r'QStringLiteral\("([^"]*)"\)', m.group(1))
        if len(names) >= 2 and names[1] not in found:
            found.append(names[1])
    return found


def files_of(family):
    out = subprocess.run(['fc-list', ':family=' + family, 'file'], check=True, capture_output=True,
                         text=True).stdout
    files = sorted({line.rstrip(': \n') for line in out.splitlines() if line.strip()})
    # OpenType and TrueType only; the same faces as Type 1 are for Ghostscript.
    return [f for f in files if f.endswith(('.ttf', '.otf')) and '/truetype/fonts-japanese' not in f]


def package_of(path):
    out = subprocess.run(['dpkg-query', '-S', path], check=True, capture_output=True, text=True).stdout
    return out.split(':')[0]


def new_name(family):
    # "IPAPGothic" -> "AffineP PGothic": the licence's own name left out.
    if family.startswith('IPA'):
        return 'AffineP ' + family[3:]
    return None


def rename(font, old, new):
    for record in font['name'].names:
        text = record.toUnicode()
        if old in text or text.startswith('IPA'):
            text = text.replace(old, new)
            text = re.sub(r'IPA\s*', 'AffineP ', text)
            record.string = text


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    whole = '--whole' in sys.argv
    glyphs, faces_h, out = args
    out = pathlib.Path(out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    text = pathlib.Path(glyphs).read_text(encoding='utf-8').rstrip('\n')
    substitutes = []
    packages = set()
    for family in families(faces_h):
        files = files_of(family)
        if not files:
            sys.exit(f'fonts.py: no font file of the family {family} (tools/install-deps)')
        for path in files:
            packages.add(package_of(path))
            src = pathlib.Path(path)
            if whole:
                shutil.copy(src, out / src.name)
                continue
            options = subset.Options()
            options.layout_features = ['*']
            options.name_IDs = ['*']
            options.name_languages = ['*']
            options.notdef_outline = True
            options.glyph_names = False
            options.hinting = True
            font = TTFont(str(src))
            sub = subset.Subsetter(options)
            sub.populate(text=text)
            sub.subset(font)
            name = new_name(family)
            stem = src.stem
            if name:
                rename(font, family, name)
                if (family, name) not in substitutes:
                    substitutes.append((family, name))
                stem = name.replace('AffineP ', 'affinep-').lower()
            font.save(str(out / (stem + src.suffix)))
    for package in sorted(packages):
        shutil.copy(f'/usr/share/doc/{package}/copyright', out / f'{package}-copyright.txt')
    (out / 'substitutes.txt').write_text(''.join(f'{a}\t{b}\n' for a, b in substitutes), encoding='utf-8')


if __name__ == '__main__':
    main()
