#!/usr/bin/env bash
# The bitmap set repeats byte for byte, holds every file, and every file passes the game's reader.
set -eu
gen=$1
check=$2
work=$(mktemp -d /tmp/deepfield_bitmaps_XXXXXX)
trap 'rm -rf "$work"' EXIT
"$gen" "$work/a"
"$gen" "$work/b"
diff -r "$work/a" "$work/b"
count=$(find "$work/a" -name '*.bmp' | wc -l)
[ "$count" -eq 81 ] || { echo "expected 81 bitmaps, found $count"; exit 1; }
cd "$work/a"
"$check"
