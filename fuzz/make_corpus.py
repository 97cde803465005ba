#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Measurement files come from zdlgen (uniform frames, so they compress to a few
KiB); the raw targets get the inflated content with every frame block
shortened to its first byte, the way their entries read it back.
The inflate_diff corpus also holds crafted-*.z, written once from the crafted
streams of tests/stream/CraftedDeflate.h (one for each way zlib refuses deflate
data, and the look-alikes it accepts); this script leaves them as they are.
Usage: make_corpus.py ZDLGEN [CORPUS_DIR]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

FRAME16 = 614402
FRAME8 = 307201

# (file name, zdlgen options)
FILES = [
    ("v256.xzdl", ["--version", "2.56", "--records", "2", "--settings", ", ff1.250, fmf0.800",
                   "--comment", "leaf 1", "--uniform", "100,900,300,200,150,700"]),
    ("v253.zdl", ["--version", "2.53", "--records", "2", "--date", "12DEC2026",
                  "--uniform", "10,90,30,20,15,70"]),
    ("v252.zdl", ["--version", "2.52", "--records", "2", "--date", "12-DEC-26",
                  "--uniform", "10,90,30,20,15,70"]),
    ("v252.xzdl", ["--version", "2.52", "--records", "1", "--uniform", "100,900,300,200,15,70"]),
    ("v256-empty.zdl", ["--version", "2.56", "--records", "0", "--uniform", "1,2,3,4,5,6"]),
    ("v256-fmcorr.zdl", ["--version", "2.56", "--records", "1", "--fmcorr", "0.05",
                         "--typ", "7", "--uniform", "1,2,3,4,5,6"]),
]


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        out = self.data[self.pos:self.pos + n]
        if len(out) != n:
            raise ValueError("short data")
        self.pos += n
        return out

    def item(self):
        start = self.pos
        t = self.take(1)[0]
        if t == 6:
            self.take(self.take(1)[0])
        elif t in (12, 20):
            self.take(struct.unpack("<i", self.take(4))[0])
        elif t == 18:
            self.take(2 * struct.unpack("<i", self.take(4))[0])
        elif t in (2, 3, 4):
            self.take({2: 1, 3: 2, 4: 4}[t])
        elif t == 5:
            self.take(10)
        elif t in (19, 21):
            self.take(8)
        else:
            raise ValueError("item type %d" % t)
        return self.data[start:self.pos]

    def string(self):
        raw = self.item()
        t = raw[0]
        if t == 6:
            return raw[2:].decode("latin-1")
        if t == 18:
            return raw[5:].decode("utf-16-le")
        return raw[5:].decode("latin-1" if t == 12 else "utf-8")

    def integer(self):
        raw = self.item()
        return int.from_bytes(raw[1:], "little", signed=True)


def split(inflated, sixteen):
    """Returns (preamble, header, [record, ...]) with frames shortened."""
    r = Reader(inflated)
    r.string()
    version = r.string()
    v = int(version[0] + version[2:4])
    if v >= 253:
        r.string()
        r.string()
    preamble = inflated[:r.pos]
    start = r.pos
    r.take(1)
    anz = r.integer()
    r.integer()
    r.integer()
    r.string()
    r.string()
    if "_wS_" in r.string():
        r.string()
    r.integer()
    r.take(1)
    header = inflated[start:r.pos]
    frame = FRAME16 if sixteen else FRAME8
    for _ in range(4):
        header += r.take(frame)[:1]
    records = []
    for _ in range(anz):
        start = r.pos
        r.string()
        r.string()
        r.integer()
        r.integer()
        for _ in range(101 if v >= 253 else 64):
            r.item()
        rec = inflated[start:r.pos]
        frame = FRAME16 if (sixteen and v >= 253) else FRAME8
        for _ in range(2):
            rec += r.take(frame)[:1]
        records.append(rec)
    return v, preamble, header, records


def int_item(v):
    if -128 <= v <= 127:
        return bytes([2]) + struct.pack("<b", v)
    if -32768 <= v <= 32767:
        return bytes([3]) + struct.pack("<h", v)
    return bytes([4]) + struct.pack("<i", v)


def outline(points):
    out = int_item(len(points))
    for x, y in points:
        out += int_item(x) + int_item(y)
    return out


def write(corpus, target, name, data):
    d = os.path.join(corpus, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    zdlgen = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "corpus")
    with tempfile.TemporaryDirectory() as tmp:
        for name, opts in FILES:
            path = os.path.join(tmp, name)
            subprocess.run([zdlgen, path, "--level", "9"] + opts, check=True)
            with open(path, "rb") as f:
                packed = f.read()
            sixteen = name.endswith(".xzdl")
            sel = bytes([1 if sixteen else 0])
            write(corpus, "measurement", name, sel + packed)
            inflated = zlib.decompress(packed)
            v, preamble, header, records = split(inflated, sixteen)
            write(corpus, "measurement_raw", name, sel + preamble + header + b"".join(records))
            write(corpus, "header", name, sel + header)
            if records:
                layout = 2 if v < 253 else (0 if sixteen else 1)
                write(corpus, "record", name, bytes([layout]) + b"".join(records))
            # The preamble's string items, each behind a string selector.
            write(corpus, "items", name, b"".join(b"\x00" + preamble[i:j] for i, j in
                                                  item_spans(preamble)))

    items = {
        "strings": b"\x00\x06\x03abc" b"\x00\x0c\x02\x00\x00\x00hi"
                   b"\x00\x12\x02\x00\x00\x00a\x00\xe4\x00" b"\x00\x14\x03\x00\x00\x00\xc3\xa4!"
                   b"\x00\x12\x00\x00\x00\x00",
        "integers": b"\x01\x02\x7f" b"\x01\x03\x7f\xff" b"\x01\x04\x40\x9c\x00\x00"
                    b"\x01\x02\x80",
        "floats": b"\x02\x05" + bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f]) +
                  b"\x02\x15" + struct.pack("<d", 0.05) +
                  b"\x02\x13" + struct.pack("<q", -7) + b"\x02\x02\x05" b"\x02\x03\x00\x01"
                  b"\x02\x04\x01\x00\x01\x00",
        "long-length": b"\x00\x0c\xff\xff\xff\x7fabc",
        "wide-length": b"\x00\x12\xff\xff\xff\x7fa\x00",
    }
    for name, data in items.items():
        write(corpus, "items", name, data)

    shapes = {
        # shape selector, polygon vertex count byte, mask threshold, outline
        "base-red": (0, 0, 0, [(10, 10), (20, 30)]),
        "base-white": (1, 0, 100, [(-5, 200), (70000, 0)]),
        "polygon-triangle": (2, 0, 50, [(10, 10), (200, 40), (90, 300)]),
        "polygon-star": (2, 2, 120, [(320, 20), (380, 460), (40, 160), (600, 160), (260, 460)]),
        "ellipse": (3, 0, 30, [(100, 100), (300, 200)]),
        "rectangle": (4, 0, 200, [(0, 0), (639, 479)]),
        "zoom": (5, 0, 0, [(50, 60), (250, 160)]),
        "negative-count": (0, 0, 0, None),
    }
    for name, (shape, count, limit, pts) in shapes.items():
        body = int_item(-3) if pts is None else outline(pts)
        write(corpus, "outline", name, bytes([shape, count, limit]) + body)


def item_spans(data):
    r = Reader(data)
    while r.pos < len(data):
        start = r.pos
        r.item()
        yield start, r.pos


if __name__ == "__main__":
    main()
