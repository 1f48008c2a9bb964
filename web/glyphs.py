#!/usr/bin/env python3
"""Prints every character the program can ever draw, for cutting the faces
down to them: what its own sources put in string and character literals
(comments left out, escapes read), what Qt's Japanese texts translate to,
printable ASCII and its full-width forms (what a Japanese input method types
into the dialog's fields).

usage: glyphs.py OUT QM-FILE SOURCE-DIR...
"""
import pathlib
import re
import struct
import sys


def literal_text(source):
    """The characters inside the string and character literals of C++ source."""
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith('//', i):
            i = source.find('\n', i)
            i = n if i < 0 else i
        elif source.startswith('/*', i):
            i = source.find('*/', i + 2)
            i = n if i < 0 else i + 2
        elif c == 'R' and source.startswith('"', i + 1) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == '_') or source[i - 1] in 'uU8L'):
            m = re.match(r'R"([^(\s]*)\(', source[i:])
            end = source.find(')' + m.group(1) + '"', i + m.end())
            out.append(source[i + m.end():end])
            i = end + len(m.group(1)) + 2
        elif c in '"\'':
            j = i + 1
            text = []
            while j < n and source[j] != c:
                if source[j] == '\\':
                    e = source[j + 1]
                    if e == 'u':
                        text.append(chr(int(source[j + 2:j + 6], 16)))
                        j += 6
                        continue
                    if e == 'U':
                        text.append(chr(int(source[j + 2:j + 10], 16)))
                        j += 10
                        continue
                    j += 2
                    continue
                text.append(source[j])
                j += 1
            out.append(''.join(text))
            i = j + 1
        else:
            i += 1
    # Characters named by their code: QChar(0x3000), and the case labels of
    # what the number reader accepts as typed (case 0x2212: a minus sign).
    for m in re.finditer(r'(?:QChar\(\s*|case\s+)0x([0-9A-Fa-f]{4,6})\b', source):
        out.append(chr(int(m.group(1), 16)))
    return ''.join(out)


def qm_translations(path):
    """The translated texts of a Qt .qm file."""
    data = pathlib.Path(path).read_bytes()
    texts = []
    pos = 16  # the magic number
    while pos + 5 <= len(data):
        tag, length = data[pos], struct.unpack('>I', data[pos + 1:pos + 5])[0]
        pos += 5
        if tag == 0x69:  # the messages
            end, p = pos + length, pos
            while p < end:
                t = data[p]
                p += 1
                if t == 1:  # end of a message
                    continue
                if t == 3:  # a translation, UTF-16BE
                    size = struct.unpack('>I', data[p:p + 4])[0]
                    p += 4
                    if size != 0xFFFFFFFF:
                        texts.append(data[p:p + size].decode('utf-16-be'))
                        p += size
                elif t in (6, 7, 8):  # comment, context, source: 8-bit with a length
                    size = struct.unpack('>I', data[p:p + 4])[0]
                    p += 4 + size
                elif t == 5:  # the hash
                    p += 4
                else:
                    break
        pos += length
    return ''.join(texts)


def main():
    out, qm, *dirs = sys.argv[1:]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))
    for d in dirs:
        for f in sorted(pathlib.Path(d).rglob('*')):
            if f.suffix in ('.cpp', '.h'):
                chars |= set(literal_text(f.read_text(encoding='utf-8')))
    chars |= set(qm_translations(qm))
    text = ''.join(sorted(c for c in chars if c.isprintable() or c == '\u3000'))
    pathlib.Path(out).write_text(text + '\n', encoding='utf-8')


if __name__ == '__main__':
    main()
