#!/usr/bin/env python3
"""Draws the built-in images of the widgets, popups and status bar into
Resources/Assets, at the size each label or button shows them.

One flat style for the 320x480 screen, shared with the page and confirmation
images: blue accent #1e88e5, light grey tracks, white insets, dark slate
status bar. State images differ in colour and in glyph, so a screenshot tells
the states apart. Needs ImageMagick's `convert`. The output is committed; run
again only when the look changes:

    python3 tools/gen_widget_assets.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "GUIApplication", "Resources", "Assets")

BLUE = "#1e88e5"
BLUE_DARK = "#1565c0"
TRACK = "#d9dde2"
EDGE = "#b8bfc7"
BAR = "#eef1f4"
SLATE = "#263238"
GREEN = "#43a047"
GREEN_DARK = "#2e7d32"
RED = "#e53935"
RED_DARK = "#b71c1c"
ORANGE = "#fb8c00"
YELLOW = "#fdd835"
LIME = "#7cb342"
GREY = "#9e9e9e"
GREY_DARK = "#616161"
WHITE = "#ffffff"


def convert(name, size, draws, pre=None):
    args = ["convert", "-size", size] + (pre or ["xc:none"])
    for d in draws:
        args += d
    # -strip keeps the files free of timestamps, so a rerun gives identical bytes.
    args += ["-strip", "PNG32:" + os.path.join(OUT, name)]
    subprocess.run(args, check=True)


def fill(colour, shape, stroke="none", width=1):
    return ["-fill", colour, "-stroke", stroke, "-strokewidth", str(width), "-draw", shape]


def line(colour, width, shape):
    return ["-fill", "none", "-stroke", colour, "-strokewidth", str(width),
            "-draw", "stroke-linejoin round stroke-linecap round " + shape]


def ring(cx, cy, r_out, r_in, colour):
    mid = (r_out + r_in) / 2.0
    return line(colour, r_out - r_in, "circle %g,%g %g,%g" % (cx, cy, cx, cy - mid))


def button(name, w, h, colour, edge):
    convert(name, "%dx%d" % (w, h), [
        fill(colour, "roundrectangle 0.5,0.5 %g,%g 8,8" % (w - 1.5, h - 1.5), edge, 1)])


def main():
    os.makedirs(OUT, exist_ok=True)

    # Popup dimming and insets.
    convert("modal_overlay_90.png", "320x480", [], ["xc:rgba(20,26,31,0.62)"])
    convert("modal_overlay_inset_440.png", "280x440", [
        fill(WHITE, "roundrectangle 0.5,0.5 278.5,438.5 10,10", EDGE)])
    convert("modal_overlay_inset_200.png", "280x200", [
        fill(WHITE, "roundrectangle 0.5,0.5 278.5,198.5 10,10", EDGE)])

    # Popup icons, 50x50: information (blue disc, "i") and alert (red
    # triangle, "!").
    convert("info_popup_icon.png", "50x50", [
        fill(BLUE, "circle 24.5,24.5 24.5,1"),
        fill(WHITE, "circle 24.5,14 24.5,10.5"),
        fill(WHITE, "roundrectangle 21.5,20 27.5,39 2,2")])
    convert("alert_popup_red_icon.png", "50x50", [
        fill(RED, "polygon 24.5,2 48,46 1,46", RED, 2),
        fill(WHITE, "roundrectangle 21.5,15 27.5,33 2,2"),
        fill(WHITE, "circle 24.5,39.5 24.5,36.5")])

    # Buttons: confirm (blue), delete (red) at 120x48; cancel (grey) at the
    # power-down popup's 260x75. Pressed images are darker.
    button("confirm_button.png", 120, 48, BLUE, BLUE_DARK)
    button("confirm_button_hit.png", 120, 48, BLUE_DARK, SLATE)
    button("delete_button.png", 120, 48, RED, RED_DARK)
    button("delete_button_hit.png", 120, 48, RED_DARK, SLATE)
    button("cancel_button.png", 260, 75, GREY, GREY_DARK)
    button("cancel_button_hit.png", 260, 75, GREY_DARK, SLATE)

    # List parts: section header 320x27, edge shadows 320x15, list cells
    # 320x85 (blue and pressed).
    convert("listing_header.png", "320x27", [
        fill(BAR, "rectangle 0,0 319,26"),
        line(EDGE, 1, "line 0,26.5 319,26.5")])
    convert("shadow_top.png", "320x15", [], ["gradient:rgba(0,0,0,0.35)-rgba(0,0,0,0)"])
    convert("shadow_bottom.png", "320x15", [], ["gradient:rgba(0,0,0,0)-rgba(0,0,0,0.35)"])
    convert("cell_blue_85px.png", "320x85", [
        fill(BLUE, "rectangle 0,0 319,84"),
        line(BLUE_DARK, 1, "line 0,84.5 319,84.5")])
    convert("cell_85px_hit.png", "320x85", [
        fill(BLUE_DARK, "rectangle 0,0 319,84"),
        line(SLATE, 1, "line 0,84.5 319,84.5")])

    # Measuring ring, 152x152: the background is a grey track around a white
    # centre (inner diameter 112); the progress texture is the green ring.
    convert("measuring_white_circle.png", "152x152", [
        fill(WHITE, "circle 75.5,75.5 75.5,0.5"),
        ring(75.5, 75.5, 75.5, 56, TRACK)])
    convert("measuring_green_circle.png", "152x152", [
        ring(75.5, 75.5, 75.5, 56, GREEN)])

    # Busy spinner, 48x51: a blue three-quarter arc with an arrow head.
    convert("syncing_icon_spin.png", "48x51", [
        line(BLUE, 5, "arc 6,8.5 42,44.5 0,270"),
        fill(BLUE, "polygon 24,1.5 33,8.5 24,15.5")])

    # Job upload state, 40x40: pending (grey cloud, up arrow) and completed
    # (green cloud, check mark). The job row stretches it to 71x50, its right
    # under the row's action button: the cloud keeps to the left of the image
    # (the button's arrow disc to the right of its own), drawn narrower so
    # that the stretch leaves it a cloud's proportions.
    for name, colour, glyph in (
            ("sync_job_pending.png", GREY,
             [fill(WHITE, "polygon 16,13 23,21 18.5,21 18.5,29 13.5,29 13.5,21 9,21")]),
            ("sync_job_completed.png", GREEN,
             [line(WHITE, 3.5, "polyline 9,21 14,26 23,16")])):
        convert(name, "40x40", [
            ["-affine", "0.875,0,0,1,0.125,0"],
            fill(colour, "circle 10,22 10,13"),
            fill(colour, "circle 20,17 20,6"),
            fill(colour, "circle 26,24 26,17"),
            fill(colour, "roundrectangle 1,22 33,33 5,5")] + glyph)

    # Status bar, 320x28, and its 28x28 icons drawn light on the slate bar.
    convert("status_bar.png", "320x28", [fill(SLATE, "rectangle 0,0 319,27")])

    def wifi(name, bars, lit):
        draws = []
        for i in range(3):
            x = 6 + i * 6
            top = 19 - i * 5
            colour = lit if i < bars else "#546e7a"
            draws.append(fill(colour, "rectangle %d,%d %d,22" % (x, top, x + 3)))
        return draws
    convert("wifi_1bar.png", "28x28", wifi("", 1, ORANGE))
    convert("wifi_2bar.png", "28x28", wifi("", 2, YELLOW))
    convert("wifi_3bar.png", "28x28", wifi("", 3, WHITE))
    convert("wifi_not_connected.png", "28x28", wifi("", 0, WHITE) + [
        line(RED, 2.5, "line 15,4 25,14"), line(RED, 2.5, "line 25,4 15,14")])

    convert("calibrate_status_icon.png", "28x28", [
        fill(GREEN, "circle 13.5,13.5 13.5,2"),
        line(WHITE, 3, "polyline 8,14 12,18 19.5,9.5")])
    convert("calibrate_needed_icon.png", "28x28", [
        fill(ORANGE, "polygon 13.5,2 26,24.5 1,24.5", ORANGE, 1.5),
        fill(SLATE, "rectangle 12,9 15,17"),
        fill(SLATE, "circle 13.5,20.5 13.5,18.8")])

    def battery(level, colour, extra=()):
        body = [line(WHITE, 1.5, "roundrectangle 3.5,8.5 22.5,19.5 2,2"),
                fill(WHITE, "rectangle 23,11.5 25,16.5")]
        if level > 0:
            right = 5.5 + (22.5 - 2 - 5.5) * level / 100.0 + 0.5
            body.append(fill(colour, "rectangle 5.5,10.5 %g,17.5" % right))
        return body + list(extra)
    convert("battery_10.png", "28x28", battery(10, RED))
    convert("battery_25.png", "28x28", battery(25, ORANGE))
    convert("battery_50.png", "28x28", battery(50, YELLOW))
    convert("battery_75.png", "28x28", battery(75, LIME))
    convert("battery_100.png", "28x28", battery(100, GREEN))
    convert("battery_charging.png", "28x28", battery(0, GREEN, [
        fill(YELLOW, "polygon 15,9 8,15 12.5,15 10.5,20 18,13 13.5,13 15,9", SLATE, 0.8)]))
    convert("battery_not_present.png", "28x28", [
        line(GREY, 1.5, "roundrectangle 3.5,8.5 22.5,19.5 2,2"),
        fill(GREY, "rectangle 23,11.5 25,16.5"),
        line(RED, 2.2, "line 8,10.5 18,17.5"), line(RED, 2.2, "line 18,10.5 8,17.5")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
