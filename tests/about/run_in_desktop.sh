#!/usr/bin/env bash
# Runs a Windows program on a private X display inside a Wine virtual desktop of the display's size:
# Wine draws the window frames itself there, and hiding a window waits for no window manager (Xvfb has none).
# Each run opens a desktop of its own name: a program that joins a desktop still open from an earlier run
# creates its windows below that run's X window, on a display that is not its own, and Xlib ends it with
# BadWindow (exit code 1). The earlier run's desktop goes by itself once its display is gone.
#   run_in_desktop.sh WINE_SH ARCH PREFIX PROGRAM [ARGS...]
set -euo pipefail
wine_sh=$1 arch=$2 prefix=$3 program=$4
shift 4
reg=$(mktemp --suffix=.reg)
displayed=$(mktemp)
xvfb=
trap 'rm -f "$reg" "$displayed"; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true' EXIT
desktop=kalvor-$(date +%s%N)-$$
# Only this run's desktop size is kept.
cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$(basename "$program")\\Explorer]
"Desktop"="$desktop"

[-HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"$desktop"="800x600"
REG
"$wine_sh" "$arch" "$prefix" regedit /S "Z:${reg//\//\\}"
# Xvfb takes a free display number itself and writes it once it accepts clients, so that runs started
# at the same moment never share a display (xvfb-run -a can hand two of them the same one).
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$displayed" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$displayed" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$displayed")
[ -n "$display" ] || { echo "run_in_desktop.sh: Xvfb gave no display" >&2; exit 1; }
status=0
DISPLAY=":$display" "$wine_sh" "$arch" "$prefix" "$program" "$@" || status=$?
exit $status
