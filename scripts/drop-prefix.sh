#!/usr/bin/env bash
# Removes a private Wine prefix once its tests have ended: drop-prefix.sh PREFIX
# Its wineserver is stopped first, so that nothing writes into the folder while it goes.
set -uo pipefail
prefix=$1
if [ -d "$prefix" ]; then
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  WINEPREFIX=$prefix wineserver -w 2>/dev/null
fi
rm -rf "$prefix" "$prefix.lock"
