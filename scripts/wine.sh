#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix: wine.sh ARCH PREFIX PROGRAM [ARGS...]
# ARCH is win32 or win64. The prefix is created on first use; concurrent first uses wait for one boot.
set -euo pipefail
arch=$1 prefix=$2
shift 2
export WINEARCH=$arch WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/.kalvor-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.kalvor-ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$prefix/.kalvor-ready"
    fi
  ) 9>"$prefix.lock"
fi
# Debian's wine starts the 32-bit loader, which runs a win64 prefix's system programs (cscript, regsvr32)
# from SysWOW64; the 64-bit loader runs those from System32, and 32-bit programs still run under it.
loader=wine
[ "$arch" = win64 ] && loader=/usr/lib/wine/wine64
exec "$loader" "$@"
