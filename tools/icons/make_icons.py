#!/usr/bin/env python3
"""Draws the app icon: an SVG and hicolor PNGs (16 to 256 px) into assets/Icons/. Standard library only.

The picture is three linked nodes on a rounded blue tile, one of them the red of the chase game's exits.
Run it again after changing the shapes below; the output is committed.
"""
import math
import os
import struct
import sys
import zlib

SIZES = [16, 32, 48, 64, 128, 256]
TILE = (0x2A, 0x5B, 0xD7)
LINK = (0xFF, 0xFF, 0xFF)
NODE = (0xFF, 0xFF, 0xFF)
EXIT = (0xE8, 0x3B, 0x3B)
# Shapes in a 256 x 256 box: the tile (corner radius), the links (width), the nodes (centre, radius, colour).
RADIUS = 56
LINKS = [((78, 170), (128, 82)), ((128, 82), (178, 170)), ((78, 170), (178, 170))]
LINK_WIDTH = 14
NODES = [((78, 170), 28, NODE), ((128, 82), 28, NODE), ((178, 170), 28, EXIT)]


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           f'<rect x="0" y="0" width="256" height="256" rx="{RADIUS}" fill="#{"%02x%02x%02x" % TILE}"/>']
    for (a, b) in LINKS:
        out.append(f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}" stroke="#ffffff" '
                   f'stroke-width="{LINK_WIDTH}" stroke-linecap="round"/>')
    for (c, r, col) in NODES:
        out.append(f'<circle cx="{c[0]}" cy="{c[1]}" r="{r}" fill="#{"%02x%02x%02x" % col}"/>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def in_tile(x, y):
    cx = min(max(x, RADIUS), 256 - RADIUS)
    cy = min(max(y, RADIUS), 256 - RADIUS)
    return 0 <= x <= 256 and 0 <= y <= 256 and (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def near_link(x, y, a, b):
    ax, ay = a
    bx, by = b
    t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)
    t = min(max(t, 0), 1)
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= LINK_WIDTH / 2


def colour_at(x, y):
    """The colour at a point of the 256 box, or None outside the tile (painter's order: last shape wins)."""
    if not in_tile(x, y):
        return None
    col = TILE
    for (a, b) in LINKS:
        if near_link(x, y, a, b):
            col = LINK
    for (c, r, ncol) in NODES:
        if (x - c[0]) ** 2 + (y - c[1]) ** 2 <= r * r:
            col = ncol
    return col


def png(size):
    samples = 4 if size <= 64 else 2
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = n = 0
            for sy in range(samples):
                for sx in range(samples):
                    col = colour_at((px + (sx + 0.5) / samples) * 256 / size, (py + (sy + 0.5) / samples) * 256 / size)
                    if col:
                        r, g, b, n = r + col[0], g + col[1], b + col[2], n + 1
            total = samples * samples
            row += bytes([r // n, g // n, b // n, 255 * n // total] if n else [0, 0, 0, 0])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'Icons')
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'pocket-puzzles.svg'), 'w') as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, f'pocket-puzzles-{size}.png'), 'wb') as f:
            f.write(png(size))


if __name__ == '__main__':
    main()
