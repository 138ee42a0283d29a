"""What the browser tests read from pictures: PNG files decoded to RGB (by ImageMagick), how much two pictures
differ (mean difference and PSNR), how colourful an area is, how much of it the overlay's yellow
text or the lag graph's green line covers, and the text in an area, read with tesseract and
compared with a phrase."""

import itertools
import math
import os
import struct
import subprocess


class Image:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows from the top

    def pixels(self, region=None):
        """(r, g, b) of every pixel of the region (x, y, width, height), rows from the top."""
        x0, y0, w, h = region or (0, 0, self.width, self.height)
        x1 = min(self.width, x0 + w)
        y1 = min(self.height, y0 + h)
        for y in range(max(0, y0), y1):
            row = y * self.width * 3
            for x in range(max(0, x0), x1):
                at = row + x * 3
                yield self.rgb[at], self.rgb[at + 1], self.rgb[at + 2]


def decode_png(data):
    """The RGB pixels of a PNG file's bytes, decoded by ImageMagick."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    rgb = subprocess.run(
        ["convert", "png:-", "-depth", "8", "rgb:-"], input=data, capture_output=True, check=True
    ).stdout
    if len(rgb) != width * height * 3:
        raise ValueError(f"{len(rgb)} bytes of pixels for a {width}x{height} PNG")
    return Image(width, height, rgb)


def save_png(image, path):
    """Writes the image as a PNG file, for a person to look at what a test saw."""
    subprocess.run(
        ["convert", "-size", f"{image.width}x{image.height}", "-depth", "8", "rgb:-", path],
        input=image.rgb,
        check=True,
    )


def mean_difference(a, b, region=None):
    """Mean absolute difference per colour channel, 0 to 255."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError(f"{a.width}x{a.height} and {b.width}x{b.height} do not compare")
    total = count = 0
    for pa, pb in zip(a.pixels(region), b.pixels(region)):
        total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
        count += 3
    return total / count if count else 0.0


def psnr(a, b):
    """Peak signal-to-noise ratio of b against a over every channel of every pixel, in dB;
    infinite for equal pictures."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError(f"{a.width}x{a.height} and {b.width}x{b.height} do not compare")
    squares = sum((x - y) * (x - y) for x, y in zip(a.rgb, b.rgb))
    if squares == 0:
        return math.inf
    return 10 * math.log10(255 * 255 * len(a.rgb) / squares)


def mean_saturation(image, region=None):
    """Mean of (max - min) over the channels of each pixel, 0 to 255; grey and white give 0."""
    total = count = 0
    for r, g, b in image.pixels(region):
        total += max(r, g, b) - min(r, g, b)
        count += 1
    return total / count if count else 0.0


def is_yellow(r, g, b):
    return r > 160 and g > 160 and b < 90


def yellow_pixels(image, region=None):
    """Pixels that are clearly the overlay's yellow."""
    return sum(1 for r, g, b in image.pixels(region) if is_yellow(r, g, b))


def graph_line_pixels(image, region=None):
    """Pixels that are clearly the lag graph's bright green line."""
    return sum(1 for r, g, b in image.pixels(region) if g > 180 and g - r > 80 and g - b > 60)


def _box_blur_rows(rows, radius):
    """Each row blurred across with a box of 2 * radius + 1 pixels (fewer at the ends)."""
    out = []
    for row in rows:
        sums = [0, *itertools.accumulate(row)]
        n = len(row)
        out.append([(sums[min(n, x + radius + 1)] - sums[max(0, x - radius)])
                    // (min(n, x + radius + 1) - max(0, x - radius)) for x in range(n)])
    return out


def _box_blur(rows, radius):
    """Blurred across, then down (as the transposed rows blurred across)."""
    across = _box_blur_rows(rows, radius)
    down = _box_blur_rows([list(column) for column in zip(*across)], radius)
    return [list(row) for row in zip(*down)]


def read_text(image, region, path):
    """The yellow text in the region as tesseract reads it: reduced to black on white, so that the
    scene behind it does not confuse it, enlarged three times and blurred, so that the small
    font's glyphs have smooth edges (blocky ones are misread far more often). A line that the
    region's lower edge cuts through is left out. The picture it read is kept at path. Compare
    what it reads with holds_phrase."""
    scale = 3
    x0, y0, width, height = region
    mask = []
    for y in range(height):
        row = (y0 + y) * image.width * 3
        mask.append([0 if is_text_yellow(*image.rgb[row + (x0 + x) * 3:row + (x0 + x) * 3 + 3])
                     else 255 for x in range(width)])
    if mask and min(mask[-1]) == 0:
        cut = len(mask) - 1
        while cut >= 0 and min(mask[cut]) == 0:
            cut -= 1
        if cut > 0:
            mask = mask[:cut]
    rows = [[value for value in row for _ in range(scale)] for row in mask for _ in range(scale)]
    rows = _box_blur(_box_blur(rows, 2), 2) if rows else rows
    grey = bytes(value for row in rows for value in row)
    with open(path, "wb") as file:
        file.write(b"P5\n%d %d\n255\n" % (width * scale, len(rows)) + grey)
    result = subprocess.run(
        ["tesseract", path, "stdout", "--psm", "6"],
        capture_output=True,
        text=True,
        check=False,
        env=dict(os.environ, OMP_THREAD_LIMIT="1"),
    )
    return result.stdout


def is_text_yellow(r, g, b):
    """The overlay's yellow, edges of the glyphs included."""
    return r > 150 and g > 150 and b < 110


def phrase_tolerance(phrase):
    """The characters a phrase may differ by: one in eight, spaces not counted."""
    return len("".join(phrase.split())) // 8


def holds_phrase(text, phrase):
    """Whether some stretch of what text recognition read matches the phrase, both taken without
    spaces, line breaks and case, with at most one character wrong, missing or extra for every
    eight of the phrase. The recogniser misreads a letter of this font here and there, more or
    less often from one version to the next, while a wrong text differs in whole words."""
    t = "".join(text.split()).lower()
    p = "".join(phrase.split()).lower()
    # Edit distance of the phrase to the best stretch of text ending at each character.
    previous = [0] * (len(t) + 1)
    for i in range(1, len(p) + 1):
        current = [i] + [0] * len(t)
        for j in range(1, len(t) + 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + (p[i - 1] != t[j - 1]))
        previous = current
    return min(previous) <= phrase_tolerance(phrase)
