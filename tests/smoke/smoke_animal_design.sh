#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 40. The animal designer: the start-up lists the animal skins, reads every part piece and
# animation file and builds the screen's two windows; F9 shows the design animal playing over a cleared screen with its yellow radius.
fresh_copy
cat > "$work/animal.txt" <<'SCRIPT'
30 key DIK_F9 down
31 key DIK_F9 up
120 key DIK_PERIOD down
121 key DIK_PERIOD up
SCRIPT
(cd "$work/game" && DEEPFIELD_FRAMES=150 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/animal.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "animal design run exited $rc"
cd "$work/game"
in_order diag_fl.txt "\n\nANIMAL TEXTURES\ntextures/animals/animal1.bmp\ntextures/animals/animal2.bmp" \
    "\ntextures/animals/animal3.bmp\ntextures/animals/animal4.bmp\ntextures/animals/animal5.bmp" \
    "\ntextures/animals/animal6.bmp\n\n"
in_order diag_fl.txt "Allocating Memory : sdanwn_main_win" "Allocating Memory : sdanwn_anim_win"
grep -qE '^120 windows [0-9]+ 0 20 20 510 280 [0-9]+ 0 0 "MAIN WINDOW"$' dump.txt ||
    fail "no MAIN WINDOW at (20, 20), 510 x 280 at frame 120"
grep -qE '^120 windows [0-9]+ 0 .* 0 1 "ANIMATION"$' dump.txt || fail "no iconised ANIMATION window at frame 120"
for bad in "Unable to open File animations/" "Unrecognised Cylinder Type" "Unrecognised Animation" \
    "Failed to" "Unable to build"; do
    grep -qF "$bad" error_fl.txt && fail "error_fl.txt has \"$bad\""
done
snap=snaps/screen0.bmp
if snap_ok "$snap"; then
    [ "$(bmp_yellow_in "$snap" 10 20 200 34)" -gt 0 ] || fail "$snap has no yellow radius text"
    # The X Rotation Angle and Animal Type sliders are centred in MAIN WINDOW's pane: their tracks
    # (the button colour's middle line) end at x 452, short of the pane's right edge, not cut by it.
    [ "$(box_count "$snap" 272 60 452 125 20 00 80)" -gt 0 ] || fail "$snap shows no slider tracks"
    [ "$(box_count "$snap" 454 60 478 125 20 00 80)" -eq 0 ] ||
        fail "$snap has slider tracks running into MAIN WINDOW's right edge"
    # The animal stands in the middle of the cleared screen.
    [ "$(od -An -v -tx1 -j $((54 + 511 * 3840 + 400 * 3)) -N 1440 "$snap" | tr -d ' \n' | tr -d 0 | wc -c)" -gt 0 ] ||
        fail "$snap shows no animal across the middle of the screen"
else
    fail "the animal design run wrote no $snap"
fi
cd - > /dev/null

# Without the winged animals' running wings the run goes on, and says which file it missed.
fresh_copy nowing
rm "$work/nowing/animations/sdan_wing_run1.anim"
(cd "$work/nowing" && DEEPFIELD_FRAMES=60 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/animal.txt" xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without sdan_wing_run1.anim exited $rc"
grep -qF "Unable to open File animations/sdan_wing_run1.anim" "$work/nowing/error_fl.txt" ||
    fail "no entry for the missing animations/sdan_wing_run1.anim"

smoke_finish
