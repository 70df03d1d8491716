#!/bin/sh
# Renders the keyboard screen in English, German, Korean and both Chinese
# scripts under Xvfb into docs/screens/keyboard-*.png.
# Usage: tools/render_keyboard_screens.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
VELMARIN_ROOT="$here/device" VELMARIN_SCREENSHOT_DIR="$here/docs/screens" \
    xvfb-run -a -s "-screen 0 320x480x24" "$build/tests/tst_keyboardrender" -platform xcb
