#!/usr/bin/env bash
# Drives automation clients in a private Wine prefix:
#   client.sh ARCH PREFIX register DLL        registers the DLL with regsvr32
#   client.sh ARCH PREFIX script FILE [ARGS]  runs a VBScript or JScript file with cscript
#   client.sh ARCH PREFIX exe FILE [ARGS]     runs a Windows program
# Paths are Linux paths; Windows programs read a leading "/" as a switch, so they get Z: paths.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
arch=$1 prefix=$(realpath -m "$2") action=$3 file=$4
shift 4

# Date literals, string dates and the first day of the week must read the same on every machine:
# Wine takes the C locale as en-US. Times are shown in UTC.
export LC_ALL=C.UTF-8 TZ=UTC

windows_path() {
  local full
  full=$(realpath "$1")
  printf 'Z:%s' "${full//\//\\}"
}

case $action in
  register) exec "$here/wine.sh" "$arch" "$prefix" regsvr32 /s "$(windows_path "$file")" ;;
  script)
    # A test that matches output on a verdict line ignores the exit status, so report it in the output.
    status=0
    "$here/wine.sh" "$arch" "$prefix" cscript //nologo "$(windows_path "$file")" "$@" || status=$?
    [ $status -eq 0 ] || echo "FAIL: $(basename "$file") exited with status $status"
    exit $status ;;
  exe) exec "$here/wine.sh" "$arch" "$prefix" "$file" "$@" ;;
  *) echo "client.sh: unknown action $action" >&2; exit 2 ;;
esac
