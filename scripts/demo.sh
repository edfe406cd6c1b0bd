#!/usr/bin/env bash
# The main job in one command: installs what is missing, builds kalvor60.dll and the C++ examples in
# build/demo-i686 (or, with --64, the 64-bit DLL in build/demo-x86_64), registers the DLL with regsvr32 in
# that tree's private Wine prefix, and runs the example clients on DATE (such as 2003-09-12; today when
# left out): the three scripts and list_weekdays against the registered DLL, and regfree_client, which needs
# no registration, in a prefix of its own where nothing is registered.
#   scripts/demo.sh [--64] [DATE]
#   scripts/demo.sh [--64] --prepare    builds and registers only (for scripts/bench-scripts.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
arch=win32 target=i686
if [ "${1:-}" = "--64" ]; then
  arch=win64 target=x86_64
  shift
fi
build=build/demo-$target
client="scripts/client.sh $arch $build/wineprefix"

bash scripts/deps.sh
echo "== building $build"
toolchain=()
[ -f "$build/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$target.cmake)
cmake -S . -B "$build" "${toolchain[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target kalvor60 list_weekdays regfree_client regfree_layout >/dev/null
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
echo "== examples/business_days.vbs $*"
$client script examples/business_days.vbs "$@"
echo
echo "== examples/list_weekdays.exe $*"
$client exe "$build/examples/list_weekdays.exe" "$@"
echo
echo "== examples/regfree/regfree_client.exe $* (nothing registered in $build/wineprefix-regfree)"
scripts/client.sh $arch "$build/wineprefix-regfree" exe "$build/examples/regfree/regfree_client.exe" "$@"
