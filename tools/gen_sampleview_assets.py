#!/usr/bin/env python3
"""Draws the images of the sample view (results page, colour and texture
viewers, delete confirmation) and of the image viewer into Resources/Assets,
at the size the forms show them, in the flat style of gen_widget_assets.py
(whose colours and drawing helpers it reuses). Needs ImageMagick's `convert`.
The output is committed; run again only when the look changes:

    python3 tools/gen_sampleview_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BAR, BLUE, BLUE_DARK, EDGE, OUT, SLATE,  # noqa: E402
                               TRACK, WHITE, convert, fill, line)


def chevron(name, pointing_right):
    # 12x12, shown as the arrows of the page headers and of the image viewer.
    shape = "polyline 4,1.5 9,6 4,10.5" if pointing_right else "polyline 8,1.5 3,6 8,10.5"
    # Blue: seen on the dark page headers and on the light image stage.
    convert(name, "12x12", [line(BLUE, 2.2, shape)])


def magnifier(cx, cy, r, colour, plus):
    draws = [line(colour, 3, "circle %g,%g %g,%g" % (cx, cy, cx, cy - r)),
             line(colour, 4, "line %g,%g %g,%g" % (cx + r * 0.72, cy + r * 0.72, cx + r * 1.5, cy + r * 1.5)),
             line(colour, 2.5, "line %g,%g %g,%g" % (cx - r * 0.5, cy, cx + r * 0.5, cy))]
    if plus:
        draws.append(line(colour, 2.5, "line %g,%g %g,%g" % (cx, cy - r * 0.5, cx, cy + r * 0.5)))
    return draws


def main():
    os.makedirs(OUT, exist_ok=True)

    # Area behind the result pages, 320x414: the light bar colour.
    convert("overlay_background.png", "320x414", [fill(BAR, "rectangle 0,0 319,413")])

    # Sub-header of every result page, 320x45: dark slate with a blue rule.
    convert("sub_header_detail.png", "320x45", [
        fill(SLATE, "rectangle 0,0 319,44"),
        fill(BLUE, "rectangle 0,43 319,44")])

    # Thumbnail area of the results page, 320x130.
    convert("detail_swatch_bg.png", "320x130", [
        fill(WHITE, "rectangle 0,0 319,129"),
        line(TRACK, 1, "line 0,0.5 319,0.5")])

    # Zoom-in strip above the thumbnails, 320x40: a magnifier with a plus.
    convert("zoom_in.png", "320x40", magnifier(156, 17, 9, BLUE, True))

    chevron("page_right_ind.png", True)
    chevron("page_left_ind.png", False)

    # Image viewer: a light stage (the angle name below the image is dark
    # grey), the zoom-out button and the image frame.
    convert("detail_swatch_zoom_bg.png", "320x480", [fill(TRACK, "rectangle 0,0 319,479")])
    convert("zoom_out.png", "66x66",
            [fill(BLUE, "circle 32.5,32.5 32.5,4", BLUE_DARK, 1)] + magnifier(29, 29, 10, WHITE, False))
    convert("zoom_large_frame.png", "244x300", [
        fill(WHITE, "roundrectangle 0.5,0.5 242.5,298.5 6,6", EDGE, 1)])

    # Tabs of the detail viewers (drawn as border images, so any height).
    convert("detail_tab_70_button_select.png", "108x70", [
        fill(WHITE, "rectangle 0,0 107,69"),
        fill(BLUE, "rectangle 0,0 4,69")])
    convert("detail_tab_70_button_deselect.png", "108x70", [
        fill(SLATE, "rectangle 0,0 107,69"),
        line("#37474f", 1, "line 0,69.5 107,69.5")])

    # Row shading of the value cards.
    convert("separator_gray_204px.png", "204x71", [fill("#f1f3f5", "rectangle 0,0 203,70")])
    convert("separator_gray_231px.png", "231x71", [fill("#f1f3f5", "rectangle 0,0 230,70")])


if __name__ == "__main__":
    main()
