#!/usr/bin/env python3
"""Draws the images of the main settings page, its simple pages and the
system pages into Resources/Assets: the entry icons, the jobs button of the
main page's header; and the demo regulatory label pictures of the device
tree (device/opt/GUI/Legal/E_labels/).

The one flat style of tools/gen_widget_assets.py, whose drawing helpers this
reuses. The entry icons (36x36) are blue, so that they read both on the
white list cells and on the slate page header. Needs ImageMagick's
`convert`. The output is committed; run again only when the look changes:

    python3 tools/gen_settings2_assets.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BLUE, GREY_DARK, HERE, WHITE, convert, fill, line)  # noqa: E402

LEGAL = os.path.join(HERE, "..", "device", "opt", "GUI", "Legal", "E_labels")


def label_picture(name, size, draws):
    args = ["convert", "-size", size, "xc:white"]
    for d in draws:
        args += d
    args += ["-strip", "PNG24:" + os.path.join(LEGAL, name)]
    subprocess.run(args, check=True)


def text(colour, point, x, y, words):
    return ["-fill", colour, "-stroke", "none", "-font", "DejaVu-Sans-Bold", "-pointsize", str(point),
            "-draw", "text %d,%d '%s'" % (x, y, words)]


def main():
    # Power: the ring broken at the top with its bar.
    convert("settings_shutdown_icon.png", "36x36", [
        line(BLUE, 3.5, "arc 6,6 30,30 -60,240"),
        line(BLUE, 3.5, "line 18,3 18,17")])
    # Language: a globe with its meridian and two parallels.
    convert("settings_set_language_icon.png", "36x36", [
        line(BLUE, 3, "circle 18,18 18,4"),
        line(BLUE, 2.5, "ellipse 18,18 6,14 0,360"),
        line(BLUE, 2.5, "line 5,13 31,13"), line(BLUE, 2.5, "line 5,23 31,23")])
    # Calibration: the white tile (a square) with a check mark.
    convert("calibrating_icon.png", "36x36", [
        line(BLUE, 3, "roundrectangle 4,4 32,32 5,5"),
        line(BLUE, 3.5, "polyline 10,18 16,24 26,12")])
    # The Wi-Fi entry shows the Wi-Fi page's own icon (tools/gen_wifi_assets.py).
    # Display: a sun, disc and eight rays.
    rays = [line(BLUE, 2.5, "line %g,%g %g,%g" % p) for p in (
        (18, 1.5, 18, 6), (18, 30, 18, 34.5), (1.5, 18, 6, 18), (30, 18, 34.5, 18),
        (6.3, 6.3, 9.5, 9.5), (26.5, 26.5, 29.7, 29.7), (6.3, 29.7, 9.5, 26.5), (26.5, 9.5, 29.7, 6.3))]
    convert("settings_brightness_icon.png", "36x36", [fill(BLUE, "circle 18,18 18,10")] + rays)
    # Beeper: a speaker with two sound arcs.
    convert("settings_beeper_volume_icon.png", "36x36", [
        fill(BLUE, "polygon 3,13 10,13 18,5 18,31 10,23 3,23"),
        line(BLUE, 2.5, "arc 12,11 26,25 -50,50"),
        line(BLUE, 2.5, "arc 10,5 34,31 -50,50")])
    # System and diagnostics: a pulse line in a frame.
    convert("settings_diagnostics_icon.png", "36x36", [
        line(BLUE, 3, "roundrectangle 2,5 34,31 4,4"),
        line(BLUE, 2.5, "polyline 6,19 12,19 15,11 20,26 23,19 30,19")])
    # The main page's back button leads to the job list: the chevron with
    # the list's lines, light for the slate header (66x66 as back_button.png).
    convert("jobs_button.png", "66x66", [
        line(WHITE, 5, "polyline 27,19 15,33 27,47"),
        line(WHITE, 3.5, "line 34,24 50,24"), line(WHITE, 3.5, "line 34,33 50,33"),
        line(WHITE, 3.5, "line 34,42 50,42")])

    # Demo label pictures of the device tree, as a regulatory label looks:
    # a framed mark and its text.
    os.makedirs(LEGAL, exist_ok=True)
    label_picture("01_conformity.png", "400x200", [
        line(GREY_DARK, 4, "roundrectangle 6,6 393,193 12,12"),
        line(BLUE, 10, "arc 30,40 150,160 60,300"),
        line(BLUE, 10, "arc 120,40 240,160 60,300"),
        line(BLUE, 8, "line 160,100 215,100"),
        text(GREY_DARK, 22, 250, 95, "Velmarin"),
        text(GREY_DARK, 16, 250, 125, "Model VM-2319")])
    label_picture("02_disposal.png", "400x160", [
        line(GREY_DARK, 4, "roundrectangle 6,6 393,153 12,12"),
        line(GREY_DARK, 6, "polyline 40,35 50,130 100,130 110,35"),
        line(GREY_DARK, 6, "line 30,35 120,35"),
        line(GREY_DARK, 6, "line 30,25 120,140"), line(GREY_DARK, 6, "line 120,25 30,140"),
        text(GREY_DARK, 18, 150, 75, "Separate collection"),
        text(GREY_DARK, 18, 150, 105, "for electronic waste")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
