#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The help overlay: H opens HELP with its menu only (first snapshot), a click on CONTROLS lists the
# five topics and shows "help/general/screen_controls.txt" on the right-hand side from y 20 (second
# snapshot), and H again closes it.
white_in() { # file x0 y0 x1 y1: pixels of (255, 255, 255) in the box of a 1280 x 1024 snapshot
    local y n=0
    for y in $(seq "$3" "$5"); do
        n=$((n + $(od -An -v -tx1 -w3 -j $((54 + (1023 - y) * 3840 + $2 * 3)) -N $((($4 - $2 + 1) * 3)) "$1" |
            grep -c 'ff ff ff')))
    done
    echo $n
}
fresh_copy
cat > "$work/help.txt" <<'SCRIPT'
0 mouse 640 512 0
10 key DIK_H down
11 key DIK_H up
18 key DIK_PERIOD down
19 key DIK_PERIOD up
22 pointer 175 188
23 mouse 0 0 1
24 mouse 0 0 0
30 key DIK_PERIOD down
31 key DIK_PERIOD up
36 key DIK_H down
37 key DIK_H up
SCRIPT
run_game game DEEPFIELD_FRAMES=42 DEEPFIELD_INPUT="$work/help.txt" DEEPFIELD_DUMP=dump.txt
[ $rc -eq 0 ] || fail "help run exited $rc"
cd "$work/game"
help_line='^%d windows [0-9]+ 0 100 150 770 500 [0-9]+ 0 0 "HELP"$'
for f in 12 18 30 35; do
    grep -qE "$(printf "$help_line" $f)" dump.txt || fail "HELP not drawn at (100, 150) on frame $f"
done
for f in 9 40; do
    grep -qE "^$f windows .*\"HELP\"$" dump.txt && fail "HELP drawn on frame $f"
done
grep -aE "Unable to open File help/|Failed to" error_fl.txt && fail "the help run logged a failure"
# The text pane: window (100, 150), pane at (320, 20), 400 wide, drawn from (420, 170) on.
menu_only=$(white_in snaps/screen0.bmp 424 174 800 300)
topic=$(white_in snaps/screen1.bmp 424 174 800 300)
[ "${menu_only:-0}" -lt 20 ] || fail "text beside the menu before CONTROLS ($menu_only white pixels)"
[ "${topic:-0}" -gt 500 ] || fail "no topic text in the text pane ($topic white pixels)"
# The topic list beside the menu: its titles in pane 1 at (250, 170).
[ "$(white_in snaps/screen1.bmp 262 190 400 290)" -gt 100 ] || fail "no topic titles in the list"
cd - > /dev/null

smoke_finish
