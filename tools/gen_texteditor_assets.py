#!/usr/bin/env python3
"""Draws the images the tag picker adds to the keyboard screens into
Resources/Assets: the More and Less buttons beside its auto-fill buttons.
The entry field and the quick-select buttons come from
tools/gen_keyboard_assets.py.

The one flat style of tools/gen_widget_assets.py, whose helpers it reuses.
Needs ImageMagick's `convert`. The output is committed; run again only when
the look changes:

    python3 tools/gen_texteditor_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import BLUE, BLUE_DARK, OUT, WHITE, convert, fill, line  # noqa: E402


def main():
    os.makedirs(OUT, exist_ok=True)

    # More (list closed: a chevron down) and Less (list open: a chevron up
    # on the darker blue), 55x40, as the auto-fill buttons beside them.
    face = "roundrectangle 0.5,0.5 53.5,38.5 8,8"
    convert("more_button.png", "55x40", [
        fill(BLUE, face, BLUE_DARK, 1),
        line(WHITE, 3.5, "polyline 18,16 27.5,25 37,16")])
    convert("less_button.png", "55x40", [
        fill(BLUE_DARK, face, BLUE_DARK, 1),
        line(WHITE, 3.5, "polyline 18,24 27.5,15 37,24")])


if __name__ == "__main__":
    main()
