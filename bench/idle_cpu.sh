#!/usr/bin/env bash
# Idle CPU time and resident memory of the headless back end (connected to
# service-sim, polling every 500 ms) over 30 s, beside a bare Qt event loop
# with one 500 ms timer; then the whole program on each screen an operator
# can leave open, 30 s each, beside the same loop.
# Usage: bench/idle_cpu.sh [build dir] [seconds] [part of a screen's name...]
# (with names, only those screens and no back-end row)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/plain}
SECONDS_WINDOW=${2:-30}
shift $(( $# < 2 ? $# : 2 ))
cmake --build "$BUILD" --target bench_idle service-sim >/dev/null
export VELMARIN_ROOT="$PWD/device"
export QT_LOGGING_RULES="*.debug=false"
if [ $# -eq 0 ]; then
  "$BUILD/bench/bench_idle" --measure "$BUILD/ServiceSim/service-sim" "$SECONDS_WINDOW"
fi
exec "$BUILD/bench/bench_idle" --screens "$SECONDS_WINDOW" "$@"
