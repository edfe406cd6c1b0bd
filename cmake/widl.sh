#!/bin/sh
# Runs widl (the first argument) with the rest, then writes a fixed date where widl wrote the time of its
# run into the type library ("Created by WIDL version N at <date>"), so that the same sources give the
# same DLL. The replacement has the same length, so nothing else in the file moves.
set -e
widl=$1
shift
"$widl" "$@"
tlb="" previous=""
for argument in "$@"; do
  [ "$previous" = "-T" ] && tlb=$argument
  previous=$argument
done
[ -z "$tlb" ] || perl -0777 -pi -e \
  's/(Created by WIDL version [0-9.]+ at )[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}/${1}Thu Jan  1 00:00:00 1970/' \
  "$tlb"
