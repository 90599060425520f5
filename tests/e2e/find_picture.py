#!/usr/bin/env python3
"""find_picture.py SCREEN NEEDLE: prints "x,y" where NEEDLE's pixels appear
unchanged in SCREEN and exits 0, or exits 1. Pictures are read through
ImageMagick's convert as raw RGB."""
import subprocess
import sys


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"],
                          check=True, capture_output=True, text=True).stdout.split()
    pixels = subprocess.run(["convert", path + "[0]", "-alpha", "off", "rgb:-"],
                            check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), pixels


def main():
    sw, sh, screen = load(sys.argv[1])
    nw, nh, needle = load(sys.argv[2])
    first = needle[:nw * 3]
    for y in range(sh - nh + 1):
        row = screen[y * sw * 3:(y + 1) * sw * 3]
        start = row.find(first)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if x + nw <= sw and all(
                        screen[((y + j) * sw + x) * 3:((y + j) * sw + x + nw) * 3] ==
                        needle[j * nw * 3:(j + 1) * nw * 3] for j in range(nh)):
                    print(f"{x},{y}")
                    return 0
            start = row.find(first, start + 1)
    return 1


sys.exit(main())
