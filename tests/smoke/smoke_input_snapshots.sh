#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 4. Input: no joystick, the device list in the logs; a script pressing the snapshot keys.
fresh_copy
cat > "$work/input.txt" <<'SCRIPT'
# the snapshot keys, then the comma held for twenty frames
10 key DIK_COMMA down
11 key DIK_COMMA up
20 key DIK_PERIOD down
21 key 0x34 up
30 mouse 15 -15 0
SCRIPT
(cd "$work/game" && DEEPFIELD_INPUT="$work/input.txt" DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "scripted run exited $rc"
cd "$work/game"
contains diag_fl.txt '\nDIRECT INPUT FORCE FEEDBACK DEVICES'
contains diag_fl.txt '\n\nNumber of Devices : 0 0'
contains error_fl.txt 'No Joysticks founds'
grep -q "Input script line" error_fl.txt && fail "a good script line was refused"
# The comma's snapshot and the full stop's: two pictures of the whole 1280 x 1024 screen.
for n in 0 1; do
    [ "$(stat -c %s snaps/screen$n.bmp 2>/dev/null)" = $((1280 * 1024 * 3 + 54)) ] ||
        fail "snaps/screen$n.bmp is missing or not a 1280 x 1024 picture"
done
[ -e snaps/screen2.bmp ] && fail "more than two snapshots were written"
cd - > /dev/null
# The full stop's picture shows the player's blue hull at the middle of the screen.
[ "$(bmp_blue_in "$work/game/snaps/screen1.bmp" 540 440 740 560)" -gt 300 ] ||
    fail "the full stop's snapshot does not show the player's ship"

smoke_finish
