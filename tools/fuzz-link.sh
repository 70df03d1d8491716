#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan and runs each for a
# bounded time, then merges the inputs that found new coverage into the
# corpora the tests replay (tst_fuzzcorpus).
#
# Usage: tools/fuzz-link.sh [seconds] [family...]   (default 600, every family)
# Families: link (the framer, the reply check and the state reply) and the
# reply readers by command family: jobs, samples, system, settings, targeting.
# VELMARIN_FUZZ_PARALLEL (default 3) families run at once, each on one core.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
families=("$@")
[ ${#families[@]} -gt 0 ] || families=(link jobs samples system settings targeting)
parallel=${VELMARIN_FUZZ_PARALLEL:-3}
build=${VELMARIN_FUZZ_BUILD:-$root/build/fuzz-link}

target_of() { [ "$1" = link ] && echo fuzz_link || echo "fuzz_replies_$1"; }
# The longest input worth trying: a state stream for the link, a reply with
# one thumbnail (56 x 78 x 3 bytes) for the samples.
max_len_of() {
  case $1 in
    link) echo 8192 ;;
    samples) echo 32768 ;;
    *) echo 16384 ;;
  esac
}
kept_of() {
  [ "$1" = link ] && echo "$root/tests/Communication/fuzz-corpus" \
    || echo "$root/tests/Communication/fuzz-corpus-replies/$1"
}

targets=()
for f in "${families[@]}"; do
  case $f in
    link | jobs | samples | system | settings | targeting) targets+=("$(target_of "$f")") ;;
    *) echo "unknown family: $f" >&2; exit 2 ;;
  esac
done

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMARIN_FUZZ=ON -DVELMARIN_SANITIZE=address -DVELMARIN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No reply is larger than one packet (one 482 x 348 picture, 4 bytes a
# pixel); a reader never needs more memory than a few copies of it.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10)

run_family() {
  local f=$1 exe kept work
  exe=$build/fuzz/$(target_of "$f")
  kept=$(kept_of "$f")
  work=$build/corpus/$f
  mkdir -p "$work" "$kept"
  local rc=0
  (cd "$build/corpus" && "$exe" -max_total_time="$seconds" -max_len="$(max_len_of "$f")" "${limits[@]}" \
    -print_final_stats=1 "$work" "$kept") >"$build/corpus/$f.log" 2>&1 || rc=$?
  echo "$f: exit $rc; $(grep -o 'cov: [0-9]*' "$build/corpus/$f.log" | tail -1);" \
    "$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/corpus/$f.log" | tail -1)"
  # Only inputs that reach an edge the kept corpus does not are added to it;
  # the work corpus, which also tells hit counts apart, stays here for the
  # next run. Kept inputs are never dropped: each may be an old fault's.
  "$exe" -merge=1 -use_counters=0 "${limits[@]}" "$kept" "$work" >>"$build/corpus/$f.log" 2>&1 || true
  return $rc
}

mkdir -p "$build/corpus"
status=0
running=0
for f in "${families[@]}"; do
  run_family "$f" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
echo "logs and crashes: $build/corpus/"
exit $status
