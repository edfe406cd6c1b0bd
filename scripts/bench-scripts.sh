#!/usr/bin/env bash
# Script-client benchmarks under Wine: builds and registers through scripts/demo.sh --prepare,
# then runs each bench/scripts/*.vbs with cscript and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/demo.sh --prepare
for script in bench/scripts/*.vbs; do
  echo "== $script"
  scripts/client.sh win32 build/demo-i686/wineprefix script "$script"
done
