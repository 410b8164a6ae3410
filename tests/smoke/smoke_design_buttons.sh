#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 12b. The design screen's buttons through the pointer: GENERATE, a typed name saved, LOAD of a name
# with no file (kept and logged), and a library design loaded by its typed name. The letters typed
# into the name are not taken as window keys. The last frame's trace shows the screen drawing.
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
{
    click() { echo "$1 pointer $2 $3"; echo "$(($1 + 1)) mouse 0 0 1"; echo "$(($1 + 2)) mouse 0 0 0"; }
    type_keys() { local f=$1 k; shift; for k in "$@"; do echo "$f key DIK_$k down"; echo "$((f + 1)) key DIK_$k up"; f=$((f + 2)); done; }
    echo "2 pointer 1200 1000"
    echo "5 key DIK_F6 down"
    echo "6 key DIK_F6 up"
    click 10 180 370     # GENERATE
    click 15 130 72      # the name field
    type_keys 20 S M O K E V
    click 34 270 370     # SAVE
    click 40 180 370     # GENERATE: a nameless design
    click 45 130 72
    type_keys 50 N O S U C H
    click 64 350 370     # LOAD
    click 70 180 370
    click 75 130 72
    echo "80 key DIK_LSHIFT down"
    type_keys 81 R
    echo "83 key DIK_LSHIFT up"
    type_keys 84 E D U R E
    click 96 350 370     # LOAD
    echo "105 key DIK_PERIOD down"
    echo "106 key DIK_PERIOD up"
} > "$work/design_buttons.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=110 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/design_buttons.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "design screen button run exited $rc"
cd "$work/game"
[ "$(stat -c %s ship_temps/sdsh_smokev.temp 2>/dev/null)" = 41520 ] ||
    fail "SAVE did not write ship_temps/sdsh_smokev.temp of 41520 bytes"
contains error_fl.txt 'Unable to open File ship_temps/sdsh_nosuch.temp'
grep -qE "invalid name|sdsh_smokev|sdsh_Redure" error_fl.txt && fail "the design screen refused a name or missed a file"
for title in VIEW "SHIP DETAILS"; do
    grep -qE "^105 windows [0-9]+ 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [0-9]+ 0 [0-9]+ \"$title\"\$" dump.txt &&
        fail "typing a name showed the $title window"
done
grep -qE '^105 windows [0-9]+ 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [0-9]+ 0 0 "MAIN OPTIONS"$' dump.txt ||
    fail "typing a name hid the MAIN OPTIONS window"
in_order trace_fl.txt 'Drawing Ship' 'Start Drawing Options'
cd - > /dev/null

smoke_finish
