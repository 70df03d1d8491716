#!/bin/sh
# Renders the gallery's screens offscreen, against service-sim, into
# docs/screens/: the notices and questions of tst_screengallery and the
# further states the screens' own tests reach (see docs/screens.md).
# Usage: tools/render_gallery.sh <build dir>
set -eu
build=${1:?build directory}
here=$(cd "$(dirname "$0")/.." && pwd)
run() {
    VELMARIN_ROOT="$here/device" VELMARIN_SCREENSHOT_DIR="$here/docs/screens" QT_QPA_PLATFORM=offscreen \
        "$build/tests/$@"
}
run tst_screengallery
run tst_selftestscreen
run tst_targetingprogress notAllSensorsWithoutTheOverrideOnlyTells onlineModeJobCompleteLeavesOnlineMode
run tst_configmainscreen powerRefusedClosesThePopupAndSaysSo
run tst_settingssystemscreens refusedWipeStaysVisible refusedRestoreStaysAndSaysSo
run tst_settingswifipage joinOutcomesAreTold
run tst_joblistscreen deleteAllCompletedAsksThenDeletes
run tst_flows askedForPowerDownShowsTheOutageNotAnError powerDownAnswerEndsInWhatTheOperatorSees
