#!/usr/bin/env python3
# make-ico.py OUT.ico PNG...  an icon file whose images are the PNGs as they
# are (Windows reads PNG images in .ico files since Vista), largest last.
import struct
import sys

out, pngs = sys.argv[1], sys.argv[2:]
images = []
for path in pngs:
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make-ico.py: {path} is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    images.append((width, height, data))
images.sort(key=lambda i: i[0])
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries, blobs = b"", b""
for width, height, data in images:
    # 256 is written as 0: the field is one byte.
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
    blobs += data
open(out, "wb").write(header + entries + blobs)
