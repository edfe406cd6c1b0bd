#!/usr/bin/env bash
# Builds the help compiler from the Free Pascal sources that Debian ships, with our patches applied:
#   build.sh FPCSRC_CHM_DIR WORK_DIR OUTPUT
# Fails when the sources are missing or a patch no longer applies cleanly.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$1 work=$2 out=$3
if [ ! -f "$src/chmfilewriter.pas" ]; then
  echo "build.sh: no Free Pascal chm sources in $src; run scripts/deps.sh" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/units"
cp "$src"/*.pas "$src"/*.inc "$work/"
for fix in "$here"/*.patch; do
  if ! patch --batch --forward --fuzz=0 --quiet -d "$work" -p1 <"$fix"; then
    echo "build.sh: $(basename "$fix") does not apply to the sources in $src" >&2
    exit 1
  fi
done
fpc -v0 -O2 -Fu"$work" -FU"$work/units" -o"$out" "$here/chmbuild.pas" >"$work/fpc.log" 2>&1 ||
  { cat "$work/fpc.log" >&2; exit 1; }
