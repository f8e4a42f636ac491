#!/usr/bin/env python3
"""Writes a small uncompressed Flash movie: a red stage and a green rectangle that slides across it
and back, so a picture of the screen shows the movie is there and a second one shows it moving.

    samples/make_movie.py OUT.swf [--width PX] [--height PX] [--frames N]

The sample book's movies/main.swf is this script's output with its defaults; the end-to-end tests
make theirs with it too.
"""
import argparse
import struct

TWIPS = 20
STAGE = (0xFF, 0x00, 0x00)
RECTANGLE = (0x00, 0xFF, 0x00)


class Bits:
    """A big-endian bit writer, as the movie format packs rectangles, matrices and shape records."""

    def __init__(self):
        self.bits = []

    def unsigned(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def signed(self, value, count):
        self.unsigned(value & ((1 << count) - 1), count)

    def tobytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


def signed_width(*values):
    """Bits a signed field needs to hold every value."""
    return max(max(v, -v - 1).bit_length() + 1 for v in values)


def rect(xmin, xmax, ymin, ymax):
    n = signed_width(xmin, xmax, ymin, ymax)
    b = Bits()
    b.unsigned(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.signed(v, n)
    return b.tobytes()


def tag(code, body=b""):
    if len(body) < 0x3F:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def define_rectangle(shape_id, width, height, colour):
    body = struct.pack("<H", shape_id) + rect(0, width, 0, height)
    body += bytes([1, 0x00, *colour])  # one solid fill style
    body += bytes([0])  # no line styles
    b = Bits()
    b.unsigned(1, 4)  # fill index bits
    b.unsigned(0, 4)  # line index bits
    # Move to the origin with fill style 1 on the right of the edges, then four straight edges.
    b.unsigned(0, 1)
    b.unsigned(0b00101, 5)  # fill style 1 and move-to
    b.unsigned(1, 5)
    b.signed(0, 1)
    b.signed(0, 1)
    b.unsigned(1, 1)
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        n = signed_width(dx or dy)
        b.unsigned(1, 1)  # edge
        b.unsigned(1, 1)  # straight
        b.unsigned(n - 2, 4)
        b.unsigned(0, 1)  # not a general line: vertical or horizontal
        b.unsigned(1 if dx == 0 else 0, 1)
        b.signed(dy if dx == 0 else dx, n)
    b.unsigned(0, 6)  # end of the shape
    return tag(2, body + b.tobytes())


def place(depth, x, y, character=None):
    flags = 0x04 | (0x02 if character is not None else 0x01)
    body = struct.pack("<BH", flags, depth)
    if character is not None:
        body += struct.pack("<H", character)
    n = signed_width(x, y)
    b = Bits()
    b.unsigned(0, 1)  # no scale
    b.unsigned(0, 1)  # no rotation
    b.unsigned(n, 5)
    b.signed(x, n)
    b.signed(y, n)
    return tag(26, body + b.tobytes())


def movie(width_px, height_px, frames):
    w, h = width_px * TWIPS, height_px * TWIPS
    rw, rh = w * 2 // 5, h * 2 // 5
    tags = tag(69, struct.pack("<I", 0))  # file attributes: nothing special
    tags += tag(9, bytes(STAGE))
    tags += define_rectangle(1, rw, rh, RECTANGLE)
    travel = w - rw
    for frame in range(frames):
        # There and back again, so the loop has no jump.
        phase = frame / max(frames - 1, 1)
        x = int(travel * (1 - abs(2 * phase - 1)))
        tags += place(1, x, (h - rh) // 2, 1 if frame == 0 else None)
        tags += tag(1)
    tags += tag(0)
    body = rect(0, w, 0, h) + struct.pack("<HH", 12 << 8, frames) + tags
    version = 9
    return b"FWS" + struct.pack("<BI", version, 8 + len(body)) + body


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--width", type=int, default=320)
    parser.add_argument("--height", type=int, default=240)
    parser.add_argument("--frames", type=int, default=24)
    args = parser.parse_args()
    with open(args.out, "wb") as f:
        f.write(movie(args.width, args.height, args.frames))


if __name__ == "__main__":
    main()
