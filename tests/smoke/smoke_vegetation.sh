#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The vegetation design screen: F10 builds a tree and shows it lit and turning before the eye,
# with the "MAIN" window, its level boxes and the statistics; a missing leaf piece ends the run.
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
cat > "$work/veg.txt" <<'SCRIPT'
2 pointer 1200 1000
30 key DIK_F10 down
31 key DIK_F10 up
90 key DIK_PERIOD down
91 key DIK_PERIOD up
SCRIPT
(cd "$work/game" && DEEPFIELD_FRAMES=120 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/veg.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "vegetation screen run exited $rc"
cd "$work/game"
grep -q "^Allocating Memory : vewn_main_win -> " diag_fl.txt || fail "no allocation of vewn_main_win"
grep -qE '^90 windows [0-9]+ 0 20 20 360 530 [0-9]+ 0 0 "MAIN"$' dump.txt ||
    fail "no MAIN window at (20, 20), 360 x 530 on frame 90: $(grep '^90 windows' dump.txt | head -3)"
for text in "Adding Polygon Overflow" "Unrecognised Leaf Type" "Unrecognised Cylinder Type : " \
    "Unable to find Free Poly Def" "Failed to"; do
    grep -qF "$text" error_fl.txt && fail "error_fl.txt holds \"$text\": $(grep -m2 -F "$text" error_fl.txt)"
done
snap=snaps/screen0.bmp
if snap_ok "$snap"; then
    # The tree stands in the middle of the screen, right of the window.
    [ "$(count_lit "$snap" 500 100 1100 1000 25)" -gt 20 ] || fail "$snap shows no tree right of the window"
    lit_in "$snap" 40 40 300 60 || fail "$snap: no TREE TYPE row"
    lit_in "$snap" 40 160 300 200 || fail "$snap: no statistics text"
else
    fail "the vegetation run wrote no $snap"
fi
cd - > /dev/null

# Without a leaf piece the start-up stops with the reader's entry.
fresh_copy noleaf
rm -f "$work/noleaf/objects/leaf4_mr.txt"
(cd "$work/noleaf" && DEEPFIELD_FRAMES=5 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "a run without objects/leaf4_mr.txt exited 0"
grep -q "Unable to open File objects/leaf4_mr.txt" "$work/noleaf/error_fl.txt" ||
    fail "error_fl.txt: no entry for the missing objects/leaf4_mr.txt"

smoke_finish
