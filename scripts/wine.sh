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
# Under ctest (KALVOR_KEEP_WINESERVER=1) the prefix keeps one wineserver for the whole run, which the run
# stops at its end: a program that starts while an idle server is shutting down fails with "recvmsg:
# Connection reset by peer". The server, and the prefix's services that live as long as it does, start
# under the lock before the program, from a program of their own without the caller's output: a test
# runner waits for its pipes to close, and would wait for them for as long as they live. The lock's
# descriptor is closed for them too. wineserver -p answers 2 when one is running.
if [ -n "${KALVOR_KEEP_WINESERVER:-}" ]; then
  (
    flock 9
    status=0
    wineserver -p </dev/null >/dev/null 2>&1 9>&- || status=$?
    if [ $status -eq 0 ]; then
      wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    elif [ $status -ne 2 ]; then
      echo "wine.sh: wineserver -p failed ($status)" >&2
      exit 1
    fi
  ) 9>"$prefix.lock"
fi
# Debian's wine starts the 32-bit loader, which runs a win64 prefix's system programs (cscript, regsvr32)
# from SysWOW64; the 64-bit loader runs those from System32, and 32-bit programs still run under it.
loader=wine
[ "$arch" = win64 ] && loader=/usr/lib/wine/wine64
exec "$loader" "$@"
