#!/usr/bin/env bash
# Starts the real program headless on a copy of the runtime folder whose template sets are damaged,
# and checks that each damage is logged and refused or corrected while the run still ends well.
set -u
game_dir=$1
work=$(mktemp -d /tmp/deepfield_sets_XXXXXX)
xvfb=$(cd "$(dirname "$0")/../../tests" && pwd)/xvfb.sh
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
has() { grep -qaF -- "$2" "$1" || fail "$1 lacks: $2"; }

cp -r "$game_dir" "$work/game"
cd "$work/game/textures/planets"
rm sun_templates/temp_yellow_star.tmp
cp atmos_templates/temp_atmos_thin.tmp life_templates/temp_zz_perlin.tmp
gas=gas_giant_templates
src=$gas/temp_gas_amber.tmp
head -c 100 $src > $gas/temp_zz_short.tmp
# little-endian u32 and f32 patches at the stored offsets of layer 0 (file offset 36)
patch() { cp $src "$2"; printf "$3" | dd of="$2" bs=1 seek=$1 conv=notrunc status=none; }
patch $((36 + 84)) $gas/temp_zz_bands.tmp '\xe8\x03\x00\x00'           # band count 1000
patch $((36 + 508 + 16)) $gas/temp_zz_far.tmp '\x00\x00\xf0\x40'       # band position 7.5
patch 36 $gas/temp_zz_nowidth.tmp '\x00\x00\x00\x00'                   # stored width 0
patch 36 $gas/temp_zz_wide.tmp '\x00\x10\x00\x00'                      # stored width 4096
cd "$work/game"

DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 \
    bash "$xvfb" ./deepfield
rc=$?
[ $rc -eq 0 ] || fail "run exited $rc"
has diag_fl.txt "Allocating Memory : Temp Texture -> 4194304 400000"
for set in gas_planet life_planet desert_planet rock_planet planet_atmos nebula sun; do
    has diag_fl.txt "Allocating Memory : tx_${set}_temp -> "
done
has diag_fl.txt "Allocating Memory : tx_gas_planet_temp -> 593600 90ec0"
has error_fl.txt "Failed to Load all Sun Textures ( 6 out of 7)"
has error_fl.txt "Illegal template file temp_zz_perlin.tmp in textures/planets/life_templates"
has error_fl.txt "textures/planets/gas_giant_templates/temp_zz_short.tmp"
has error_fl.txt "Invalid band count 1000 in layer 0 of textures/planets/gas_giant_templates/temp_zz_bands.tmp"
has error_fl.txt "Invalid map size 4096 x 512 in layer 0 of textures/planets/gas_giant_templates/temp_zz_wide.tmp"
grep -qaF "Too many template files" error_fl.txt && fail "a set reported too many files"
[ $failures -eq 0 ] || { echo "runtime sets: $failures check(s) failed"; exit 1; }
echo "runtime sets: all checks passed"
