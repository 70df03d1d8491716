#!/usr/bin/env python3
"""Draws the images mended while the screens gallery was made into
Resources/Assets, at the size each label shows them, in the flat style of
gen_widget_assets.py (whose helpers and colours it reuses). Needs
ImageMagick's `convert`. The output is committed; run again only when the
look changes:

    python3 tools/gen_gallery_assets.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_widget_assets as w  # noqa: E402


def main():
    os.makedirs(w.OUT, exist_ok=True)
    # Self-test run screen: its own card, 300 x 460, so that the heading
    # and the OK button lie on it (the sample view's backdrop is another
    # size and colour).
    w.convert("selftest_card.png", "300x460", [
        w.fill(w.WHITE, "roundrectangle 0.5,0.5 298.5,458.5 12,12", w.EDGE, 1)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
