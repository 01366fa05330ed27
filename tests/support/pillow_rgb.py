#!/usr/bin/env python3
"""Decodes PNG files with Pillow, an independent reader, into plain RGB dumps.

pillow_rgb.py OUT_DIR FILE...: for each FILE writes OUT_DIR/<its name>.rgb holding
"width height tolerance\\n" and then the red, green and blue bytes of every pixel,
row by row; or OUT_DIR/<its name>.refused when Pillow cannot read it. Alpha is left
out. 16-bit grey is scaled to 8 bits and rounded (v * 255 / 65535); of the other
16-bit colour types Pillow keeps only the high byte, from which the rounded value
differs by at most 1: their tolerance is 1, every other file's 0.
"""
import os
import sys

from PIL import Image


def rgb_bytes(image):
    if image.mode.startswith("I"):  # 16-bit grey as whole numbers
        grey = bytes((v * 255 + 32767) // 65535 for v in image.getdata())
        return bytes(b for v in grey for b in (v, v, v))
    return image.convert("RGB").tobytes()


def main():
    out_dir = sys.argv[1]
    for path in sys.argv[2:]:
        name = os.path.join(out_dir, os.path.basename(path))
        with open(path, "rb") as f:
            header = f.read(26)
        wide = len(header) == 26 and header[24] == 16
        try:
            with Image.open(path) as image:
                image.load()
                data = rgb_bytes(image)
                size = image.size
                tolerance = 1 if wide and not image.mode.startswith("I") else 0
        except Exception as error:  # anything Pillow refuses
            with open(name + ".refused", "w") as out:
                out.write(str(error))
            continue
        with open(name + ".rgb", "wb") as out:
            out.write(b"%d %d %d\n" % (size[0], size[1], tolerance))
            out.write(data)


main()
