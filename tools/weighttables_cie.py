"""CIE data readers and interpolation shared by the weight-table generator
and the reference-value script. Reads the colour-matching functions and
illuminants that Debian's colord-data ships under /usr/share/colord."""

import math
import os

COLORD = os.environ.get("COLORD_DATA", "/usr/share/colord")


def read_cgats(path):
    """Returns (start_nm, step_nm, [sets of values]) of a colord .sp/.cmf file."""
    start = end = bands = None
    sets = []
    in_data = False
    with open(path) as f:
        for line in f:
            s = line.strip()
            if s.startswith("SPECTRAL_START_NM"):
                start = float(s.split()[1])
            elif s.startswith("SPECTRAL_END_NM"):
                end = float(s.split()[1])
            elif s.startswith("SPECTRAL_BANDS"):
                bands = int(s.split()[1])
            elif s == "BEGIN_DATA":
                in_data = True
            elif s == "END_DATA":
                in_data = False
            elif in_data and s:
                sets.append([float(v) for v in s.split()])
    step = (end - start) / (bands - 1)
    for vals in sets:
        assert len(vals) == bands, path
    return start, step, sets


def sprague_1nm(start, step, values, lo, hi):
    """Interpolates 5 nm data to 1 nm between lo and hi (inclusive) with the
    CIE-recommended Sprague quintic; values outside the data are 0."""
    assert abs(step - 5.0) < 1e-9
    n = len(values)
    # Sprague needs two extra points at each end (CIE 167 end extrapolation).
    f = list(values)
    e0 = [884, -1960, 3033, -2648, 1080, -180]
    e1 = [508, -540, 488, -367, 144, -24]
    lo2 = sum(c * f[i] for i, c in enumerate(e0)) / 209.0
    lo1 = sum(c * f[i] for i, c in enumerate(e1)) / 209.0
    hi1 = sum(c * f[n - 1 - i] for i, c in enumerate(e1)) / 209.0
    hi2 = sum(c * f[n - 1 - i] for i, c in enumerate(e0)) / 209.0
    g = [lo2, lo1] + f + [hi1, hi2]
    out = {}
    for nm in range(lo, hi + 1):
        x = (nm - start) / step
        if x < -1e-9 or x > n - 1 + 1e-9:
            out[nm] = 0.0
            continue
        i = int(math.floor(x + 1e-9))
        if i >= n - 1:
            i = n - 2
        t = x - i
        # g index of f[i] is i + 2
        fm2, fm1, f0, f1, f2, f3 = (g[i], g[i + 1], g[i + 2], g[i + 3], g[i + 4], g[i + 5])
        a0 = f0
        a1 = (2 * fm2 - 16 * fm1 + 16 * f1 - 2 * f2) / 24.0
        a2 = (-fm2 + 16 * fm1 - 30 * f0 + 16 * f1 - f2) / 24.0
        a3 = (-9 * fm2 + 39 * fm1 - 70 * f0 + 66 * f1 - 33 * f2 + 7 * f3) / 24.0
        a4 = (13 * fm2 - 64 * fm1 + 126 * f0 - 124 * f1 + 61 * f2 - 12 * f3) / 24.0
        a5 = (-5 * fm2 + 25 * fm1 - 50 * f0 + 50 * f1 - 25 * f2 + 5 * f3) / 24.0
        out[nm] = a0 + t * (a1 + t * (a2 + t * (a3 + t * (a4 + t * a5))))
    return out


def linear_1nm(start, step, values, lo, hi):
    n = len(values)
    out = {}
    for nm in range(lo, hi + 1):
        x = (nm - start) / step
        if x < -1e-9 or x > n - 1 + 1e-9:
            out[nm] = 0.0
            continue
        i = min(int(math.floor(x + 1e-9)), n - 2)
        t = x - i
        out[nm] = values[i] * (1 - t) + values[i + 1] * t
    return out


def cmf(observer, lo=360, hi=830, interp=sprague_1nm):
    name = "CIE1931-2deg-XYZ.cmf" if observer == 2 else "CIE1964-10deg-XYZ.cmf"
    start, step, sets = read_cgats(os.path.join(COLORD, "cmf", name))
    return [interp(start, step, s, lo, hi) for s in sets]


def illuminant_raw(name):
    start, step, sets = read_cgats(os.path.join(COLORD, "illuminant", "CIE-%s.sp" % name))
    return start, step, sets[0]


def planck_a(lo=300, hi=830):
    """CIE illuminant A from its defining formula (c2 = 1.435e-2 m K)."""
    c2 = 1.435e7  # nm K
    out = {}
    for nm in range(lo, hi + 1):
        out[nm] = 100.0 * (560.0 / nm) ** 5 * (math.exp(c2 / (2848.0 * 560.0)) - 1) / (math.exp(c2 / (2848.0 * nm)) - 1)
    return out


def daylight_m(cct_nominal):
    """M1, M2 of a CIE D illuminant, rounded to three decimals as CIE does."""
    t = cct_nominal * 1.4388 / 1.4380
    if t <= 7000:
        xd = -4.6070e9 / t ** 3 + 2.9678e6 / t ** 2 + 0.09911e3 / t + 0.244063
    else:
        xd = -2.0064e9 / t ** 3 + 1.9018e6 / t ** 2 + 0.24748e3 / t + 0.237040
    yd = -3.000 * xd * xd + 2.870 * xd - 0.275
    m = 0.0241 + 0.2562 * xd - 0.7341 * yd
    m1 = (-1.3515 - 1.7703 * xd + 5.9114 * yd) / m
    m2 = (0.0300 - 31.4424 * xd + 30.0717 * yd) / m
    return round(m1, 3), round(m2, 3)


# CIE daylight basis functions S0, S1, S2 at 10 nm, 360-780 nm (CIE 15).
# Checked by the generator against the D65, D55 and D50 tables colord ships.
DAYLIGHT_S0 = [61.5, 68.8, 63.4, 65.8, 94.8, 104.8, 105.9, 96.8, 113.9, 125.6, 125.5, 121.3, 121.3, 113.5, 113.1, 110.8, 106.5, 108.8, 105.3, 104.4, 100.0, 96.0, 95.1, 89.1, 90.5, 90.3, 88.4, 84.0, 85.1, 81.9, 82.6, 84.9, 81.3, 71.9, 74.3, 76.4, 63.3, 71.7, 77.0, 65.2, 47.7, 68.6, 65.0]
DAYLIGHT_S1 = [38.0, 42.4, 38.5, 35.0, 43.4, 46.3, 43.9, 37.1, 36.7, 35.9, 32.6, 27.9, 24.3, 20.1, 16.2, 13.2, 8.6, 6.1, 4.2, 1.9, 0.0, -1.6, -3.5, -3.5, -5.8, -7.2, -8.6, -9.5, -10.9, -10.7, -12.0, -14.0, -13.6, -12.0, -13.3, -12.9, -10.6, -11.6, -12.2, -10.2, -7.8, -11.2, -10.4]
DAYLIGHT_S2 = [5.3, 6.1, 3.0, 1.2, -1.1, -0.5, -0.7, -1.2, -2.6, -2.9, -2.8, -2.6, -2.6, -1.8, -1.5, -1.3, -1.2, -1.0, -0.5, -0.3, 0.0, 0.2, 0.5, 2.1, 3.2, 4.1, 4.7, 5.1, 6.7, 7.3, 8.6, 9.8, 10.2, 8.3, 9.6, 8.5, 7.0, 7.6, 8.0, 6.7, 5.2, 7.4, 6.8]


def daylight(cct):
    """CIE D illuminant of nominal temperature cct, 5 nm 360-780 nm, the basis
    interpolated linearly from 10 nm as CIE prescribes."""
    m1, m2 = daylight_m(cct)
    out = {}
    for i, nm in enumerate(range(360, 781, 10)):
        out[nm] = DAYLIGHT_S0[i] + m1 * DAYLIGHT_S1[i] + m2 * DAYLIGHT_S2[i]
    for nm in range(365, 780, 10):
        out[nm] = 0.5 * (out[nm - 5] + out[nm + 5])
    return out


# colord's D50 and D55 tables carry only three or four digits and it has no
# D75: these three are rebuilt from the basis; D65 comes from colord in full.
DAYLIGHT_CCT = {"D50": 5000, "D55": 5500, "D75": 7500}


def illuminant(name):
    """SPD of a CIE illuminant as (grid_nm, {nm: value}) on the finest grid CIE
    defines it: 1 nm for A (its formula) and D65 (colord's 5 nm table
    interpolated linearly, as CIE does for daylight), 5 nm for the others,
    which CIE tabulates at 5 nm only (C and the F series, 380-780 nm)."""
    if name == "A":
        return 1, planck_a(360, 830)
    if name in DAYLIGHT_CCT:
        return 5, daylight(DAYLIGHT_CCT[name])
    start, step, vals = illuminant_raw(name)
    if name == "D65":
        return 1, linear_1nm(start, step, vals, 360, 830)
    assert abs(step - 5.0) < 1e-9
    return 5, {int(round(start + i * step)): v for i, v in enumerate(vals)}


def cmf_on_grid(observer, grid):
    """Colour-matching functions x, y, z as dicts on a 1 nm (Sprague from the
    5 nm CIE table) or the 5 nm grid, 360-830 nm."""
    if grid == 1:
        return cmf(observer, 360, 830, sprague_1nm)
    name = "CIE1931-2deg-XYZ.cmf" if observer == 2 else "CIE1964-10deg-XYZ.cmf"
    start, step, sets = read_cgats(os.path.join(COLORD, "cmf", name))
    return [{int(round(start + i * step)): v for i, v in enumerate(s)} for s in sets]


def e2022_weights(spd, cmfs, grid, lo=360, hi=780, interval=10):
    """ASTM E2022 weights for data at `interval` nm from lo to hi: the product
    of SPD and CMFs on the fine grid, spread over the measurement points with
    the Lagrange coefficients of the cubic through the four nearest points
    (quadratic in the end intervals), normalised to Y = 100. Returns
    (points, [wx, wy, wz]) with unrounded weights."""
    pts = list(range(lo, hi + 1, interval))
    n = len(pts)
    w = [[0.0] * n for _ in range(3)]
    ysum = 0.0
    for nm in range(lo, hi + 1, grid):
        s = spd.get(nm, 0.0)
        prod = [s * c.get(nm, 0.0) for c in cmfs]
        ysum += prod[1]
        if (nm - lo) % interval == 0:
            idx, co = [(nm - lo) // interval], [1.0]
        else:
            j = (nm - lo) // interval
            if j == 0:
                idx = [0, 1, 2]
            elif j == n - 2:
                idx = [n - 3, n - 2, n - 1]
            else:
                idx = [j - 1, j, j + 1, j + 2]
            co = []
            for a in idx:
                c = 1.0
                for b in idx:
                    if b != a:
                        c *= (nm - pts[b]) / float(pts[a] - pts[b])
                co.append(c)
        for i, c in zip(idx, co):
            for k in range(3):
                w[k][i] += prod[k] * c
    return pts, [[v * 100.0 / ysum for v in row] for row in w]


BANDPASS_ALPHA = 0.083


def bandpass_corrected(row, alpha=BANDPASS_ALPHA):
    """Folds the triangular-bandpass correction (E308, alpha 0.083, end points
    (1 + alpha) R1 - alpha R2) into a row of weights, for use with data that
    was not corrected for bandpass. Keeps the row's sum."""
    n = len(row)
    out = []
    for j in range(n):
        if j == 0:
            out.append((1 + alpha) * row[0] - alpha * row[1])
        elif j == n - 1:
            out.append((1 + alpha) * row[n - 1] - alpha * row[n - 2])
        else:
            out.append((1 + 2 * alpha) * row[j] - alpha * (row[j - 1] + row[j + 1]))
    return out


def abridge(pts, row, lo=400, hi=700, interval=10):
    """Adds the weights outside lo..hi to the end bands."""
    out = [0.0] * ((hi - lo) // interval + 1)
    for p, v in zip(pts, row):
        i = (p - lo) // interval
        out[max(0, min(len(out) - 1, i))] += v
    return out
