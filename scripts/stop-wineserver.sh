#!/usr/bin/env bash
# Stops a Wine prefix's wineserver, with every program still running in it, and waits until it has
# written the registry and gone: stop-wineserver.sh PREFIX. Nothing running is no error.
prefix=$1
[ -d "$prefix" ] || exit 0
if WINEPREFIX=$prefix wineserver -k 2>/dev/null; then
  WINEPREFIX=$prefix wineserver -w 2>/dev/null
  echo "stopped the wineserver of $prefix"
fi
exit 0
