"""What the browser tests read from pictures: PNG files decoded to RGB (by ImageMagick), how much two pictures
differ (mean difference and PSNR), how colourful an area is, how much of it the overlay's yellow
text or the lag graph's green line covers, and the text in an area, read with tesseract."""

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


def read_text(image, region, path):
    """The yellow text in the region as tesseract reads it: enlarged three times and reduced to
    black on white, so that neither the small font nor the scene behind it confuse it. The
    picture it read is kept at path."""
    scale = 3
    x0, y0, width, height = region
    grey = bytearray()
    for y in range(height * scale):
        source = (y0 + y // scale) * image.width * 3
        for x in range(width * scale):
            at = source + (x0 + x // scale) * 3
            r, g, b = image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]
            grey.append(0 if (r > 150 and g > 150 and b < 110) else 255)
    with open(path, "wb") as file:
        file.write(b"P5\n%d %d\n255\n" % (width * scale, height * scale) + bytes(grey))
    result = subprocess.run(
        ["tesseract", path, "stdout", "--psm", "6"],
        capture_output=True,
        text=True,
        check=False,
        env=dict(os.environ, OMP_THREAD_LIMIT="1"),
    )
    return result.stdout
