#!/usr/bin/env python3
"""Draws the images of the keyboard screens into Resources/Assets: the Back and
Next icons of the title bar, the entry field, the keyboard background,
the control-key icons, the key bubble and the candidate-page buttons.

The one flat style of tools/gen_widget_assets.py, whose helpers it reuses.
Needs ImageMagick's `convert`. The output is committed; run again only when
the look changes:

    python3 tools/gen_keyboard_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_widget_assets import (BAR, BLUE, BLUE_DARK, EDGE, OUT, SLATE, WHITE,  # noqa: E402
                               button, convert, fill, line)


def key_cap(w, h):
    """A white key face with a thin edge, as the keys' icons sit on."""
    return fill(WHITE, "roundrectangle 1.5,1.5 %g,%g 6,6" % (w - 2.5, h - 2.5), EDGE, 1)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Back and Next icons, 66x66, drawn light for the slate title bar
    # (header_standard.png, from tools/gen_joblist_assets.py).
    convert("back_button.png", "66x66", [line(WHITE, 5, "polyline 39,19 25,33 39,47")])
    convert("check_button.png", "66x66", [line(WHITE, 5, "polyline 20,34 29,43 46,24")])

    # The entry ground, 320x40, plain white: the text field stretches it to
    # its own size and the white strips behind and below the field (the
    # tag picker's button row and More list, the candidate strip) scale it to
    # theirs, so it holds nothing a stretch would distort. The field draws
    # its underline itself, as a border of its style.
    convert("entry_field.png", "320x40", [fill(WHITE, "rectangle 0,0 319,39")])

    # Keyboard background, 320x374, opaque.
    convert("keyboard_bg.png", "320x374", [], ["xc:" + BAR])

    # Control keys: space 88x44, delete and shift 44x44, enter 52x44.
    convert("keyboard_space_key.png", "88x44", [
        key_cap(88, 44), line(BLUE, 3, "polyline 24,20 24,28 64,28 64,20")])
    convert("keyboard_back_key.png", "44x44", [
        key_cap(44, 44),
        fill(BLUE, "polygon 9,22 17,13 35,13 35,31 17,31"),
        line(WHITE, 2.5, "line 21,17 29,27"), line(WHITE, 2.5, "line 29,17 21,27")])
    convert("keyboard_shift_key.png", "44x44", [
        key_cap(44, 44), fill(BLUE, "polygon 22,9 35,23 28,23 28,34 16,34 16,23 9,23")])
    convert("keyboard_enter_key.png", "52x44", [
        key_cap(52, 44),
        line(BLUE, 3, "polyline 38,12 38,26 17,26"),
        fill(BLUE, "polygon 11,26 19,19 19,33")])

    # Key bubble, 92x134: a round head above a stem that covers the key.
    convert("touch_popup.png", "92x134", [
        fill(WHITE, "roundrectangle 1.5,1.5 90.5,70 14,14", EDGE, 1.5),
        fill(WHITE, "roundrectangle 26.5,60 65.5,132.5 6,6", EDGE, 1.5),
        fill(WHITE, "rectangle 28,58 64,72")])

    # Candidate-page arrows' background, 60x35: blue, darker when pressed.
    button("keyboard_quick_select_button.png", 60, 35, BLUE, BLUE_DARK)
    button("keyboard_quick_select_button_hit.png", 60, 35, BLUE_DARK, SLATE)


if __name__ == "__main__":
    main()
