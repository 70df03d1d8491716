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

run_tests() { # dir, label
  echo "=== tests: $2 ==="
  if ! ctest --test-dir "$1" --output-on-failure -j"$JOBS" --timeout 300; then
    status=1
  fi
}

build build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tests build/plain plain
build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=address -DVELMARIN_BENCH=OFF
run_tests build/asan "ASan+UBSan"
if [ "${VELMARIN_TSAN:-1}" = 1 ] && [ -f tests/tsan.enabled ]; then
  build build/tsan -DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=thread -DVELMARIN_BENCH=OFF
  run_tests build/tsan TSan
fi
exit $status
