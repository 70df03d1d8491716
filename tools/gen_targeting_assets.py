#!/usr/bin/env python3
"""Draws the images of the targeting screen, the measuring popup and the
override and terminate popups into Resources/Assets, at the size each label
or button shows them, in the flat style of gen_widget_assets.py (whose
helpers and colours it reuses). It also draws the demo device tree's
measuring-circle branding image. Needs ImageMagick's `convert`. The output is
committed; run again only when the look changes:

    python3 tools/gen_targeting_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_widget_assets as w  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
BRANDING = os.path.join(HERE, "..", "device", "opt", "GUI", "Branding")

# The reticle's green and red must stay far apart: tests tell them by pixel.
RETICLE_GREEN = "#00c853"
RETICLE_RED = "#ff1744"

# The header and footer bars carry near-black texts (rgb(0, 0, 1)): both bars
# sit above relative luminance 0.175, where those read at 4.5:1 or better
# (about 5.1:1 here). No bar can also carry the light online-mode and SMC line
# (rgb(241, 242, 242)) at 4.5:1, so the targeting screen draws that line on a
# darker band of the same hue (#2d7230 on, #586870 off; about 5.2:1).
# Green on the sample, blue-grey off it: told apart by hue, not by lightness.
BAR_ON = "#388e3c"
BAR_OFF = "#6e828c"


def reticle(name, colour):
    # 176 x 258, the reticle label; a ring with four ticks and a centre dot.
    cx, cy = 87.5, 128.5
    w.convert(name, "176x258", [
        w.ring(cx, cy, 70, 62, colour),
        w.fill(colour, "rectangle 84,16 91,52"),
        w.fill(colour, "rectangle 84,205 91,241"),
        w.fill(colour, "rectangle 4,125 40,132"),
        w.fill(colour, "rectangle 135,125 171,132"),
        w.fill(colour, "circle %g,%g %g,%g" % (cx, cy, cx, cy - 5))])


def sensor(name, colour, edge):
    # 61 x 61: a pad, filled while pressed, an open ring while not.
    w.convert(name, "61x61", [
        w.fill(colour, "circle 30,30 30,3", edge, 3)])


def main():
    os.makedirs(w.OUT, exist_ok=True)
    os.makedirs(BRANDING, exist_ok=True)

    # Targeting screen.
    reticle("targeting_reticle_green.png", RETICLE_GREEN)
    reticle("targeting_reticle_red.png", RETICLE_RED)
    # Header and footer bars, 320 x 66: green while the instrument sits on
    # all three sensors, blue-grey otherwise (the plain bar,
    # header_standard.png, comes from gen_joblist_assets.py).
    w.convert("targeting_header_on.png", "320x66", [w.fill(BAR_ON, "rectangle 0,0 319,65")])
    w.convert("targeting_header_off.png", "320x66", [w.fill(BAR_OFF, "rectangle 0,0 319,65")])
    sensor("sensor_on.png", w.GREEN, w.WHITE)
    sensor("sensor_off.png", "rgba(0,0,0,0.25)", w.GREY)
    # Orientation mark, 57 x 25: a downward triangle.
    w.convert("needle.png", "57x25", [w.fill(w.YELLOW, "polygon 8,2 49,2 28.5,23", w.SLATE, 1.5)])
    # Next-sample ring, 26 x 26.
    w.convert("measure_highlight_ring.png", "26x26", [w.ring(12.5, 12.5, 12.5, 10, w.BLUE)])
    # Exit button, 66 x 66: a white cross in a dark disc.
    w.convert("targeting_exit_button.png", "66x66", [
        w.fill("rgba(0,0,0,0.35)", "circle 32.5,32.5 32.5,12"),
        w.line(w.WHITE, 4, "line 24,24 41,41"),
        w.line(w.WHITE, 4, "line 41,24 24,41")])
    # Automatic-measurement icon, 44 x 44: "A" in a blue disc.
    w.convert("auto_measure_icon.png", "44x44", [
        w.fill(w.BLUE, "circle 21.5,21.5 21.5,2"),
        w.line(w.WHITE, 3.5, "polyline 13,32 21.5,11 30,32"),
        w.line(w.WHITE, 3, "line 16.5,25 26.5,25")])

    # Measuring popup: card 300 x 460 (measuring white, calculating with a
    # green edge), brackets 200 x 50, check mark 42 x 40, ring images 152 x 152.
    w.convert("overlay_background_meas.png", "300x460", [
        w.fill(w.WHITE, "roundrectangle 0.5,0.5 298.5,458.5 12,12", w.EDGE, 1)])
    w.convert("overlay_background_calc.png", "300x460", [
        w.fill(w.WHITE, "roundrectangle 1.5,1.5 297.5,457.5 12,12", w.GREEN, 3)])
    w.convert("hold_steady_brackets.png", "200x50", [
        w.line(w.GREY_DARK, 3, "polyline 14,4 4,4 4,45 14,45"),
        w.line(w.GREY_DARK, 3, "polyline 185,4 195,4 195,45 185,45")])
    w.convert("measuring_complete_icon.png", "42x40", [
        w.fill(w.GREEN, "circle 20.5,19.5 20.5,1"),
        w.line(w.WHITE, 4, "polyline 11,20 18,27 30,13")])
    w.convert("measuring_red_circle.png", "152x152", [w.ring(75.5, 75.5, 75.5, 56, w.RED)])
    w.convert("measuring_white_circle_filled.png", "152x152", [w.fill(w.WHITE, "circle 75.5,75.5 75.5,0.5")])

    # The demo instrument's branding, 120 x 60 (within the ring's 140 box).
    w.subprocess.run([
        "convert", "-size", "120x60", "xc:none",
        "-fill", w.BLUE_DARK, "-stroke", "none", "-draw", "roundrectangle 0.5,0.5 118.5,58.5 10,10",
        "-fill", w.WHITE, "-draw", "polygon 18,14 32,14 44,40 56,14 70,14 50,48 38,48",
        "-fill", w.WHITE, "-draw", "rectangle 76,14 84,48",
        "-fill", w.WHITE, "-draw", "rectangle 76,40 102,48",
        "-strip", "PNG32:" + os.path.join(BRANDING, "circle_standard.png")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
