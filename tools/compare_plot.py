"""Compares two renderings of one plot: python3 compare_plot.py COMMITTED.png REDRAWN.png BOUND

Each picture is cut into 16 x 16 tiles and each tile's mean of each colour channel (0 to 255) is
compared; the comparison fails when a tile's means differ by more than BOUND. Another gnuplot, cairo
or pango shifts glyphs and antialiasing by a pixel here and there, which moves ink inside a tile
but hardly changes its mean; a changed word, colour, axis range or curve changes whole tiles.
Both pictures are decoded to RGB by ImageMagick."""

import struct
import subprocess
import sys

TILE = 16


def decode(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    rgb = subprocess.run(
        ["convert", "png:-", "-depth", "8", "rgb:-"], input=data, capture_output=True, check=True
    ).stdout
    if len(rgb) != width * height * 3:
        raise ValueError(f"{path}: {len(rgb)} bytes of pixels for {width}x{height}")
    return width, height, rgb


def tile_means(width, height, rgb):
    """{(tile x, tile y): (mean red, mean green, mean blue)}"""
    sums = {}
    for y in range(height):
        row = y * width * 3
        ty = y // TILE
        for x in range(width):
            at = row + x * 3
            key = (x // TILE, ty)
            s = sums.get(key)
            if s is None:
                s = sums[key] = [0, 0, 0, 0]
            s[0] += rgb[at]
            s[1] += rgb[at + 1]
            s[2] += rgb[at + 2]
            s[3] += 1
    return {key: (s[0] / s[3], s[1] / s[3], s[2] / s[3]) for key, s in sums.items()}


def main(argv):
    if len(argv) != 4:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    committed, redrawn, bound = argv[1], argv[2], float(argv[3])
    a = decode(committed)
    b = decode(redrawn)
    if a[:2] != b[:2]:
        print(f"{committed} is {a[0]}x{a[1]}, the redrawn plot {b[0]}x{b[1]}", file=sys.stderr)
        return 1
    means_a = tile_means(*a)
    means_b = tile_means(*b)
    worst_key = max(means_a, key=lambda k: max(abs(p - q) for p, q in zip(means_a[k], means_b[k])))
    worst = max(abs(p - q) for p, q in zip(means_a[worst_key], means_b[worst_key]))
    where = f"the tile at ({worst_key[0] * TILE}, {worst_key[1] * TILE})"
    print(f"largest difference of a tile's mean: {worst:.2f} of 255 ({where}), bound {bound}")
    if worst > bound:
        print(f"{committed} differs from the redrawn plot at {where}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
