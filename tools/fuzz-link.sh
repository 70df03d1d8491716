#!/usr/bin/env bash
# Builds the link fuzz target with clang and runs it for a bounded time, then
# merges the inputs that found new coverage into the corpus the tests replay.
# Usage: tools/fuzz-link.sh [seconds]   (default 600)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=${VELMARIN_FUZZ_BUILD:-$root/build/fuzz-link}
kept=$root/tests/Communication/fuzz-corpus
work=$build/corpus

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMARIN_FUZZ=ON -DVELMARIN_SANITIZE=address -DVELMARIN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$build" --target fuzz_link

mkdir -p "$work" "$kept"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/fuzz/fuzz_link" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$work" "$kept"
"$build/fuzz/fuzz_link" -merge=1 "$kept" "$work"
