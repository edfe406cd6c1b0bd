#!/usr/bin/env bash
# Fuzzes the engine for SECONDS (default 30) per target with libFuzzer, ASan and UBSan in build/fuzz:
# engine_fuzz (the calendar arithmetic, seeds in fuzz/corpus) and date_text_fuzz (patterns and typed-in
# texts, seeds in fuzz/date_text_corpus). Exits non-zero when a fuzzer finds a crash, undefined
# behaviour or a result out of its range.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target engine_fuzz date_text_fuzz -j"$(nproc)" >/dev/null
status=0
for row in "engine_fuzz corpus fuzz/corpus" "date_text_fuzz date_text_corpus fuzz/date_text_corpus"; do
  read -r target corpus seeds <<<"$row"
  # New inputs go to a corpus in the build tree; the seeds stay as they are.
  mkdir -p "$dir/$corpus" "$dir/findings"
  log="$dir/$target.log"
  echo "$target:"
  if "$dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/findings/" \
      "$dir/$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log"
  else
    tail -n 60 "$log"
    echo "fuzz: $target finding saved under $dir/findings" >&2
    status=1
  fi
done
exit $status
