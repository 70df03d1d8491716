#!/usr/bin/env python3
"""Draws the images of the settings pages and their rows into
Resources/Assets: the back button and shadow strip, the 62-pixel list
cells, switches and check mark, the slider track, the progress bar
and the page icons.

The one flat style of tools/gen_widget_assets.py (whose drawing helpers this
reuses): blue accent, light grey tracks, white cells with a thin divider.
Needs ImageMagick's `convert`. The output is committed; run again only when
the look changes:

    python3 tools/gen_settings_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BLUE, BLUE_DARK, EDGE, GREEN, GREEN_DARK, GREY,  # noqa: E402
                               SLATE, TRACK, WHITE, convert, fill, line)


def cell(name, h, colour, divider):
    convert(name, "320x%d" % h, [
        fill(colour, "rectangle 0,0 319,%d" % (h - 1)),
        line(divider, 1, "line 0,%g 319,%g" % (h - 0.5, h - 0.5))])


def switch(name, on):
    # 63x36: a pill with the knob at the end it stands for.
    track = GREEN if on else TRACK
    edge = GREEN_DARK if on else EDGE
    knob_x = 45 if on else 17.5
    draws = [fill(track, "roundrectangle 1.5,3.5 61.5,32.5 14.5,14.5", edge, 1),
             fill(WHITE, "circle %g,18 %g,5" % (knob_x, knob_x), edge, 1)]
    if on:
        draws.append(line(WHITE, 2.5, "line 17,12 17,24"))
    else:
        draws.append(line(GREY, 2.5, "circle 45,18 45,12.5"))
    convert(name, "63x36", draws)


def main():
    # The 15-pixel shadow strip at the page's right edge, dark next to the
    # page. (The back chevron is the keyboard's, from gen_keyboard_assets.py.)
    convert("settings_shadow.png", "414x15", [["-rotate", "-90"]],
            ["gradient:rgba(0,0,0,0.35)-rgba(0,0,0,0)"])

    # The 62-pixel list cells, as the 85-pixel ones of the job list: white
    # with a divider, pressed in the darker blue.
    cell("cell_62px.png", 62, WHITE, TRACK)
    cell("cell_62px_hit.png", 62, BLUE_DARK, SLATE)

    # Row glyphs (the arrow is the job list's next_button.png): the generic
    # setting icon (40x40), the check mark of a chosen row (30x30).
    convert("settings_icon.png", "40x40", [
        line(BLUE, 6, "circle 20,20 20,9"),
        fill(WHITE, "circle 20,20 20,15.5"),
        fill(BLUE, "circle 20,20 20,17.5")] + [
        fill(BLUE, "rectangle %s" % r) for r in
        ("17,1 23,8", "17,32 23,39", "1,17 8,23", "32,17 39,23")])
    convert("settings_select_icon.png", "30x30", [
        fill(BLUE, "circle 14.5,14.5 14.5,1"),
        line(WHITE, 3.5, "polyline 8,15 13,20 22,10")])

    switch("on_button.png", True)
    switch("off_button.png", False)

    # Slider track (280x19; the knob is bar_button.png) and the progress bar:
    # its frame and its green fill, both 280x19 with round ends.
    convert("volume_bar.png", "280x19", [
        fill(TRACK, "roundrectangle 0.5,4.5 279.5,14.5 5,5", EDGE, 1)])
    convert("bar_plain.png", "280x19", [
        fill(TRACK, "roundrectangle 0.5,0.5 279.5,18.5 8,8", EDGE, 1)])
    convert("bar_green_fill.png", "280x19", [
        fill(GREEN, "roundrectangle 0,0 279,18 8,8", GREEN_DARK, 1)])

    # Page icons, 36x36, blue like the other settings icons, for they show on
    # the dark header and on the main page's white rows: measurement (a
    # target with its cross) and power saving (a crescent moon).
    convert("settings_measure_icon.png", "36x36", [
        line(BLUE, 3, "circle 18,18 18,5"),
        fill(BLUE, "circle 18,18 18,14.5"),
        line(BLUE, 2.5, "line 18,0 18,8"), line(BLUE, 2.5, "line 18,28 18,36"),
        line(BLUE, 2.5, "line 0,18 8,18"), line(BLUE, 2.5, "line 28,18 36,18")])
    convert("settings_power_options_icon.png", "36x36", [
        fill(BLUE, "path 'M 19.23,3.05 A 15,15 0 1,0 32.54,21.68 A 11.5,11.5 0 0,1 19.23,3.05 Z'")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
