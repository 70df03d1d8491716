#!/usr/bin/env python3
"""Draws the images of the job details screen, its rows and the rainbow
drawing into Resources/Assets, at the size the forms show them, in the flat
style of gen_widget_assets.py (whose colours and drawing helpers it reuses).
Needs ImageMagick's `convert` and the DejaVu fonts. The output is committed;
run again only when the look changes:

    python3 tools/gen_jobdetails_assets.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BLUE, BLUE_DARK, GREY_DARK, OUT,  # noqa: E402
                               RED, RED_DARK, SLATE, TRACK, WHITE, convert, fill, line)

FONT = "DejaVu-Sans"

# Centre of both half rings in the rainbow widget, and their outer radii.
CX, CY = 159, 169
R_TOP, R_BOTTOM = 117, 92


def text(colour, size, x, y, words, gravity="NorthWest"):
    return ["-fill", colour, "-stroke", "none", "-font", FONT, "-pointsize", str(size),
            "-gravity", gravity, "-annotate", "+%d+%d" % (x, y), words]


def arc_label(label, degrees, radius, colour, size=10):
    """A label centred on the point `radius` from the rings' centre,
    `degrees` counter-clockwise from 3 o'clock."""
    x = CX + radius * math.cos(math.radians(degrees))
    y = CY - radius * math.sin(math.radians(degrees))
    # -annotate places the text's top left corner; a character is about
    # 0.6 of the point size wide.
    w = 0.6 * size * len(label)
    return text(colour, size, int(x - w / 2), int(y - 0.7 * size), label)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Rows of 62 pixels, as the 85-pixel cells: white with a hairline, blue
    # while pressed.
    convert("cell_62px.png", "320x62", [
        fill(WHITE, "rectangle 0,0 319,61"),
        line(TRACK, 1, "line 0,61.5 319,61.5")])
    convert("cell_62px_hit.png", "320x62", [
        fill(BLUE_DARK, "rectangle 0,0 319,61"),
        line(SLATE, 1, "line 0,61.5 319,61.5")])

    # Edit icon, 151x66, shown centred at the right end of a row: a pencil.
    convert("edit_button_job_details.png", "151x66", [
        line(GREY_DARK, 5, "line 68,40 82,26"),
        fill(GREY_DARK, "polygon 64,44 66,37 71,42"),
        line(BLUE, 5, "line 81,27 84,24")])

    # Sample number badge, 28x28.
    convert("number_field.png", "28x28", [
        fill(BLUE, "circle 13.5,13.5 13.5,0.5")])

    # Delete button of the title bar, 66x66: a bin (save is the keyboard's
    # check_button.png, from tools/gen_keyboard_assets.py).
    convert("trash_button.png", "66x66", [
        fill(RED, "roundrectangle 23.5,24 42.5,47 2,2", RED_DARK, 1),
        fill(RED, "rectangle 20,18 45,21"),
        fill(RED, "rectangle 28,14 37,18"),
        line(WHITE, 1.5, "line 28.5,28 28.5,43"),
        line(WHITE, 1.5, "line 33,28 33,43"),
        line(WHITE, 1.5, "line 37.5,28 37.5,43")])

    # Rainbow pictures, 320x214, transparent: the angle names around the
    # arcs and a legend of the series.
    outer = [("-15°", 145), ("15°", 115), ("25°", 105), ("45°", 85), ("75°", 55), ("110°", 20)]
    inner = [("-45°", 165), ("-15°", 130), ("15°", 100), ("45°", 80), ("80°", 45)]
    legend45 = [fill(BLUE, "rectangle 6,6 16,16"), text(SLATE, 10, 20, 4, "45° light")]
    convert("result_rainbow_15.png", "320x214",
            [arc_label(n, a, R_TOP + 14, SLATE) for n, a in outer] + legend45)
    convert("result_rainbow_45_15.png", "320x214",
            [arc_label(n, a, R_TOP + 14, SLATE) for n, a in outer]
            + [arc_label(n, a, R_BOTTOM - 34, GREY_DARK, 8) for n, a in inner]
            + legend45
            + [fill(GREY_DARK, "rectangle 6,22 16,32"), text(SLATE, 10, 20, 20, "15° light")])


if __name__ == "__main__":
    main()
