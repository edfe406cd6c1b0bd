#!/usr/bin/env bash
# Runs a Windows program on a private X display inside a Wine virtual desktop of the display's size:
# Wine draws the window frames itself there, and hiding a window waits for no window manager (Xvfb has none).
#   run_in_desktop.sh WINE_SH ARCH PREFIX PROGRAM [ARGS...]
set -euo pipefail
wine_sh=$1 arch=$2 prefix=$3 program=$4
shift 4
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$(basename "$program")\\Explorer]
"Desktop"="kalvor-about"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"kalvor-about"="800x600"
REG
"$wine_sh" "$arch" "$prefix" regedit /S "Z:${reg//\//\\}"
xvfb-run -a -s "-screen 0 800x600x24" "$wine_sh" "$arch" "$prefix" "$program" "$@"
