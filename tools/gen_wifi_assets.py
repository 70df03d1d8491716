#!/usr/bin/env python3
"""Draws the images of the Wi-Fi page and the Wi-Fi password keyboard into
Resources/Assets: the Wi-Fi icon (page icon, network row icon and the
weakest level, so it shows no lit arc), the three signal levels of a network row, and the eye of the
password's show/hide toggle.

The one flat style of tools/gen_widget_assets.py (whose drawing helpers this
reuses). The icon serves on the dark header and on the white rows alike, so
it is blue with a white edge. Needs ImageMagick's `convert`. The output is
committed; run again only when the look changes:

    python3 tools/gen_wifi_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import BLUE, GREY, TRACK, WHITE, convert, fill, line  # noqa: E402


def fan(lit_arcs, lit, unlit):
    # 28x28: a dot and three arcs opening upwards; the first lit_arcs arcs
    # (from the dot outwards) in the lit colour.
    draws = [fill(WHITE, "circle 14,22 14,18.5"), fill(lit, "circle 14,22 14,20")]
    for i in range(3):
        r = 6 + i * 5
        colour = lit if i < lit_arcs else unlit
        arc = "arc %g,%g %g,%g 225,315" % (14 - r, 22 - r, 14 + r, 22 + r)
        draws.append(line(WHITE, 4.5, arc))
        draws.append(line(colour, 2.5, arc))
    return draws


def eye(name, open_):
    # 40x25: an almond outline with its pupil when open; shut, the lower lid
    # with lashes.
    if open_:
        draws = [line(BLUE, 2.5, "path 'M 3,12.5 Q 20,-3 37,12.5 Q 20,28 3,12.5 Z'"),
                 fill(BLUE, "circle 20,12.5 20,7")]
    else:
        draws = [line(GREY, 2.5, "path 'M 3,10 Q 20,24 37,10'")]
        for x0, x1 in ((9, 6), (16, 14.5), (24, 25.5), (31, 34)):
            draws.append(line(GREY, 2, "line %g,17 %g,22" % (x0, x1)))
    convert(name, "40x25", draws)


def main():
    # The icon is also the weakest level: a blue dot under grey arcs.
    convert("settings_wifi_icon.png", "28x28", fan(0, BLUE, GREY))
    convert("settings_wifi_1bar.png", "28x28", fan(1, BLUE, TRACK))
    convert("settings_wifi_2bar.png", "28x28", fan(2, BLUE, TRACK))
    convert("settings_wifi_3bar.png", "28x28", fan(3, BLUE, BLUE))
    eye("eye_open.png", True)
    eye("eye_close.png", False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
