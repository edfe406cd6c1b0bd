#!/usr/bin/env bash
# Script-client benchmarks under Wine: builds and registers through scripts/demo.sh --prepare, then runs
# each bench/scripts/*.vbs with cscript and prints its figures, for the 32-bit and the 64-bit DLL.
#   scripts/bench-scripts.sh [--32 | --64]    one bitness only
set -euo pipefail
cd "$(dirname "$0")/.."
bitnesses=(32 64)
case ${1:-} in
  --32) bitnesses=(32) ;;
  --64) bitnesses=(64) ;;
  "") ;;
  *) echo "bench-scripts.sh: unknown option $1" >&2; exit 2 ;;
esac
for bits in "${bitnesses[@]}"; do
  if [ "$bits" = 64 ]; then
    scripts/demo.sh --64 --prepare
    arch=win64 build=build/demo-x86_64
  else
    scripts/demo.sh --prepare
    arch=win32 build=build/demo-i686
  fi
  for script in bench/scripts/*.vbs; do
    echo "== $script ($bits-bit)"
    scripts/client.sh $arch $build/wineprefix script "$script"
  done
done
