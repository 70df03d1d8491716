#!/bin/sh
# Renders the settings screen's pages and the two confirmations under Xvfb
# into docs/screens/settings2-*.png, from the tests that drive them.
# Usage: tools/render_settings2_screens.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
for t in tst_configmainscreen tst_settingssystemscreens; do
    VELMARIN_ROOT="$here/device" VELMARIN_SCREENSHOT_DIR="$here/docs/screens" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/$t"
done
