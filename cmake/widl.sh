#!/bin/sh
# Runs widl (the first argument) with the rest, then takes the time of the run out of the type library,
# so that the same sources give the same DLL. widl writes it twice: as text ("Created by WIDL version N
# at <date>", given a fixed date of the same length) and as the 32-bit time of a custom data item (an
# unsigned 4-byte variant, magic "WW", type 0x13, set to 0).
set -e
widl=$1
shift
started=$(date +%s)
"$widl" "$@"
ended=$(date +%s)
tlb="" previous=""
for argument in "$@"; do
  [ "$previous" = "-T" ] && tlb=$argument
  previous=$argument
done
[ -z "$tlb" ] || STARTED=$started ENDED=$ended perl -0777 -pi -e '
  s/(Created by WIDL version [0-9.]+ at )[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}/${1}Thu Jan  1 00:00:00 1970/;
  for my $t ($ENV{STARTED} .. $ENV{ENDED}) { my $v = pack("V", $t); s/WW\x13\x00\Q$v\E/WW\x13\x00\0\0\0\0/g; }
' "$tlb"
