#!/usr/bin/env bash
# The one test command: installs what is missing, builds the native, the 32-bit and the 64-bit Windows
# configurations, and runs every test in each. Exits non-zero on any failure, and prints the run's peak
# memory last.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1
# The stages run again under a sampler that prints, at the end, the peak memory of all their processes
# together (CI must stay under 4 GB).
if [ -z "${KALVOR_MEASURED:-}" ]; then
  KALVOR_MEASURED=1 exec python3 scripts/peak_memory.py bash scripts/test.sh "$@"
fi

# At most four at once: each Windows test brings a Wine prefix with its own server, and each compiler a
# few hundred megabytes, so that fifteen at once passed 5 GB where four stay near 2.5 GB.
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
status=0
build_and_test() {
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "build/$dir" "$@" >/dev/null || return 1
  cmake --build "build/$dir" -j"$jobs" >/dev/null || { cmake --build "build/$dir" -j1; return 1; }
  ctest --test-dir "build/$dir" -j"$jobs" --output-on-failure
}
# The Wine prefixes under a folder: ctest stops their servers after the last test, this when it could not.
stop_wineservers() {
  local prefix
  find "$1" -maxdepth 4 -name system.reg -printf '%h\n' 2>/dev/null | while read -r prefix; do
    scripts/stop-wineserver.sh "$PWD/$prefix"
  done
}

# What no compiler checks: the format of the C++ sources (.clang-format) and the layer rule of
# docs/development.md.
echo "== house rules"
find about bench com engine examples fuzz object server tests \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror || { echo "format: failed (clang-format -i FILE mends it)"; status=1; }
python3 scripts/check_layers.py || status=1

build_and_test native || status=1
build_and_test i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake || status=1
stop_wineservers build/i686
build_and_test x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake || status=1
stop_wineservers build/x86_64
# The release needs both Windows trees: its packages are installed and removed under Wine.
echo "== release"
started=$(date +%s)
{ scripts/release.sh && python3 tests/release/release_test.py; } || status=1
echo "release stage: $(( $(date +%s) - started )) s"
stop_wineservers build
if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz"
  scripts/fuzz.sh 20 || status=1
fi
exit $status
