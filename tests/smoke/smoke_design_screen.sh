#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 12. The ship design screen: F6 opens it over flight with "MAIN OPTIONS" and the menubar, V shows
# the view window, F6 again returns to flight; the design is drawn with its yellow radius.
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
cat > "$work/design.txt" <<'SCRIPT'
2 pointer 1200 1000
40 key DIK_F6 down
41 key DIK_F6 up
90 key DIK_PERIOD down
91 key DIK_PERIOD up
100 key DIK_V down
101 key DIK_V up
120 key DIK_PERIOD down
121 key DIK_PERIOD up
150 key DIK_F6 down
151 key DIK_F6 up
SCRIPT
(cd "$work/game" && DEEPFIELD_FRAMES=200 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/design.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "design screen run exited $rc"
cd "$work/game"
grep -qx '90 windows 0 0 20 40 470 470 1 0 0 "MAIN OPTIONS"' dump.txt || fail "no MAIN OPTIONS at (20, 40) at frame 90"
grep -qE '^90 windows [0-9]+ 1 .* 0 0 ""$' dump.txt || fail "no menubar at frame 90"
grep -qE '^90 windows [0-9]+ 0 20 30 430 280 [0-9]+ 0 0 "VIEW"$' dump.txt && fail "the view window shows at frame 90"
grep -qE '^120 windows [0-9]+ 0 20 30 430 280 [0-9]+ 0 0 "VIEW"$' dump.txt || fail "no view window at frame 120"
[ "$(grep -c '^120 windows ' dump.txt)" = 23 ] || fail "frame 120 does not list the 23 windows"
# Back in flight only the cockpit windows are drawn.
awk '$2 == "windows" && $1 > 151 && $0 !~ /"(Remote View|TARGET|RADAR|INSTRUMENTS|COMMAND CONSOLE|ERROR STATEMENT|SALVAGE STATEMENT|LONG RANGE SCANNERS|MESSAGES|CONTRACTS)"$/ {found = 1}
     END {exit !found}' dump.txt && fail "design windows listed after frame 151: $(awk '$2 == "windows" && $1 > 151' dump.txt | sort -u -k3 | head -3)"
for n in 0 1; do
    snap=snaps/screen$n.bmp
    if snap_ok "$snap"; then
        [ "$(bmp_yellow_in "$snap" 10 30 200 42)" -gt 0 ] || fail "$snap has no yellow radius text"
        # The design turns in the middle of the screen, right of the windows.
        [ "$(od -An -v -tx1 -j $((54 + 511 * 3840 + 600 * 3)) -N 1200 "$snap" | tr -d ' \n' | tr -d 0 | wc -c)" -gt 0 ] ||
            fail "$snap shows no design across the middle of the screen"
    else
        fail "the design screen run wrote no $snap"
    fi
done
grep -qF "Failed to" error_fl.txt && fail "error_fl.txt has a \"Failed to\" entry in the design screen run"
labels=(main ship view body body2 body3 body4 neck cabin tail1 tail2 fr_uleg fr_lleg bk_uleg bk_lleg bridge
    top_wing bot_wing rot1_wing rot2_wing fin_wing fin menubar)
window_lines=()
for l in "${labels[@]}"; do window_lines+=("\nAllocating Memory : sdshwn_${l}_win -> "); done
in_order diag_fl.txt "${window_lines[@]}"
cd - > /dev/null

smoke_finish
