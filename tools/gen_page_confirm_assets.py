#!/usr/bin/env python3
"""Draws the page-dot and confirmation-circle images into Resources/Assets.

Flat style for the 320x480 screen: light grey tracks, one blue accent
(#1e88e5), white knob. Needs ImageMagick's `convert`. The output is
committed; run again only when the look changes:

    python3 tools/gen_page_confirm_assets.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "GUIApplication", "Resources", "Assets")

BLUE = "#1e88e5"
TRACK = "#d9dde2"
EDGE = "#b8bfc7"
BAR = "#eef1f4"


def convert(name, size, draws):
    args = ["convert", "-size", size, "xc:none"]
    for d in draws:
        args += d
    # -strip keeps the files free of timestamps, so a rerun gives identical bytes.
    args += ["-strip", "PNG32:" + os.path.join(OUT, name)]
    subprocess.run(args, check=True)


def ring(cx, r_out, r_in, colour):
    """An annulus drawn as one thick stroked circle."""
    mid = (r_out + r_in) / 2.0
    width = r_out - r_in
    return ["-fill", "none", "-stroke", colour, "-strokewidth", str(width),
            "-draw", "circle %g,%g %g,%g" % (cx, cx, cx, cx - mid)]


def main():
    os.makedirs(OUT, exist_ok=True)

    # Page dots, 19x19: an open ring and a filled disc.
    convert("pagination_open.png", "19x19", [
        ["-fill", "none", "-stroke", EDGE, "-strokewidth", "2",
         "-draw", "circle 9,9 9,2.5"]])
    convert("pagination_filled.png", "19x19", [
        ["-fill", BLUE, "-stroke", BLUE, "-strokewidth", "1",
         "-draw", "circle 9,9 9,2.5"]])

    # The bar beneath the dots, 320x19 (the label scales it anyway).
    convert("pagination_bar.png", "320x19", [
        ["-fill", BAR, "-stroke", "none", "-draw", "rectangle 0,0 319,18"],
        ["-fill", "none", "-stroke", EDGE, "-strokewidth", "1", "-draw", "line 0,0 319,0"]])

    # Confirmation ring, 154x154, centred on pixel (76.5, 76.5); the finger
    # is taken between radius 42 and 77 from the centre.
    convert("confirm_gray_circle.png", "154x154", [
        ring(76.5, 76.5, 41.5, TRACK),
        ["-fill", "none", "-stroke", EDGE, "-strokewidth", "1",
         "-draw", "circle 76.5,76.5 76.5,0.5"],
        ["-fill", "none", "-stroke", EDGE, "-strokewidth", "1",
         "-draw", "circle 76.5,76.5 76.5,35.5"]])

    # The fill's texture, 155x155, same centre: the pie painted with it shows
    # only the ring part.
    convert("confirm_blue_circle.png", "155x155", [
        ring(76.5, 76.0, 42.0, BLUE)])

    # The knob, 36x36.
    convert("bar_button.png", "36x36", [
        ["-fill", "white", "-stroke", EDGE, "-strokewidth", "2",
         "-draw", "circle 17.5,17.5 17.5,1.5"],
        ["-fill", BLUE, "-stroke", "none", "-draw", "circle 17.5,17.5 17.5,12"]])
    return 0


if __name__ == "__main__":
    sys.exit(main())
