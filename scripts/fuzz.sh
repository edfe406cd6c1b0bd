#!/usr/bin/env bash
# Fuzzes the engine for SECONDS (default 30) with libFuzzer, ASan and UBSan in build/fuzz.
# Exits non-zero when the fuzzer finds a crash, undefined behaviour or a result out of its range.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target engine_fuzz -j"$(nproc)" >/dev/null
# New inputs go to a corpus in the build tree; the seeds in fuzz/corpus stay as they are.
mkdir -p "$dir/corpus" "$dir/findings"
log="$dir/fuzz.log"
if "$dir/fuzz/engine_fuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/findings/" \
    "$dir/corpus" fuzz/corpus >"$log" 2>&1; then
  grep -E '^stat::number_of_executed_units|^Done' "$log"
else
  tail -n 60 "$log"
  echo "fuzz: finding saved under $dir/findings" >&2
  exit 1
fi
