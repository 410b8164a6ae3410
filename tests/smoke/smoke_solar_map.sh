#!/usr/bin/env bash
# The solar map and the texture designer of the real program, on the small fixture catalogue: F1
# with the planet window, F1 again back to flight, F11 with "TEMPLATE FILES"; a snapshot of each,
# the windows each frame lists, and every window allocated under its label. Then N hides the
# designer's windows: the sphere wears the output texture, blank until something generates it, so
# only its highlight shows; F and a click on GENERATE fill it. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

bmp_white_in() { # file x0 y0 x1 y1: pixels of (255, 255, 255) in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" ff ff ff
}

fresh_copy run
mkdir -p "$work/run/snaps"
cat > "$work/maps.txt" <<'SCRIPT'
5 pointer 1200 1000
40 key DIK_F1 down
41 key DIK_F1 up
70 key DIK_PERIOD down
71 key DIK_PERIOD up
90 key DIK_F1 down
91 key DIK_F1 up
110 key DIK_F11 down
111 key DIK_F11 up
150 key DIK_PERIOD down
151 key DIK_PERIOD up
155 key DIK_N down
156 key DIK_N up
160 key DIK_PERIOD down
161 key DIK_PERIOD up
165 key DIK_F down
166 key DIK_F up
170 pointer 530 206
171 mouse 0 0 1
172 mouse 0 0 0
173 pointer 1200 1000
175 key DIK_N down
176 key DIK_N up
180 key DIK_PERIOD down
181 key DIK_PERIOD up
SCRIPT
run_game run DEEPFIELD_INPUT="$work/maps.txt" DEEPFIELD_DUMP=dump.txt DEEPFIELD_FRAMES=200
[ $rc -eq 0 ] || fail "the run exited $rc"
cd "$work/run" || exit 1

grep -q '^70 windows [0-9]* 0 30 30 700 420 [0-9]* 0 0 "SELECTED PLANETARY BODY"$' dump.txt ||
    fail "no shown SELECTED PLANETARY BODY window on frame 70"
grep -q '^70 windows [0-9]* 1 0 0 ' dump.txt || fail "no menubar on the map on frame 70"
# Back in flight only the cockpit windows are drawn.
awk '$1 == 100 && $2 == "windows" && $0 !~ /"(Remote View|TARGET|RADAR|INSTRUMENTS|COMMAND CONSOLE|ERROR STATEMENT|SALVAGE STATEMENT|LONG RANGE SCANNERS|MESSAGES|CONTRACTS)"$/ {found = 1}
     END {exit !found}' dump.txt && fail "F1 again did not leave the map"
grep -q '^150 windows [0-9]* 0 160 160 855 610 [0-9]* 0 0 "TEMPLATE FILES"$' dump.txt ||
    fail "no shown TEMPLATE FILES window on frame 150"
[ "$(grep -c '^150 windows ' dump.txt)" = 8 ] || fail "the designer does not list its eight windows"
grep -q 'Failed to' error_fl.txt && fail "error_fl.txt: $(grep -m3 'Failed to' error_fl.txt)"
for label in slmpwn_planet_win slmpwn_ship_win slmpwn_option_win slmpwn_error_win slmpwn_msg_win \
    slmpwn_mission_win slmpwn_menubar_win txwn_text1_win txwn_text2_win txwn_text3_win txwn_text4_win \
    txwn_blend_win txwn_main_win txwn_option_win txwn_menubar; do
    grep -q "^Allocating Memory : $label -> " diag_fl.txt || fail "no allocation of $label"
done
if snap_ok snaps/screen0.bmp; then
    lit_in snaps/screen0.bmp 60 60 300 80 || fail "no star text in the planet window"
    lit_in snaps/screen0.bmp 560 560 720 720 || fail "no orbit or body about the map's centre"
    # The sun turning in the planet window shows its texture, not a flat white disc.
    [ "$(count_lit snaps/screen0.bmp 520 260 610 340 5 40)" -gt 200 ] || fail "no sun in the planet window"
    [ "$(bmp_white_in snaps/screen0.bmp 520 260 610 340)" -lt 100 ] || fail "the planet window's sun is a flat white disc"
else
    fail "no map snapshot"
fi
if snap_ok snaps/screen1.bmp; then
    lit_in snaps/screen1.bmp 200 200 260 215 || fail "no NAME row in the template window"
else
    fail "no designer snapshot"
fi
# The sphere spans half the screen's height about its middle: dark but for its highlight before
# GENERATE, the generated texture over it afterwards.
if [ -s snaps/screen2.bmp ] && [ -s snaps/screen3.bmp ]; then
    blank=$(count_lit snaps/screen2.bmp 390 270 890 770 5 40)
    made=$(count_lit snaps/screen3.bmp 390 270 890 770 5 40)
    [ "$blank" -lt 600 ] || fail "the sphere before GENERATE is not blank ($blank lit samples)"
    [ "$made" -gt 1000 ] || fail "the sphere after GENERATE shows no texture ($made lit samples)"
else
    fail "no designer snapshots without its windows"
fi

smoke_finish
