#!/bin/sh
# Renders the widget gallery window under Xvfb into docs/widgets.png.
# Usage: tools/render_widget_gallery.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
VELMARIN_ROOT="$here/device" VELMARIN_GALLERY_OUT="$here/docs/widgets.png" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/tst_widgetgallery" galleryRenders
