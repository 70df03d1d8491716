#!/usr/bin/env bash
# Installs what is missing, builds plain and with sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-debian.sh
JOBS=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
WERROR=${VELMARIN_WERROR:-ON}
status=0

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVELMARIN_WERROR="$WERROR" "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

run_tests() { # dir, label, time-out, extra ctest arguments...
  local dir=$1 label=$2 timeout=$3; shift 3
  echo "=== tests: $label ==="
  if ! ctest --test-dir "$dir" --output-on-failure -j"$JOBS" --timeout "$timeout" "$@"; then
    status=1
  fi
}

build build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tests build/plain plain 300
build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=address -DVELMARIN_BENCH=OFF
run_tests build/asan "ASan+UBSan" 300
if [ "${VELMARIN_TSAN:-1}" = 1 ] && [ -f tests/tsan.enabled ]; then
  build build/tsan -DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=thread -DVELMARIN_BENCH=OFF
  # A child started by QProcess under the thread sanitizer can hang before it
  # execs (Qt forks with a raw clone the sanitizer does not see); the orphan
  # keeps the test's output open until the time-out. Only a timed-out run is
  # repeated; a race report fails the test at once.
  run_tests build/tsan TSan 150 --repeat after-timeout:3
fi
exit $status
