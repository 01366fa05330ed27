#!/usr/bin/env python3
"""Decodes PNG files with Pillow, an independent reader, into plain RGB dumps.

pillow_rgb.py OUT_DIR FILE...: for each FILE writes OUT_DIR/<its name>.rgb holding
"width height\\n" and then the red, green and blue bytes of every pixel, row by row;
or OUT_DIR/<its name>.refused when Pillow cannot read it. Alpha is left out, and
16-bit grey keeps the high byte of each sample, as Pillow already does for the other
16-bit colour types.
"""
import os
import sys

from PIL import Image


def rgb_bytes(image):
    if image.mode.startswith("I"):  # 16-bit grey as whole numbers
        grey = bytes(min(v >> 8, 255) for v in image.getdata())
        return bytes(b for v in grey for b in (v, v, v))
    return image.convert("RGB").tobytes()


def main():
    out_dir = sys.argv[1]
    for path in sys.argv[2:]:
        name = os.path.join(out_dir, os.path.basename(path))
        try:
            with Image.open(path) as image:
                image.load()
                data = rgb_bytes(image)
                size = image.size
        except Exception as error:  # anything Pillow refuses
            with open(name + ".refused", "w") as out:
                out.write(str(error))
            continue
        with open(name + ".rgb", "wb") as out:
            out.write(b"%d %d\n" % size)
            out.write(data)


main()
