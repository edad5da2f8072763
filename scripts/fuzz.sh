#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer in build-fuzz/ and runs each for
# SECONDS, one after another on one core, niced: the data-file scanner and line reader with
# the conversation's records, the runner's input files, the picture-header check and the
# replay reader. Each starts from its seeds in fuzz/corpus/TARGET and keeps what it finds new
# in build-fuzz/corpus/TARGET for the next run. An input that crashes a reader, trips a
# sanitizer or takes over 10 s is kept as build-fuzz/findings/TARGET-* and fails the script:
# make it a test case, mend the reader, and add it to the seeds.
#
# usage: scripts/fuzz.sh [SECONDS [TARGET...]]
#   ./check runs each for 5 seconds; a longer run: scripts/fuzz.sh 900
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(DataFile InputScript PictureHeader Replay)
build=${BUILD:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIRITOU_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/findings"
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  log="$build/fuzz-$target.log"
  set +e
  nice -n 19 "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  if [[ $status != 0 ]]; then
    echo "fuzz: $target: a finding after ${runs:-?} inputs (status $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
    failed=1
  else
    echo "fuzz: $target: ${runs:-?} inputs in $seconds s, nothing found; $corpus inputs kept"
  fi
done
exit $failed
