#!/usr/bin/env bash
# Installs what is missing, builds plain and with sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
START=$SECONDS
STAGE_START=$SECONDS
# Prints how long the stage that just ended took, and the run so far.
stage_done() { # label
  local now=$SECONDS
  printf '=== %s: %d min %02d s (run: %d min %02d s) ===\n' "$1" \
    $(((now - STAGE_START) / 60)) $(((now - STAGE_START) % 60)) $(((now - START) / 60)) $(((now - START) % 60))
  STAGE_START=$now
}
./tools/setup-debian.sh
stage_done "setup"
JOBS=$(nproc)
# The tests spend most of their time waiting (on service-sim, on timers): with
# one test per core the cores stood idle about nine tenths of the time.
TEST_JOBS=${VELMARIN_TEST_JOBS:-$((JOBS * 3))}
# The compiler cache lives outside the checkout, so that it outlasts a fresh
# clone and is shared by the runs on this machine; paths under the checkout
# are hashed relative to it.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/velmarin-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
WERROR=${VELMARIN_WERROR:-ON}
status=0

# Everything this run starts inherits this mark; whatever still carries it at
# the end (a service-sim or program a killed test left behind) is ended.
RUN_MARK="VELMARIN_TEST_RUN=$$.$(date +%s%N)"
export "${RUN_MARK?}"
left_behind() {
  { grep -lzxF "$RUN_MARK" /proc/[0-9]*/environ 2>/dev/null || true; } \
    | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | { grep -vx "$$" || true; }
}
cleanup() {
  unset VELMARIN_TEST_RUN
  local pids
  pids=$(left_behind)
  [ -z "$pids" ] && return 0
  echo "Ending processes left running by the tests:" >&2
  # shellcheck disable=SC2086
  ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)" >&2 || true
  # shellcheck disable=SC2086
  kill $pids 2>/dev/null || true
  sleep 1
  pids=$(left_behind)
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}
trap cleanup EXIT

# Builds what the stage runs: the tests it runs, the program and service-sim
# (the tests a stage does not run are left out), and the benchmarks, which are
# not run but would otherwise break unseen.
build() { # dir, label, extra cmake args...
  local dir=$1 label=$2; shift 2
  echo "=== build: $label ==="
  cmake -S . -B "$dir" -G Ninja -DVELMARIN_WERROR="$WERROR" "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS" --target velmarin_test_programs VelmarinGUIApp service-sim velmarin_benchmarks
  stage_done "build: $label"
}

# The sanitizer builds run one after the other in the background, at the
# lowest priority, while the stages before them run their tests: the tests
# mostly wait, so the builds take the time they leave idle, and the tests keep
# the processors whenever they need them. Each build's output goes to its log
# (shown when it fails) and its exit status to a file the stage waits for.
start_builds() { # "dir|label|extra cmake args" ...
  local spec dir label
  for spec in "$@"; do
    IFS='|' read -r dir label _ <<<"$spec"
    rm -f "$dir.status"
    echo "=== build: $label, in the background (log: $dir.log) ==="
  done
  mkdir -p build
  (
    for spec in "$@"; do
      IFS='|' read -r dir label args <<<"$spec"
      started=$SECONDS
      # shellcheck disable=SC2086
      if cmake -S . -B "$dir" -G Ninja -DVELMARIN_WERROR="$WERROR" $args >/dev/null \
        && nice -n 19 cmake --build "$dir" -j"$JOBS" --target velmarin_test_programs VelmarinGUIApp service-sim; then
        rc=0
      else
        rc=1
      fi >"$dir.log" 2>&1
      echo "$rc $((SECONDS - started))" >"$dir.status"
    done
  ) &
  BUILDS_PID=$!
}

finish_build() { # dir, label
  local dir=$1 label=$2 rc took
  echo "=== build: $label, waiting for it ==="
  # Polled: the builds are one background job, so there is no process to
  # wait for per build. The job ending without a status is a failure too.
  while [ ! -f "$dir.status" ] && kill -0 "$BUILDS_PID" 2>/dev/null; do sleep 2; done
  if [ ! -f "$dir.status" ]; then echo "1 0" >"$dir.status"; fi
  read -r rc took <"$dir.status"
  if [ "$rc" != 0 ]; then
    cat "$dir.log" 2>/dev/null || true
    echo "=== build: $label failed ===" >&2
    exit 1
  fi
  # Whatever is not ninja's progress (warnings, when they are not errors).
  grep -v '^\[[0-9]*/[0-9]*\] ' "$dir.log" || true
  stage_done "build: $label, waited for (it took $((took / 60)) min $((took % 60)) s in all)"
}

run_tests() { # dir, label, time-out, extra ctest arguments...
  local dir=$1 label=$2 timeout=$3; shift 3
  echo "=== tests: $label ==="
  # Longest first: a build that has not run its tests yet takes the plain
  # run's times, so the sanitizer runs do not end waiting on one long test.
  local costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$dir/$costs" ] && [ -f "build/plain/$costs" ]; then
    mkdir -p "$dir/Testing/Temporary" && cp "build/plain/$costs" "$dir/$costs"
  fi
  if ! ctest --test-dir "$dir" --output-on-failure -j"$TEST_JOBS" --timeout "$timeout" "$@"; then
    status=1
  fi
  stage_done "tests: $label"
}

df -h . | sed -n '2s/^/disk before the builds: /p'
build build/plain plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
TSAN=0
if [ "${VELMARIN_TSAN:-1}" = 1 ] && [ -f tests/tsan.enabled ]; then
  TSAN=1
fi
ASAN_BUILD="build/asan|ASan+UBSan|-DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=address -DVELMARIN_BENCH=OFF"
TSAN_BUILD="build/tsan|TSan|-DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=thread -DVELMARIN_BENCH=OFF"
if [ "$TSAN" = 1 ]; then
  start_builds "$ASAN_BUILD" "$TSAN_BUILD"
else
  start_builds "$ASAN_BUILD"
fi
run_tests build/plain plain 300
# Two minutes of random taps, swipes and keys against a misbehaving service;
# what it leaves running carries the run mark, so the trap ends it.
echo "=== monkey soak: plain, 2 minutes ==="
if ! python3 tools/monkey_soak.py --build build/plain --duration 120; then
  status=1
fi
stage_done "monkey soak"
finish_build build/asan "ASan+UBSan"
run_tests build/asan "ASan+UBSan" 300
if [ "$TSAN" = 1 ]; then
  finish_build build/tsan TSan
  run_tests build/tsan TSan 300
fi
df -h . | sed -n '2s/^/disk after the tests: /p'
exit $status
