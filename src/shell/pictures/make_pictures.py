#!/usr/bin/env python3
"""Draws the splash and about pictures (PNG with an alpha channel) of Panelwright.

Run it from this folder when the pictures are to change; the PNG files it writes are kept in the
repository and built into the program as resources (pictures.qrc). Only the standard library is
used: the PNG is written by hand, the lettering is a 5 x 7 pixel font like the one of the
displays the program designs for. The texts that change (the version, credits, addresses) are not
in the pictures: the program writes them at run time.
"""
import math
import struct
import zlib

FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    ' ': ["00000"] * 7,
}


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, colour, coverage=1.0):
        """Source-over of an opaque colour with the given coverage."""
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = colour
        a = a * min(coverage, 1.0) / 255.0
        dr, dg, db, da = self.pixels[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa == 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
        self.pixels[y][x] = (round(mix(r, dr)), round(mix(g, dg)), round(mix(b, db)), round(oa * 255))

    def rounded_rect(self, left, top, right, bottom, radius, colour_at):
        """Fills a rounded rectangle with smooth edges; colour_at(x, y) gives each pixel's colour."""
        for y in range(top, bottom):
            for x in range(left, right):
                cx = min(max(x + 0.5, left + radius), right - radius)
                cy = min(max(y + 0.5, top + radius), bottom - radius)
                distance = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                self.blend(x, y, colour_at(x, y), radius + 0.5 - distance)

    def rect(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.blend(x, y, colour)

    def text(self, x, y, text, scale, colour):
        gap = 1 if scale > 1 else 0
        for ch in text:
            rows = FONT[ch]
            for row, bits in enumerate(rows):
                for col, bit in enumerate(bits):
                    if bit == '1':
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale - gap,
                                  y + (row + 1) * scale - gap, colour)
            x += 6 * scale

    def save(self, path):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for r, g, b, a in row:
                raw += bytes((r, g, b, a))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                    chunk(b"IEND", b""))


def panel_colour(height):
    """A dark slate face, lighter at the top."""
    def colour(x, y):
        t = y / height
        return (int(46 - 22 * t), int(58 - 26 * t), int(78 - 30 * t), 255)
    return colour


LIT = (214, 232, 226, 255)
UNLIT = (30, 44, 40, 255)
ACCENT = (120, 200, 170, 255)


def lcd(p, left, top, width, height, pixel):
    """A small monochrome display: bezel, glass of unlit dots, a button, a box and a bar drawn lit."""
    p.rounded_rect(left - 8, top - 8, left + width * pixel + 8, top + height * pixel + 8, 6,
                   lambda x, y: (18, 22, 28, 255))
    lit = set()
    for x in range(3, 29):          # a button with a rounded frame and a caption line
        lit.add((x, 3)); lit.add((x, 12))
    for y in range(4, 12):
        lit.add((2, y)); lit.add((29, y))
    for x in range(8, 24, 2):
        lit.add((x, 8))
    for x in range(33, height + 20):  # a filled box
        for y in range(3, 13):
            if x < width - 3:
                lit.add((x, y))
    for x in range(3, width - 3):   # a progress bar, two thirds full
        lit.add((x, height - 8)); lit.add((x, height - 3))
        if x < (width - 3) * 2 // 3:
            for y in range(height - 7, height - 3):
                lit.add((x, y))
    for y in range(height - 8, height - 2):
        lit.add((3, y)); lit.add((width - 4, y))
    for step in range(64):          # a circle
        angle = step * math.pi / 32
        lit.add((int(round(16 + 9 * math.cos(angle))), int(round(26 + 8 * math.sin(angle)))))
    for x in range(34, width - 4):  # a line
        lit.add((x, 20 + (x - 34) // 3))
    for y in range(height):
        for x in range(width):
            colour = LIT if (x, y) in lit else UNLIT
            p.rect(left + x * pixel, top + y * pixel, left + (x + 1) * pixel - 1, top + (y + 1) * pixel - 1, colour)


def splash():
    p = Picture(570, 270)
    p.rounded_rect(0, 0, 570, 270, 18, panel_colour(270))
    p.rect(18, 230, 552, 232, ACCENT)
    lcd(p, 36, 44, 64, 48, 3)
    p.text(250, 44, "PANELWRIGHT", 4, LIT)
    p.text(252, 120, "SCREEN DESIGNER", 2, ACCENT)
    p.text(252, 146, "FOR GRAPHIC LCD", 2, ACCENT)
    p.text(252, 172, "AND TOUCH PANELS", 2, ACCENT)
    p.text(36, 244, "TESSELLON", 2, (150, 170, 190, 255))
    p.save("SPLASH_SCREEN.png")


def about():
    # Wider than the window's first size, so that a four-part version fits beside the title.
    p = Picture(480, 526)
    p.rounded_rect(0, 0, 480, 526, 18, panel_colour(526))
    p.text(40, 40, "PANELWRIGHT", 4, LIT)
    p.rect(24, 126, 456, 128, ACCENT)
    lcd(p, 30, 160, 48, 40, 3)
    p.text(204, 136, "CREDITS", 1, ACCENT)
    p.text(204, 272, "THANKS", 1, ACCENT)
    p.rect(24, 305, 456, 306, (80, 100, 120, 255))
    for y, label in ((320, "WEB"), (350, "MAIL"), (380, "FORUM")):
        p.text(190 - 12 * len(label), y, label, 2, ACCENT)
    p.rect(24, 420, 456, 422, ACCENT)
    p.text(40, 446, "TESSELLON", 2, (150, 170, 190, 255))
    p.save("ABOUT_SCREEN.png")


if __name__ == "__main__":
    splash()
    about()
