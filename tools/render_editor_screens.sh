#!/bin/sh
# Renders the job name, notes and free-tag editors and the tag picker under
# Xvfb into docs/screens/editors-*.png.
# Usage: tools/render_editor_screens.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
for t in tst_jobtexteditors tst_jobtageditscreen; do
    VELMARIN_ROOT="$here/device" VELMARIN_SCREENSHOT_DIR="$here/docs/screens" \
        xvfb-run -a -s "-screen 0 320x480x24" "$build/tests/$t" -platform xcb
done
