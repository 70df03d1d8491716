#!/usr/bin/env python3
"""Draws the images of the calibration wizard, its popups and the self-test
run screen into Resources/Assets, at the size each label or button shows
them, in the flat style of gen_widget_assets.py (whose helpers and colours it
reuses). Needs ImageMagick's `convert`. The output is committed; run again
only when the look changes:

    python3 tools/gen_calibration_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_widget_assets as w  # noqa: E402

TILE_WHITE = "#fafafa"
TILE_EFFECT = "#8d9aa6"
INSTRUMENT = "#37474f"
INSTRUMENT_EDGE = "#1c262b"
SHADOW = "rgba(0,0,0,0.18)"


def instrument(cx, top, width=120, height=120):
    # The instrument seen from the side: a body with a display and its
    # measuring foot, standing on (or above) a surface at top + height.
    x0 = cx - width / 2.0
    x1 = cx + width / 2.0
    return [
        w.fill(INSTRUMENT, "roundrectangle %g,%g %g,%g 14,14" % (x0, top, x1, top + height - 18),
               INSTRUMENT_EDGE, 2),
        w.fill("#90caf9", "roundrectangle %g,%g %g,%g 6,6" % (x0 + 16, top + 14, x1 - 16, top + 52)),
        w.fill(INSTRUMENT_EDGE, "rectangle %g,%g %g,%g" % (cx - 34, top + height - 18, cx + 34, top + height - 4)),
    ]


def tile(cx, y, colour, width=220):
    return [
        w.fill(SHADOW, "roundrectangle %g,%g %g,%g 6,6" % (cx - width / 2 + 4, y + 6, cx + width / 2 + 4, y + 30)),
        w.fill(colour, "roundrectangle %g,%g %g,%g 6,6" % (cx - width / 2, y, cx + width / 2, y + 24), w.EDGE, 1.5),
    ]


def step1(name, colour, lifted=False):
    # 320 x 350; the texts cover the top 111 pixels.
    draws = []
    if lifted:
        draws += instrument(160, 140)
        for x in (110, 160, 210):
            draws.append(w.line(w.BLUE, 3, "polyline %d,290 %d,272" % (x, x)))
            draws.append(w.line(w.BLUE, 3, "polyline %d,280 %d,272 %d,280" % (x - 7, x, x + 7)))
        draws.append(w.line(w.GREY, 2, "line 40,318 280,318"))
    else:
        draws += tile(160, 260, colour)
        draws += instrument(160, 140)
    w.convert(name, "320x350", draws)


def main():
    os.makedirs(w.OUT, exist_ok=True)

    # Wizard header: calibrate icon 66 x 67 (a target ring with a check).
    w.convert("calibration_icon.png", "66x67", [
        w.ring(32.5, 33.5, 22, 17, w.WHITE),
        w.fill(w.WHITE, "circle 32.5,33.5 32.5,29"),
        w.line(w.WHITE, 3, "line 32.5,5 32.5,13"),
        w.line(w.WHITE, 3, "line 32.5,54 32.5,62"),
        w.line(w.WHITE, 3, "line 4,33.5 12,33.5"),
        w.line(w.WHITE, 3, "line 53,33.5 61,33.5")])
    # The step pages' sub-header and arrows are the result pages' own
    # (tools/gen_sampleview_assets.py).

    # Step illustrations, 320 x 350.
    step1("cal_graphic_01_white.png", TILE_WHITE)
    step1("cal_graphic_01_effect.png", TILE_EFFECT)
    step1("cal_graphic_01_lifted.png", None, lifted=True)
    # Step 2: the instrument's foot over the tile, the white line to align.
    draws = tile(160, 190, TILE_WHITE, 260)
    draws += [
        w.fill(INSTRUMENT, "circle 160,202 160,162", INSTRUMENT_EDGE, 2),
        w.fill(w.WHITE, "rectangle 157,150 163,300"),
        w.line(w.BLUE, 2, "line 130,300 157,300"),
        w.line(w.BLUE, 2, "line 163,300 190,300")]
    w.convert("cal_graphic_02.png", "320x350", draws)
    # Step 3: the button to tap (top left, under the touch area at 30,10
    # 81 x 81) and the instrument's measurement button below.
    w.convert("cal_graphic_03.png", "320x350", [
        w.fill(w.GREEN, "circle 70.5,50.5 70.5,14", w.GREEN_DARK, 2),
        w.ring(70.5, 50.5, 24, 19, w.WHITE),
        w.fill(w.WHITE, "circle 70.5,50.5 70.5,45"),
        w.fill(INSTRUMENT, "roundrectangle 60,190 260,330 18,18", INSTRUMENT_EDGE, 2),
        w.fill("#90caf9", "roundrectangle 84,206 236,262 6,6"),
        w.fill(w.BLUE, "circle 160,296 160,280", w.BLUE_DARK, 2)])

    # Calibration-needed popup: the green confirm button, 120 x 48.
    w.button("green_button.png", 120, 48, w.GREEN, w.GREEN_DARK)
    # The self-test card comes from tools/gen_gallery_assets.py.
    return 0


if __name__ == "__main__":
    sys.exit(main())
