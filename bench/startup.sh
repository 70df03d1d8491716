#!/usr/bin/env bash
# Start-up time under Xvfb: the program from its start to the job list showing
# the demo service's jobs, beside a bare Qt window to its first frame; medians
# of several runs and their ratio. Usage: bench/startup.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/plain}
RUNS=${2:-9}
cmake --build "$BUILD" --target bench_startup startup_bare_window VelmarinGUIApp service-sim >/dev/null
export VELMARIN_ROOT="$PWD/device"
export QT_LOGGING_RULES="*.debug=false"
exec "$BUILD/bench/bench_startup" "$BUILD/GUIApplication/VelmarinGUIApp" "$BUILD/bench/startup_bare_window" \
  "$BUILD/ServiceSim/service-sim" "$PWD/device/service-sim-demo.scenario" "$RUNS"
