#!/usr/bin/env bash
# Removes a private Wine prefix once its tests have ended: drop-prefix.sh PREFIX
# Its wineserver is stopped first, so that nothing writes into the folder while it goes.
set -uo pipefail
prefix=$1
"$(dirname "$0")/stop-wineserver.sh" "$prefix"
rm -rf "$prefix" "$prefix.lock"
