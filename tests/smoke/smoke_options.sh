#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The options overlay. Escape opens OPTIONS over the flight view and the game stands still until
# Escape closes it; VIDEO changes the display to 16 bits while the game runs (over a planet's
# surface the ground stays drawn) and SAVE writes the mode in use; QUIT ends the run normally with
# its shutdown entry. Every jump writes the diagnostics report and a crash appends it to
# "diag_dump_fl.txt".
reddish_at() { # file x y: the pixel's red stands clearly above its green and blue
    local r g b
    read -r r g b <<< "$(pixel_at "$1" "$2" "$3")"
    [ "$r" -gt $((g + 8)) ] && [ "$r" -gt "$b" ]
}

# 1. Escape at 210 and 250, a snapshot at 230; the same run without the overlay for comparison.
fresh_copy still
cat > "$work/still.txt" <<'SCRIPT'
0 mouse 640 512 0
210 key DIK_ESCAPE down
211 key DIK_ESCAPE up
230 key DIK_PERIOD down
231 key DIK_PERIOD up
250 key DIK_ESCAPE down
251 key DIK_ESCAPE up
SCRIPT
run_game still DEEPFIELD_FRAMES=300 DEEPFIELD_INPUT="$work/still.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "overlay run exited $rc"
fresh_copy plain
echo "0 mouse 640 512 0" > "$work/plain.txt"
run_game plain DEEPFIELD_FRAMES=300 DEEPFIELD_INPUT="$work/plain.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "plain run exited $rc"
cd "$work/still"
for f in 210 229 249; do
    grep -qE "^$f windows [0-9]+ 0 20 20 390 290 [0-9]+ 0 0 \"OPTIONS\"$" d.txt || fail "OPTIONS not at (20, 20) on frame $f"
done
grep -qE '^(209|250) windows .*"OPTIONS"$' d.txt && fail "OPTIONS drawn while the overlay is closed"
moved=$(awk '($2 == "player" || $2 == "ships") && $1 >= 210 && $1 <= 249' d.txt | wc -l)
[ "$moved" -eq 0 ] || fail "$moved movement lines under the overlay"
for f in 209 250; do
    grep -q "^$f player " d.txt || fail "no player line on frame $f"
done
# Before the overlay both runs are the same frame for frame.
diff <(awk '$2 == "player" && $1 < 210' d.txt) <(awk '$2 == "player" && $1 < 210' ../plain/d.txt) > /dev/null ||
    fail "the flight before the overlay differs from the plain run"
# The 13 buttons: left column centred on x 140, right column on x 292, rows 20 apart from y 90.
snaps_written snaps/screen0.bmp
buttons=0
for at in "140 90" "140 110" "140 130" "140 150" "140 170" "140 190" "140 210" "140 250" \
          "292 90" "292 110" "292 130" "292 190" "292 210"; do
    set -- $at
    reddish_at snaps/screen0.bmp $(($1 - 50)) "$2" && buttons=$((buttons + 1))
done
[ "$buttons" -eq 13 ] || fail "$buttons of 13 OPTIONS buttons in the snapshot"
reddish_at snaps/screen0.bmp 292 150 && fail "a button where OPTIONS has none"
cd - > /dev/null

# 2. VIDEO, the 16-bit row, APPLY, then SAVE: the run goes on at 1280 x 1024 x 16.
fresh_copy video
cat > "$work/video.txt" <<'SCRIPT'
0 mouse 640 512 0
10 key DIK_ESCAPE down
11 key DIK_ESCAPE up
20 pointer 140 90
21 mouse 0 0 1
22 mouse 0 0 0
30 pointer 270 329
31 mouse 0 0 1
32 mouse 0 0 0
35 pointer 138 373
36 mouse 0 0 1
37 mouse 0 0 0
40 pointer 138 393
41 mouse 0 0 1
42 mouse 0 0 0
43 pointer 1000 900
50 key DIK_ESCAPE down
51 key DIK_ESCAPE up
60 key DIK_PERIOD down
61 key DIK_PERIOD up
SCRIPT
run_game video DEEPFIELD_FRAMES=80 DEEPFIELD_INPUT="$work/video.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "video run exited $rc"
cd "$work/video"
in_order diag_fl.txt "Primary Surface             1280 x 1024 : 32" "Primary Surface             1280 x 1024 : 16"
grep -q "^79 player " d.txt || fail "the run did not reach its last frame after the mode change"
grep -a "Failed to" error_fl.txt && fail "the mode change logged a failure"
[ "$(stat -c %s user/video.sav 2>/dev/null)" = 64 ] || fail "user/video.sav is not 64 bytes"
[ "$(od -An -tu4 -j4 -N12 user/video.sav | xargs)" = "1280 1024 16" ] || fail "user/video.sav does not hold 1280 x 1024 x 16"
snaps_written snaps/screen0.bmp
[ "$(count_lit snaps/screen0.bmp 0 0 1279 1023 64)" -gt 100 ] || fail "the view after the mode change is dark"
cd - > /dev/null

# 2b. A mode change over a planet's surface: beside city 0 of planet 1 after its first build cycle,
# the same VIDEO clicks. The surface is built again at once, so the ground under the view is drawn
# as before the change (not the sky through where it was).
mean_rgb() { # file x0 y0 x1 y1: the mean red, green and blue of the box of a bottom-up 24-bit BMP
    snap_readable "$1" || return 1
    python3 - "$@" <<'PY'
import struct, sys
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:])
d = open(path, 'rb').read()
off = struct.unpack_from('<I', d, 10)[0]
w, h = struct.unpack_from('<ii', d, 18)
s, n = [0, 0, 0], 0
for y in range(y0, y1 + 1):
    row = off + (h - 1 - y) * w * 3
    for x in range(x0, x1 + 1):
        b, g, r = d[row + 3 * x:row + 3 * x + 3]
        s[0] += r; s[1] += g; s[2] += b; n += 1
print(*(round(v / n) for v in s))
PY
}
fresh_copy ground
cat > "$work/ground.txt" <<'SCRIPT'
0 mouse 640 512 0
5 near city 1 0 3000 700
600 key DIK_PERIOD down
601 key DIK_PERIOD up
610 key DIK_ESCAPE down
611 key DIK_ESCAPE up
620 pointer 140 90
621 mouse 0 0 1
622 mouse 0 0 0
630 pointer 270 329
631 mouse 0 0 1
632 mouse 0 0 0
635 pointer 138 373
636 mouse 0 0 1
637 mouse 0 0 0
643 pointer 640 512
650 key DIK_ESCAPE down
651 key DIK_ESCAPE up
660 key DIK_PERIOD down
661 key DIK_PERIOD up
SCRIPT
run_game ground DEEPFIELD_FRAMES=665 DEEPFIELD_INPUT="$work/ground.txt" DEEPFIELD_DUMP=d.txt \
    DEEPFIELD_PROFILE=prof.txt
[ $rc -eq 0 ] || fail "ground run exited $rc"
cd "$work/ground"
# The surface's rebuild draws some 260 loading boxes at 16 bits; each box's lock takes the picture
# it writes over from the flip before, not from reading the whole screen back.
most_read=$(awk '$1 == "Host" && $2 == "pixels" && $3 == "read" && $4 == "back" { printf "%d", $NF }' prof.txt)
[ -n "$most_read" ] && [ "$most_read" -le $((10 * 1280 * 1024)) ] ||
    fail "a frame read ${most_read:-no count of} pixels back, over ten screens (the mode change's boxes)"
grep -q '^[0-9]* surface cycle ' d.txt && [ "$(awk '$2 == "surface" && $3 == "cycle" {print $1}' d.txt | head -1)" -lt 600 ] ||
    fail "the first build cycle did not end before the snapshot"
in_order diag_fl.txt "Primary Surface             1280 x 1024 : 32" "Primary Surface             1280 x 1024 : 16"
awk '$2 == "surface" && $3 == "cycle" && $1 == 636' d.txt | grep -q . || fail "no surface cycle at the mode change"
snaps_written snaps/screen0.bmp snaps/screen1.bmp
read -r r0 g0 b0 <<< "$(mean_rgb snaps/screen0.bmp 420 560 680 700)"
read -r r1 g1 b1 <<< "$(mean_rgb snaps/screen1.bmp 420 560 680 700)"
for d in $((r1 - r0)) $((g1 - g0)) $((b1 - b0)); do
    [ "${d#-}" -le 20 ] || { fail "the ground after the mode change is ($r1 $g1 $b1), before ($r0 $g0 $b0)"; break; }
done
cd - > /dev/null

# 3. QUIT: status 0 and the shutdown entry.
fresh_copy quit
cat > "$work/quit.txt" <<'SCRIPT'
0 mouse 640 512 0
10 key DIK_ESCAPE down
11 key DIK_ESCAPE up
20 pointer 292 210
21 mouse 0 0 1
22 mouse 0 0 0
SCRIPT
run_game quit DEEPFIELD_FRAMES=200 DEEPFIELD_INPUT="$work/quit.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "QUIT run exited $rc"
cd "$work/quit"
contains error_fl.txt "FILE     : src/screens/options/options.cpp Line"
contains error_fl.txt "FUNCTION : op_main _win_cb ("
contains error_fl.txt "SHUTTING DOWN >-----------------------------------------"
grep -q "^30 player " d.txt && fail "the run went on after QUIT"
# 4. The start-up jump's report follows its "Entering" line.
in_order diag_fl.txt "\nEntering " "\nVolume                 " "\nTOTAL MEMORY ALLOCATED " "\nRAIL GUN FIRE" \
    "\nPOLICE SHIPS" "\nNEAR PLANET 1" "\nPOLYGON DEFINITIONS" \
    "\nTOTAL MEMORY                        ->              26199784"
cd - > /dev/null

# A crash appends the detailed report to "diag_dump_fl.txt".
fresh_copy crash
run_game crash DEEPFIELD_FRAMES=40 DEEPFIELD_FAULT_AT=20
[ $rc -ne 0 ] || fail "the crash run exited 0"
in_order "$work/crash/diag_dump_fl.txt" "\nSTART DUMP" "\n\nSTART DUMP>--------------------------------------------------\n" \
    "\nPOLYGON DEFINITIONS" "\n\n\nTINY POLYGONS" "\n\n\nHUGE POLYGONS"

smoke_finish
