#!/usr/bin/env python3
"""Draws the images of the job list, its rows and the job actions popup into
Resources/Assets, at the size the forms show them, in the flat style of
gen_widget_assets.py (whose colours and drawing helpers it reuses). Needs
ImageMagick's `convert`. The output is committed; run again only when the
look changes:

    python3 tools/gen_joblist_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BLUE, BLUE_DARK, EDGE, GREY, OUT, RED, RED_DARK,  # noqa: E402
                               SLATE, TRACK, WHITE, convert, fill, line)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Screen header, 320x66: the slate bar every screen title sits on.
    convert("header_standard.png", "320x66", [
        fill(SLATE, "rectangle 0,0 319,65"),
        line(BLUE, 3, "line 0,64.5 319,64.5")])

    # Title icon, 66x66: a stack of three job cards.
    convert("jobs_icon.png", "66x66", [
        fill("none", "roundrectangle 17.5,14.5 48.5,24.5 3,3", WHITE, 2.5),
        fill("none", "roundrectangle 17.5,28.5 48.5,38.5 3,3", WHITE, 2.5),
        fill("none", "roundrectangle 17.5,42.5 48.5,52.5 3,3", WHITE, 2.5)])

    # Header buttons, 66x66: new job (a plus in a blue disc) and settings
    # (a cog drawn as a ring with eight teeth).
    convert("new_job_button.png", "66x66", [
        fill(BLUE, "circle 32.5,32.5 32.5,12", BLUE_DARK, 1),
        line(WHITE, 4, "line 32.5,22 32.5,43"),
        line(WHITE, 4, "line 22,32.5 43,32.5")])
    convert("settings_button.png", "66x66", [
        line(WHITE, 6, "circle 32.5,32.5 32.5,22"),
        fill(SLATE, "circle 32.5,32.5 32.5,27.5")] + [
        line(WHITE, 6, "line %g,%g %g,%g" % (
            32.5 + 12 * c, 32.5 + 12 * s, 32.5 + 18 * c, 32.5 + 18 * s))
        for c, s in ((1, 0), (0.7071, 0.7071), (0, 1), (-0.7071, 0.7071),
                     (-1, 0), (-0.7071, -0.7071), (0, -1), (0.7071, -0.7071))])

    # Tabs, 160x71: the selected tab is white with a blue underline, the
    # others slate with a seam towards the neighbouring tab.
    convert("tab_cell_select.png", "160x71", [
        fill(WHITE, "rectangle 0,0 159,70"),
        fill(BLUE, "rectangle 0,65 159,70")])
    convert("tab_cell_deselect_left.png", "160x71", [
        fill(SLATE, "rectangle 0,0 159,70"),
        line(GREY, 1, "line 159.5,8 159.5,62"),
        fill(EDGE, "rectangle 0,69 159,70")])
    convert("tab_cell_deselect_right.png", "160x71", [
        fill(SLATE, "rectangle 0,0 159,70"),
        line(GREY, 1, "line 0.5,8 0.5,62"),
        fill(EDGE, "rectangle 0,69 159,70")])

    # List cells, 320x85: white with a hairline, and the red delete-all row.
    convert("cell_85px.png", "320x85", [
        fill(WHITE, "rectangle 0,0 319,84"),
        line(TRACK, 1, "line 0,84.5 319,84.5")])
    convert("cell_red_85px.png", "320x85", [
        fill(RED, "rectangle 0,0 319,84"),
        line(RED_DARK, 1, "line 0,84.5 319,84.5")])

    # Row action buttons, 73x85 (drawn as the button's background, not
    # scaled): a red bin for a completed job, a blue arrow for an open one.
    # The arrow is also shown unscaled and centred in the settings rows'
    # labels, the narrowest 28 pixels wide, which show its columns 22 to 49:
    # the 27-pixel disc lies within them. Left of it the job row's upload
    # indicator reaches under the button.
    convert("delete_icon.png", "73x85", [
        fill(RED, "roundrectangle 26.5,33 46.5,56 2,2"),
        fill(RED, "rectangle 23,27 50,30"),
        fill(RED, "rectangle 32,23 41,27"),
        line(WHITE, 1.5, "line 31.5,37 31.5,52"),
        line(WHITE, 1.5, "line 36.5,37 36.5,52"),
        line(WHITE, 1.5, "line 41.5,37 41.5,52")])
    convert("next_button.png", "73x85", [
        fill(BLUE, "circle 35.5,42.5 35.5,29.5", BLUE_DARK, 1),
        line(WHITE, 3.5, "polyline 32,35 39.5,42.5 32,50")])


if __name__ == "__main__":
    main()
