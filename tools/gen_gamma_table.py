#!/usr/bin/env python3
"""Builds the display gamma table FGAMMA (1000 bytes: code value of the linear
channel value i/1000) and writes it between the FGAMMA markers of
GUIApplication/Utils/ColorMath.cpp.

The table is the instrument's: a display transfer curve of exponent about
1/2.8 with a steep, stepped foot. Only some entries are known; they are the
anchors below. Between anchors the entries follow the curve 255 (i/999)^(1/2.8),
stretched linearly so that it passes through both anchors, rounded half up;
from index 23 on a step never exceeds one code value, so that exactly 207
distinct values occur.

Run: python3 tools/gen_gamma_table.py [--check]
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGET = os.path.join(ROOT, "GUIApplication", "Utils", "ColorMath.cpp")
BEGIN = "// BEGIN FGAMMA (tools/gen_gamma_table.py)"
END = "// END FGAMMA"

EXPONENT = 1.0 / 2.8

ANCHORS = {0: 0, 1: 0, 2: 0, 3: 0}
for i in range(4, 12):
    ANCHORS[i] = 5 * (i - 3)          # 5, 10, ... 40
ANCHORS.update({12: 41, 13: 48})
# The stepped foot up to 64 at index 20, then two more double steps.
ANCHORS.update({14: 50, 15: 53, 16: 55, 17: 57, 18: 59, 19: 62, 20: 64, 21: 66, 22: 68})
ANCHORS.update({50: 91, 100: 115, 200: 145, 300: 166, 400: 184, 500: 198, 600: 212,
                700: 224, 800: 235, 900: 245, 950: 250})
# Entries behind the known colours of flat greys under D65/10 degrees
# (5 %: 110, 98, 94; 18 %: 168, 150, 145; 50 %: 241, 214, 205).
ANCHORS.update({86: 110, 62: 98, 55: 94, 309: 168, 223: 150, 198: 145,
                859: 241, 621: 214, 550: 205})
# 254 first at 984, 255 first at 994.
ANCHORS.update({983: 253, 984: 254, 993: 254, 994: 255, 999: 255})


def curve(i):
    return 255.0 * (i / 999.0) ** EXPONENT


def build():
    keys = sorted(ANCHORS)
    table = [None] * 1000
    for a, b in zip(keys, keys[1:]):
        va, vb = ANCHORS[a], ANCHORS[b]
        table[a] = va
        ca, cb = curve(a), curve(b)
        for i in range(a + 1, b):
            t = (curve(i) - ca) / (cb - ca) if cb != ca else (i - a) / (b - a)
            table[i] = int(va + (vb - va) * t + 0.5)
    table[keys[-1]] = ANCHORS[keys[-1]]
    for i in range(23, 1000):
        table[i] = min(table[i], table[i - 1] + 1)
    return table


def verify(table):
    assert len(table) == 1000
    for i, v in ANCHORS.items():
        assert table[i] == v, (i, table[i], v)
    assert all(b >= a for a, b in zip(table, table[1:]))
    assert len(set(table)) == 207, len(set(table))
    assert table.index(254) == 984 and table.index(255) == 994


def emit(table):
    lines = [BEGIN, "const unsigned char FGAMMA[COLORMATH_GAMMA_SIZE] = {"]
    for r in range(0, 1000, 20):
        lines.append("    " + ", ".join("%d" % v for v in table[r:r + 20]) + ",")
    lines.append("};")
    lines.append(END)
    return "\n".join(lines)


def main():
    table = build()
    verify(table)
    with open(TARGET) as f:
        src = f.read()
    s = src.index(BEGIN)
    e = src.index(END) + len(END)
    new = src[:s] + emit(table) + src[e:]
    if "--check" in sys.argv:
        print("FGAMMA is %s" % ("current" if new == src else "OUT OF DATE"))
        return 0 if new == src else 1
    with open(TARGET, "w") as f:
        f.write(new)
    print("wrote FGAMMA into", TARGET)
    return 0


if __name__ == "__main__":
    sys.exit(main())
