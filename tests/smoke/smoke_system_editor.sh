#!/usr/bin/env bash
# The system editor of the real program on the small fixture catalogue and a start system of three
# planets and one moon: F8 with its four windows, a ring given to the gas giant and SAVE, a planet
# added and saved, and the saved file read back and saved again unchanged. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
here=$(cd "$(dirname "$0")" && pwd)
system="$here/fixtures/hip_3821.txt"

run() { # folder, system file, input script (its last frame gives the run's length)
    fresh_copy "$1"
    cp "$2" "$work/$1/galaxy/systems/hip_3821.txt"
    run_game "$1" DEEPFIELD_INPUT="$3" DEEPFIELD_DUMP=dump.txt DEEPFIELD_FRAMES=$(($(tail -1 "$3" | cut -d' ' -f1) + 4))
    [ $rc -eq 0 ] || fail "run $1 exited $rc"
}

blocks() { grep -c '^START_PLANET$' "$1"; }
# F8, then a click (pointer, press, release) at each "X Y" given from frame 20 on, ten frames apart,
# and a snapshot ten frames after the last.
script() {
    local out=$1 frame=20
    shift
    printf '10 key DIK_F8 down\n11 key DIK_F8 up\n' > "$out"
    while [ $# -gt 0 ]; do
        printf '%d pointer %s\n%d mouse 0 0 1\n%d mouse 0 0 0\n' $frame "$1" $((frame + 1)) $((frame + 2)) >> "$out"
        frame=$((frame + 10))
        shift
    done
    printf '%d key DIK_PERIOD down\n%d key DIK_PERIOD up\n' $frame $((frame + 1)) >> "$out"
}
SAVE="102 240"
GAS_GIANT="235 169"   # the second body of the row
RING="372 260"
ADD_RING="140 303"
APPLY_RING="216 304"
ADD_PLANET="282 260"
ADD_PLANET_PAGE="284 330"

# 1. F8, the gas giant picked, its "Ring" page, "Add Ring ", "APPLY SETTINGS" and SAVE: the four
# windows in their places, and the system written with the ring in its default colours.
script "$work/save.txt" "$GAS_GIANT" "$RING" "$ADD_RING" "$APPLY_RING" "$SAVE"
run save "$system" "$work/save.txt"
cd "$work/save"
saved=galaxy/systems/hip_3821.txt
[ "$(blocks $saved)" = 4 ] || fail "SAVE wrote $(blocks $saved) START_PLANET blocks, not 4"
grep -q '^RING                    1400000         2100000$' $saved || fail "no ring of 2 and 3 radii: $(grep RING $saved)"
grep -q '^RING_COLOUR             0x00da5d26      0x00d9d9d9      0x0073593e$' $saved ||
    fail "the ring lacks its default colours: $(grep RING_COLOUR $saved)"
snap=snaps/screen0.bmp
if snap_ok $snap; then
    lit_in $snap 118 368 150 378 || fail "no primary colour swatch on the Ring page"
else
    fail "no snapshot of the Ring page"
fi
grep -q '^15 windows [0-9]* 0 30 30 760 500 [0-9]* 0 0 "SELECTED SYSTEM"$' dump.txt ||
    fail "no SELECTED SYSTEM of 760 x 500 at (30, 30) after F8: $(grep '^15 windows' dump.txt)"
grep -q '^15 windows [0-9]* 0 20 30 360 340 [0-9]* 1 0 "OPTIONS"$' dump.txt || fail "no hidden OPTIONS of 360 x 340"
grep -q '^15 windows [0-9]* 0 10 10 380 110 [0-9]* 1 0 "ERROR STATEMENT"$' dump.txt || fail "no hidden ERROR STATEMENT"
grep -q '^15 windows [0-9]* 1 ' dump.txt || fail "no menubar after F8"
[ "$(grep -c '^15 windows' dump.txt)" = 4 ] || fail "F8 drew other windows than the editor's four"
cd - > /dev/null

# 2. "Add Planet", "ADD PLANET" and SAVE: a fifth block, the new grey rock first.
script "$work/add.txt" "$ADD_PLANET" "$ADD_PLANET_PAGE" "$SAVE"
run add "$system" "$work/add.txt"
cd "$work/add"
[ "$(blocks $saved)" = 5 ] || fail "after adding a planet SAVE wrote $(blocks $saved) blocks, not 5"
first=$(awk '/^START_PLANET$/ {n++} n == 1' $saved)
grep -q '^PLANET_TYPE             5$' <<< "$first" || fail "the first planet is not a grey rock: $first"
radius=$(awk '$1 == "PLANET_RADIUS" {print $2}' <<< "$first")
[ "${radius:-0}" -ge 14000 ] && [ "${radius:-0}" -le 17999 ] || fail "the new planet's radius is $radius"
grep -q PLANET_NAME <<< "$first" && fail "the new planet has a name: $first"
snap=snaps/screen0.bmp
if snap_ok $snap; then
    lit_in $snap 60 228 140 250 || fail "no SAVE button in the snapshot"
    lit_in $snap 50 285 450 300 || fail "no description in the lower pane"
    lit_in $snap 540 300 720 470 || fail "no sun in the body view"
else
    fail "no editor snapshot"
fi
cp $saved "$work/added.txt"
cd - > /dev/null

# 3. The saved file is read back without complaint, and saved again byte for byte.
script "$work/again.txt" "$SAVE"
run again "$work/added.txt" "$work/again.txt"
cd "$work/again"
grep -qE 'System Verification Failed|Failed to Load System' ./*_fl.txt &&
    fail "the saved system was refused: $(grep -hE 'System Verification|Failed to Load' ./*_fl.txt)"
cmp -s $saved "$work/added.txt" || fail "a second SAVE changed the file: $(diff "$work/added.txt" $saved | head -20)"
cd - > /dev/null

smoke_finish
