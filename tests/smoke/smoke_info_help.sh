#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The help overlay: H opens HELP with its menu only (first snapshot), a click on CONTROLS lists the
# five topics and shows "help/general/screen_controls.txt" on the right-hand side from y 20 (second
# snapshot), a click on "Main Screen Ctrl" shows its text there too, with no view (third snapshot:
# no topic has a picture), a click on STAR TYPES shows a turning sun (fourth snapshot), and H
# again closes it. F1 then shows the system's own sun, green, in the map and its window: the help's
# violet sun has not taken its place (fifth snapshot).
white_in() { # file x0 y0 x1 y1: pixels of (255, 255, 255) in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" ff ff ff
}
hue_in() { # file x0 y0 x1 y1 green|violet: pixels of the box whose green stands out, or falls short
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" -v hue="$6" '{ x = (NR - 1) % 1280 } x < x0 || x > x1 { next }
            hue == "green" && $2 > $1 + 30 && $2 > $3 + 30 { n++ }
            hue == "violet" && $1 > $2 + 60 && $3 > $2 + 15 { n++ } END { print n + 0 }'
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
32 pointer 300 207
33 mouse 0 0 1
35 mouse 0 0 0
37 key DIK_PERIOD down
38 key DIK_PERIOD up
42 pointer 175 268
43 mouse 0 0 1
44 mouse 0 0 0
46 key DIK_PERIOD down
47 key DIK_PERIOD up
50 key DIK_H down
51 key DIK_H up
60 key DIK_F1 down
61 key DIK_F1 up
80 key DIK_PERIOD down
81 key DIK_PERIOD up
SCRIPT
run_game game DEEPFIELD_FRAMES=84 DEEPFIELD_INPUT="$work/help.txt" DEEPFIELD_DUMP=dump.txt
[ $rc -eq 0 ] || fail "help run exited $rc"
cd "$work/game"
help_line='^%d windows [0-9]+ 0 100 150 770 500 [0-9]+ 0 0 "HELP"$'
for f in 12 18 30 35 39 45 48; do
    grep -qE "$(printf "$help_line" $f)" dump.txt || fail "HELP not drawn at (100, 150) on frame $f"
done
for f in 9 54; do
    grep -qE "^$f windows .*\"HELP\"$" dump.txt && fail "HELP drawn on frame $f"
done
grep -aE "Unable to open File help/|Failed to" error_fl.txt && fail "the help run logged a failure"
snaps_written snaps/screen0.bmp snaps/screen1.bmp snaps/screen2.bmp snaps/screen3.bmp
# The text pane: window (100, 150), pane at (320, 20), 400 wide, drawn from (420, 170) on.
menu_only=$(white_in snaps/screen0.bmp 424 174 800 300)
topic=$(white_in snaps/screen1.bmp 424 174 800 300)
[ "${menu_only:-0}" -lt 20 ] || fail "text beside the menu before CONTROLS ($menu_only white pixels)"
[ "${topic:-0}" -gt 500 ] || fail "no topic text in the text pane ($topic white pixels)"
# The topic list beside the menu: its titles in pane 1 at (250, 170).
[ "$(white_in snaps/screen1.bmp 262 190 400 290)" -gt 100 ] || fail "no topic titles in the list"
# No picture: the view pane at (420, 170) stays without the radar's rings (60, 200, 120), and the
# second topic's text fills the right-hand side from y 20 as the first one's did.
rings_in() { # file: pixels of (60, 200, 120) in the view pane
    box_count "$1" 422 172 817 500 78 c8 3c
}
for snap in snaps/screen1.bmp snaps/screen2.bmp; do
    [ "$(rings_in $snap)" = 0 ] || fail "a picture in the view of a topic without one ($snap)"
done
main=$(white_in snaps/screen2.bmp 424 174 800 300)
[ "${main:-0}" -gt 300 ] || fail "no Main Screen Ctrl text from the top of the right-hand side ($main white pixels)"
grep -aq "BMP File" error_fl.txt && fail "a topic picture was looked for"
# STAR TYPES (fourth snapshot): the turning sun shows its texture, not a flat white disc.
[ "$(count_lit snaps/screen3.bmp 560 280 690 390 5 40)" -gt 400 ] || fail "no sun in the STAR TYPES view"
[ "$(white_in snaps/screen3.bmp 560 280 690 390)" -lt 100 ] || fail "the STAR TYPES sun is a flat white disc"
[ "$(hue_in snaps/screen3.bmp 500 200 740 460 violet)" -gt 2000 ] || fail "the STAR TYPES sun of type O is not violet"
# F1 after the help (fifth snapshot): the system's sun large in the planet window and small in the
# map's middle keeps its green.
snap=snaps/screen4.bmp
if [ -s $snap ]; then
    for box in "480 210 650 390" "620 495 660 530"; do
        green=$(hue_in $snap $box green)
        violet=$(hue_in $snap $box violet)
        [ "$green" -gt 200 ] && [ "$violet" -lt 20 ] ||
            fail "the system's sun at ($box) after the help: $green green, $violet violet pixels"
    done
else
    fail "no solar map snapshot after the help"
fi
cd - > /dev/null


# 2. The information screen: F3 at 210 shows the own ship with the ten windows, S opens COMPONENTS
# at 230 (first snapshot at 250), F3 again at 260 goes back to flight; H at 270 opens HELP and a
# click on CONTROLS at 275 shows its first topic (second snapshot at 290).
lit_in() { # file x0 y0 x1 y1: pixels that are not black in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" -00 00 00
}
cat > "$work/info.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
210 key DIK_F3 down
211 key DIK_F3 up
230 key DIK_S down
231 key DIK_S up
245 draw on
250 key DIK_PERIOD down
251 key DIK_PERIOD up
251 draw off
260 key DIK_F3 down
261 key DIK_F3 up
270 key DIK_H down
271 key DIK_H up
274 pointer 175 188
275 mouse 0 0 1
276 mouse 0 0 0
285 draw on
290 key DIK_PERIOD down
291 key DIK_PERIOD up
291 draw off
SCRIPT
fresh_copy info
run_game info DEEPFIELD_FRAMES=300 DEEPFIELD_INPUT="$work/info.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "information run exited $rc"
cd "$work/info"
modes() { awk -v a="$1" -v b="$2" '$2 == "player" && $1 >= a && $1 <= b {print $18}' d.txt | sort -u | tr '\n' ' '; }
[ "$(modes 210 259)" = "3 " ] || fail "screen modes $(modes 210 259)in the frames 210-259"
[ "$(modes 209 209)" != "3 " ] || fail "screen mode 3 before F3"
[ "$(modes 260 260)" != "3 " ] || fail "screen mode 3 after the second F3"
for title in OPTIONS COMPONENTS "MISSILE MAGAZINES" "CARGO MANIFEST" "ERROR STATEMENT" "LONG RANGE SCANNERS" \
             MESSAGES CONTRACTS "OWNER STATISTICS"; do
    [ "$(grep -c "^240 windows .*\"$title\"$" d.txt)" = 1 ] || fail "frame 240 lacks the window $title"
done
[ "$(grep -c '^240 windows ' d.txt)" -ge 10 ] || fail "fewer than ten windows on frame 240"
grep -qE '^229 windows [0-9]+ 0 .* 1 1 "COMPONENTS"$' d.txt || fail "COMPONENTS shown before S"
for f in 230 245 259; do
    grep -qE "^$f windows [0-9]+ 0 50 120 440 450 [0-9]+ 0 0 \"COMPONENTS\"$" d.txt || fail "COMPONENTS not shown on $f"
done
grep -qE '^26[0-9] windows .*"COMPONENTS"$' d.txt && fail "the information windows drawn after the second F3"
for f in 270 280 299; do
    grep -qE "^$f windows .*\"HELP\"$" d.txt || fail "HELP not drawn on frame $f"
done
grep -aE "Failed to|Unable to open File help/" error_fl.txt && fail "the information run logged a failure"
# First snapshot: the own ship in the middle of the screen, the menubar across the top and the
# statistics text in COMPONENTS (window at (50, 120), text pane at (20, 20)).
snaps_written snaps/screen0.bmp snaps/screen1.bmp
[ "$(lit_in snaps/screen0.bmp 540 700 740 900)" -gt 500 ] || fail "no ship in the middle of the view"
[ "$(white_in snaps/screen0.bmp 20 2 400 14)" -gt 50 ] || fail "no menubar titles"
[ "$(white_in snaps/screen0.bmp 72 142 300 200)" -gt 100 ] || fail "no statistics text in COMPONENTS"
[ "$(white_in snaps/screen0.bmp 72 242 200 400)" -gt 100 ] || fail "no component rows in COMPONENTS"
# Second snapshot: the topic titles and the first topic's text.
[ "$(white_in snaps/screen1.bmp 262 190 400 290)" -gt 100 ] || fail "no topic titles after the information screen"
[ "$(white_in snaps/screen1.bmp 424 174 800 300)" -gt 500 ] || fail "no topic text after the information screen"
cd - > /dev/null

# 3. The target information screen: F4 with no target does nothing; F4 with a placed ship targeted
# opens mode 13 and F4 again leaves it. X destroys that ship in flight (the flight keys do not run
# on the information screen), and the screen forced back to mode 13 afterwards falls back to flight
# in the same frame; F4 then does nothing.
target_keys() { # the user settings with the flight keys X and Y switched on (target_keys, offset 268)
    python3 -c "
import struct
d = bytearray(320)
struct.pack_into('<I', d, 0, 2)
d[4:12] = b'none1234'
struct.pack_into('<I', d, 268, 1)
open('$1/user/user.sav', 'wb').write(d)"
}
cat > "$work/target.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
300 key DIK_F4 down
301 key DIK_F4 up
360 key DIK_MINUS down
440 key DIK_MINUS up
450 place 4 2 0 0 800
451 ship target last
460 key DIK_F4 down
461 key DIK_F4 up
470 key DIK_F4 down
471 key DIK_F4 up
480 key DIK_X down
481 key DIK_X up
485 screen 13
490 key DIK_F4 down
491 key DIK_F4 up
SCRIPT
fresh_copy target
target_keys "$work/target"
run_game target DEEPFIELD_FRAMES=500 DEEPFIELD_INPUT="$work/target.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "target information run exited $rc"
cd "$work/target"
modes() { awk -v a="$1" -v b="$2" '$2 == "player" && $1 >= a && $1 <= b {print $18}' d.txt | sort -u | tr '\n' ' '; }
flight=$(modes 450 459)
[ "$flight" = "0 " ] || fail "screen modes $flight before F4"
[ "$(modes 300 310)" = "$flight" ] || fail "F4 without a target changed the screen: $(modes 300 310)"
[ "$(modes 460 469)" = "13 " ] || fail "screen modes $(modes 460 469)after F4 on a targeted ship"
[ "$(modes 470 484)" = "$flight" ] || fail "screen modes $(modes 470 484)after F4 again"
[ "$(modes 485 499)" = "$flight" ] || fail "screen modes $(modes 485 499)with the target destroyed"
grep -q "Placed harness ship" diag_fl.txt || fail "no ship placed"
cd - > /dev/null

smoke_finish
