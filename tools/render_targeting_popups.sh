#!/bin/sh
# Renders the targeting screen's job-progress popups (against service-sim)
# under Xvfb into docs/screens/targeting-*.png.
# Usage: tools/render_targeting_popups.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
VELMARIN_ROOT="$here/device" VELMARIN_SCREENSHOT_DIR="$here/docs/screens" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/tst_targetingprogress"
