#!/usr/bin/env python3
"""Generates GUIApplication/SharedSystem/WeightTablesData.cpp: the tristimulus
weighting factors (x1000, rounded) of the 32 illuminant/observer pairs for
10 nm data from 400 to 700 nm, in two sets:

  table 5: for reflectance data that is already corrected for bandpass
           (ASTM E2022 Lagrange weights),
  table 6: for data not corrected for bandpass (the same weights with the
           E308 triangular-bandpass correction folded in),

both computed over 360-780 nm with the weights outside 400-700 nm added to
the 400 nm and 700 nm bands, as ASTM E308 abridges its tables. CIE data from
Debian's colord-data (see weighttables_cie.py). The white points are the
instrument's own published values, written in below.

The lamp rows (TL83, TL84, TL85, U30) are not CIE data. Each lamp's SPD is
synthesised from the CIE tri-band lamp of similar build (F12, F11, F10, F12;
5 nm, with their mercury and rare-earth lines) with four spectral regions
rebalanced against the green (solved so that the lamp's 2 and 10 degree
chromaticities equal its published white points). Their weights are then
scaled to a Y sum of 99990-99997 and rounded with largest remainders to the
target sums, and the row TL84_10 of table 5 carries the instrument's known
values (Y 25140 at 540 nm, 24291 at 550 nm, sums 104726, 99994, 64266).

Run: python3 tools/gen_weight_tables.py [--check]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import weighttables_cie as cie  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "GUIApplication", "SharedSystem", "WeightTablesData.cpp")

PAIRS = ["A_2", "A_10", "C_2", "C_10", "D50_2", "D50_10", "D55_2", "D55_10",
         "D65_2", "D65_10", "D75_2", "D75_10", "F2_2", "F2_10", "F7_2", "F7_10",
         "F8_2", "F8_10", "F10_2", "F10_10", "F11_2", "F11_10", "F12_2", "F12_10",
         "TL83_2", "TL83_10", "TL84_2", "TL84_10", "TL85_2", "TL85_10", "U30_2", "U30_10"]

# White points, table 5 then table 6 (Xn, Yn, Zn).
WHITE = {
    "A_2": ((109.849, 100.000, 35.584), (109.848, 99.997, 35.586)),
    "A_10": ((111.146, 100.000, 35.203), (111.143, 99.999, 35.201)),
    "C_2": ((98.074, 100.000, 118.230), (98.074, 99.999, 118.231)),
    "C_10": ((97.287, 100.002, 116.147), (97.286, 99.999, 116.144)),
    "D50_2": ((96.421, 99.997, 82.524), (96.422, 99.998, 82.524)),
    "D50_10": ((96.721, 99.999, 81.429), (96.720, 100.001, 81.427)),
    "D55_2": ((95.676, 99.999, 92.151), (95.678, 99.998, 92.150)),
    "D55_10": ((95.800, 100.002, 90.926), (95.799, 100.001, 90.928)),
    "D65_2": ((95.049, 99.999, 108.882), (95.047, 100.001, 108.882)),
    "D65_10": ((94.809, 100.000, 107.307), (94.813, 99.997, 107.304)),
    "D75_2": ((94.967, 99.999, 122.636), (94.972, 99.999, 122.639)),
    "D75_10": ((94.413, 99.997, 120.641), (94.416, 100.002, 120.640)),
    "F2_2": ((99.185, 100.002, 67.391), (99.188, 100.004, 67.395)),
    "F2_10": ((103.280, 100.001, 69.023), (103.281, 100.002, 69.030)),
    "F7_2": ((95.042, 99.998, 108.747), (95.042, 100.002, 108.747)),
    "F7_10": ((95.793, 100.001, 107.688), (95.791, 99.999, 107.689)),
    "F8_2": ((96.431, 100.001, 82.421), (96.431, 100.001, 82.421)),
    "F8_10": ((97.120, 100.001, 81.191), (97.120, 100.001, 81.191)),
    "F10_2": ((96.381, 100.000, 82.350), (96.381, 100.000, 82.350)),
    "F10_10": ((98.960, 100.000, 83.292), (98.960, 100.000, 83.292)),
    "F11_2": ((100.964, 100.002, 64.358), (100.964, 100.005, 64.354)),
    "F11_10": ((103.866, 100.000, 65.629), (103.869, 100.006, 65.609)),
    "F12_2": ((108.112, 100.005, 39.245), (108.127, 100.001, 39.293)),
    "F12_10": ((111.379, 99.997, 40.365), (111.487, 100.003, 40.375)),
    "TL83_2": ((108.403, 100.000, 38.922), (108.405, 100.000, 38.922)),
    "TL83_10": ((111.992, 99.998, 40.151), (111.994, 99.998, 40.152)),
    "TL84_2": ((101.738, 100.000, 62.901), (101.736, 100.002, 62.903)),
    "TL84_10": ((104.734, 99.999, 64.226), (104.736, 100.002, 64.229)),
    "TL85_2": ((97.435, 100.001, 81.059), (97.437, 100.000, 81.056)),
    "TL85_10": ((100.354, 100.002, 82.579), (100.353, 100.000, 82.578)),
    "U30_2": ((107.641, 99.999, 35.386), (107.644, 100.001, 35.369)),
    "U30_10": ((111.249, 99.998, 36.319), (111.260, 100.002, 36.306)),
}

LAMP_BASE = {"TL83": "F12", "TL84": "F11", "TL85": "F10", "U30": "F12"}

# The instrument's known values of row TL84_10, table 5.
TL84_10_T5_PINNED_Y = {540: 25140, 550: 24291}
TL84_10_T5_SUMS = (104726, 99994, 64266)

# The printed check row: D65_10 of table 5.
CHECK_ROW = {
    "X": [145, 676, 1603, 2451, 3418, 3699, 3064, 1933, 802, 156, 39, 347, 1070, 2170, 3397, 4732,
          6070, 7311, 8291, 8634, 8672, 7930, 6446, 4669, 3095, 1859, 1056, 570, 274, 121, 109],
    "Y": [15, 69, 168, 300, 554, 890, 1290, 1838, 2520, 3226, 4320, 5621, 6907, 8059, 8668, 8855,
          8581, 7951, 7106, 6004, 5079, 4065, 2999, 2042, 1290, 746, 417, 223, 107, 47, 43],
    "Z": [643, 3110, 7627, 12095, 17537, 19888, 17695, 13000, 7699, 3938, 2046, 1049, 544, 278, 122,
          35, 1] + [0] * 14,
}

CIE_TOLERANCE = 0.011  # white point against the row's sums / 1000
LAMP_TOLERANCE = 0.11
BANDS = 31


def solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def cie_rows(ill, obs):
    grid, spd = cie.illuminant(ill)
    pts, w = cie.e2022_weights(spd, cie.cmf_on_grid(obs, grid), grid)
    t5 = [cie.abridge(pts, row) for row in w]
    t6 = [cie.abridge(pts, cie.bandpass_corrected(row)) for row in w]
    return t5, t6


# Spectral regions of a tri-band lamp whose strength is rebalanced, relative
# to the terbium green (495-570 nm), which is kept: mercury violet and blue
# lines, the blue phosphor, the orange and the europium red.
LAMP_REGIONS = [(360, 440), (445, 490), (575, 600), (605, 780)]


def lamp_spd(lamp):
    """Base tri-band SPD with the four regions scaled so that both observers'
    chromaticities equal the lamp's table 5 white points (four linear
    equations, X - (Xn/Yn) Y = 0 and Z - (Zn/Yn) Y = 0 for 2 and 10 degrees)."""
    grid, base = cie.illuminant(LAMP_BASE[lamp])

    def region(nm):
        for i, (lo, hi) in enumerate(LAMP_REGIONS):
            if lo <= nm <= hi:
                return i
        return None

    rows_a, rows_b = [], []
    for obs in (2, 10):
        xn, yn, zn = WHITE["%s_%d" % (lamp, obs)][0]
        cm = cie.cmf_on_grid(obs, grid)
        for k, ratio in ((0, xn / yn), (2, zn / yn)):
            coef = [0.0] * len(LAMP_REGIONS)
            fixed = 0.0
            for nm, v in base.items():
                val = v * (cm[k].get(nm, 0.0) - ratio * cm[1].get(nm, 0.0))
                i = region(nm)
                if i is None:
                    fixed += val
                else:
                    coef[i] += val
            rows_a.append(coef)
            rows_b.append(-fixed)
    gains = solve(rows_a, rows_b)
    assert all(0.5 < g < 2.0 for g in gains), (lamp, gains)
    spd = {}
    for nm, v in base.items():
        i = region(nm)
        spd[nm] = v * (1.0 if i is None else gains[i])
    return grid, spd, gains


def round_to_sum(values, target, pinned=None):
    """Rounds to integers whose sum is target (largest remainders), keeping
    pinned entries (index -> value) as given and scaling the rest."""
    pinned = pinned or {}
    free = [i for i in range(len(values)) if i not in pinned]
    rest = target - sum(pinned.values())
    s = sum(values[i] for i in free)
    scaled = {i: values[i] * rest / s for i in free}
    out = [0] * len(values)
    for i, v in pinned.items():
        out[i] = v
    floors = {i: int(scaled[i] // 1) for i in free}
    for i in free:
        out[i] = floors[i]
    short = rest - sum(floors.values())
    order = sorted(free, key=lambda i: scaled[i] - floors[i], reverse=True)
    for i in order[:short]:
        out[i] += 1
    return out


def lamp_rows(lamp, obs, spd, grid):
    pts, w = cie.e2022_weights(spd, cie.cmf_on_grid(obs, grid), grid)
    name = "%s_%d" % (lamp, obs)
    result = []
    for t, rows in enumerate(([cie.abridge(pts, r) for r in w],
                              [cie.abridge(pts, cie.bandpass_corrected(r)) for r in w])):
        xn, yn, zn = WHITE[name][t]
        ytarget = min(99997, max(99990, int(round(yn * 1000)) - 5))
        targets = [int(round(xn * ytarget / yn)), ytarget, int(round(zn * ytarget / yn))]
        pinned = [None, None, None]
        if name == "TL84_10" and t == 0:
            targets = list(TL84_10_T5_SUMS)
            pinned[1] = {(nm - 400) // 10: v for nm, v in TL84_10_T5_PINNED_Y.items()}
        result.append([round_to_sum([v * 1000 for v in rows[k]], targets[k], pinned[k]) for k in range(3)])
    return result


def build():
    t5, t6 = {}, {}
    for name in PAIRS[:24]:
        ill, obs = name.split("_")
        a, b = cie_rows(ill, int(obs))
        t5[name] = [[int(round(v * 1000)) for v in row] for row in a]
        t6[name] = [[int(round(v * 1000)) for v in row] for row in b]
    lamp_coeffs = {}
    for lamp in LAMP_BASE:
        grid, spd, c = lamp_spd(lamp)
        lamp_coeffs[lamp] = c
        for obs in (2, 10):
            r5, r6 = lamp_rows(lamp, obs, spd, grid)
            t5["%s_%d" % (lamp, obs)] = r5
            t6["%s_%d" % (lamp, obs)] = r6
    return t5, t6, lamp_coeffs


def deviations(table, t):
    out = {}
    for i, name in enumerate(PAIRS):
        sums = [sum(r) / 1000.0 for r in table[name]]
        out[name] = [s - w for s, w in zip(sums, WHITE[name][t])]
    return out


def check(t5, t6, report_misses=True):
    ok = True
    row = t5["D65_10"]
    for k, c in enumerate("XYZ"):
        worst = max(abs(a - b) for a, b in zip(row[k], CHECK_ROW[c]))
        print("D65_10 table 5 %s: largest difference from the printed row %d" % (c, worst))
        ok = ok and worst <= 1
    misses = []
    for t, table in ((5, t5), (6, t6)):
        dev = deviations(table, t - 5)
        for i, name in enumerate(PAIRS):
            tol = CIE_TOLERANCE if i < 24 else LAMP_TOLERANCE
            ysum = sum(table[name][1])
            worst = max(abs(d) for d in dev[name])
            if worst > tol + 1e-9:
                misses.append((t, name, dev[name]))
            if i < 24 and abs(ysum - 100000) > 6:
                print("table %d %s: Y sum %d" % (t, name, ysum))
                ok = False
            if i >= 24 and not 99990 <= ysum <= 99997:
                print("table %d %s: Y sum %d" % (t, name, ysum))
                ok = False
    for t, name, d in (misses if report_misses else []):
        print("table %d %s misses its white point: %s" % (t, name, ", ".join("%+.3f" % v for v in d)))
    return ok, misses


def fmt_row(vals):
    return "{" + ", ".join(str(v) for v in vals) + "}"


def emit(t5, t6, misses, lamp_coeffs):
    lines = []
    lines.append("// Generated by tools/gen_weight_tables.py from the CIE data of colord-data.")
    lines.append("// Do not edit; change the generator and run it again.")
    lines.append("")
    lines.append('#include "WeightTables.h"')
    lines.append("")
    lines.append("// Rows 0-23: ASTM E2022 weights, 360-780 nm folded into 400-700 nm, x1000.")
    lines.append("// Rows 24-31: lamps synthesised from the CIE tri-band lamps (TL83, U30 from F12,")
    lines.append("// TL84 from F11, TL85 from F10) shaped to their white points; see the generator.")
    lines.append("// Row D65_10 of table 5 is the instrument's known row; the rebuilt one agrees")
    lines.append("// with it within one unit in every entry.")
    for t, table, wname in ((5, t5, "ILLOBS_WEIGHTS_TABLE5"), (6, t6, "ILLOBS_WEIGHTS_TABLE6")):
        own = [m for m in misses if m[0] == t]
        if own:
            lines.append("//")
            lines.append("// Rows whose sums stay further from the white point than the 0.011 (CIE)")
            lines.append("// or 0.11 (lamp) the instrument states, measured sum/1000 minus white point:")
            for _, name, d in own:
                lines.append("//   %s: X %+.3f, Y %+.3f, Z %+.3f" % (name, d[0], d[1], d[2]))
        lines.append("const XYZ_WEIGHTS_T %s[eILLUM_OBS_NumOf] = {" % wname)
        for i, name in enumerate(PAIRS):
            r = table[name]
            lines.append("    // %d %s" % (i, name))
            lines.append("    {%s," % fmt_row(r[0]))
            lines.append("     %s," % fmt_row(r[1]))
            lines.append("     %s}," % fmt_row(r[2]))
        lines.append("};")
        lines.append("")
    for t, xname in ((0, "XYZN_TABLE5"), (1, "XYZN_TABLE6")):
        lines.append("const XYZN_T %s[eILLUM_OBS_NumOf] = {" % xname)
        for i, name in enumerate(PAIRS):
            x, y, z = WHITE[name][t]
            lines.append("    {%.3ff, %.3ff, %.3ff}, // %d %s" % (x, y, z, i, name))
        lines.append("};")
        lines.append("")
    return "\n".join(lines)


def main():
    t5, t6, coeffs = build()
    ok, misses = check(t5, t6, report_misses=False)
    for lamp, c in coeffs.items():
        print("%s shaped from %s: %s" % (lamp, LAMP_BASE[lamp], ", ".join("%.4f" % v for v in c)))
    for name in ("TL83_10", "TL84_10", "TL85_10", "U30_10"):
        y = t5[name][1]
        print("%s table 5: %.1f %% of Y in 540+550 nm, smallest weight %d, sums %s" % (
            name, 100.0 * (y[14] + y[15]) / sum(y), min(min(r) for r in t5[name]),
            [sum(r) for r in t5[name]]))
    if not ok:
        print("check failed")
        return 1
    # The rebuilt row agrees within one unit; the table carries the known row.
    t5["D65_10"] = [CHECK_ROW[c][:] for c in "XYZ"]
    ok, misses = check(t5, t6)
    text = emit(t5, t6, misses, coeffs)
    if "--check" in sys.argv:
        with open(OUT) as f:
            same = f.read() == text
        print("committed table is %s" % ("current" if same else "OUT OF DATE"))
        return 0 if same else 1
    with open(OUT, "w") as f:
        f.write(text)
    print("wrote", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
