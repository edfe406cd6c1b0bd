#!/usr/bin/env bash
# The main job in one command: installs what is missing, builds kalvor60.dll and the C++ example in
# build/demo-i686, registers the DLL with regsvr32 in that tree's private Wine prefix, and runs the
# three example clients on DATE (such as 2003-09-12; today when left out).
#   scripts/demo.sh [DATE]
#   scripts/demo.sh --prepare    builds and registers only (for scripts/bench-scripts.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/demo-i686
client="scripts/client.sh win32 $build/wineprefix"

bash scripts/deps.sh
echo "== building $build"
toolchain=()
[ -f "$build/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)
cmake -S . -B "$build" "${toolchain[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target kalvor60 list_weekdays >/dev/null
echo "== regsvr32 kalvor60.dll (first use of the prefix boots Wine, a few seconds)"
$client register "$build/server/kalvor60.dll"
[ "${1:-}" = "--prepare" ] && exit 0

echo
echo "== examples/facts.vbs $*"
$client script examples/facts.vbs "$@"
echo
echo "== examples/quarters.js $*"
$client script examples/quarters.js "$@"
echo
echo "== examples/list_weekdays.exe $*"
$client exe "$build/examples/list_weekdays.exe" "$@"
