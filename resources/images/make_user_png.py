#!/usr/bin/env python3
"""Draws USER.png, the picture of the user's own presets: a figure in a ring.

Standard library only; run it again after changing the drawing:
    python3 make_user_png.py USER.png
"""
import math
import struct
import sys
import zlib

SIZE = 256
SUPER = 4  # samples per pixel along each axis
BLUE = (0, 184, 248)
WHITE = (238, 226, 223)


def inside_ring(x, y):
    d = math.hypot(x - 128, y - 128)
    return 108 <= d <= 122


def inside_figure(x, y):
    if math.hypot(x - 128, y - 96) <= 36:
        return True
    # Shoulders: the upper half of an ellipse, cut by the inner edge of the ring.
    if y >= 148 and math.hypot(x - 128, y - 128) < 104:
        return ((x - 128) / 72) ** 2 + ((y - 212) / 64) ** 2 <= 1
    return False


def pixel(px, py):
    ring = figure = 0
    for sy in range(SUPER):
        for sx in range(SUPER):
            x = px + (sx + 0.5) / SUPER
            y = py + (sy + 0.5) / SUPER
            if inside_ring(x, y):
                ring += 1
            elif inside_figure(x, y):
                figure += 1
    total = SUPER * SUPER
    alpha = (ring + figure) / total
    if ring + figure == 0:
        return (0, 0, 0, 0)
    colour = [(BLUE[i] * ring + WHITE[i] * figure) / (ring + figure) for i in range(3)]
    return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1] if len(sys.argv) > 1 else "USER.png", "wb") as f:
        f.write(png(rows))
