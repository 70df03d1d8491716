#!/usr/bin/env python3
"""Reference tristimulus values for the colour-library tests, by direct
double-precision integration of the CIE data at 1 nm over 360-780 nm
(Sprague-interpolated colour-matching functions; A from its formula; D65
from colord, D50 from the CIE daylight basis, both interpolated linearly as
CIE does for daylight), X = 100 sum(R S x) / sum(S y).

The curves are defined for every wavelength; outside 400-700 nm they keep
their end values, as the instrument, which measures 400-700 nm only, assumes.
The same formulas are written in tests/Utils/tst_colormath.cpp.

Prints the rows of the test's reference table. Run: python3 tools/color_reference_values.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import weighttables_cie as cie  # noqa: E402


def clamp_nm(nm):
    return min(700.0, max(400.0, nm))


def flat18(nm):
    return 0.18


def ramp(nm):
    return 0.05 + 0.85 * (clamp_nm(nm) - 400.0) / 300.0


def red_paint(nm):
    return 0.05 + 0.80 / (1.0 + math.exp(-(clamp_nm(nm) - 600.0) / 15.0))


def blue_paint(nm):
    x = clamp_nm(nm)
    return 0.06 + 0.50 * math.exp(-((x - 460.0) / 55.0) ** 2) + 0.10 / (1.0 + math.exp(-(x - 680.0) / 10.0))


CURVES = [("flat18", flat18), ("ramp", ramp), ("redPaint", red_paint), ("bluePaint", blue_paint)]


def spd_1nm(name):
    if name == "A":
        return cie.planck_a(360, 830)
    if name == "D65":
        start, step, vals = cie.illuminant_raw("D65")
        return cie.linear_1nm(start, step, vals, 360, 830)
    d = cie.daylight(cie.DAYLIGHT_CCT[name])
    keys = sorted(d)
    return cie.linear_1nm(keys[0], 5.0, [d[k] for k in keys], 360, 830)


PAIRS = [("D65_10", "D65", 10), ("A_2", "A", 2), ("D50_2", "D50", 2)]


def main():
    for pair, ill, obs in PAIRS:
        s = spd_1nm(ill)
        cm = cie.cmf(obs, 360, 830, cie.sprague_1nm)
        norm = sum(s[nm] * cm[1][nm] for nm in range(360, 781))
        for cname, f in CURVES:
            xyz = [100.0 * sum(f(nm) * s[nm] * cm[k][nm] for nm in range(360, 781)) / norm for k in range(3)]
            print('    {"%s", %s, %.4f, %.4f, %.4f},' % (cname, pair, xyz[0], xyz[1], xyz[2]))


if __name__ == "__main__":
    main()
