#!/usr/bin/env bash
# The tactical view, the long-range scanner and the squadron's command console in the real program,
# read through the `hud`, `hud tactical`, `windows` and `ships` lines of its dump and one snapshot:
# a squadron of three, a ship targeted with V, the scanner opened, F5, the camera lifted to its
# limit, the squadron called in and sent against a placed pirate, then a jump with W.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

white_in() { # file x0 y0 x1 y1: white pixels in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" ff ff ff
}

cat > "$work/in.txt" <<'SCRIPT'
0 mouse 640 512 0
220 ship squadron 3 police
230 key DIK_V down
231 key DIK_V up
240 key DIK_L down
241 key DIK_L up
260 key DIK_F5 down
261 key DIK_F5 up
270 key 0xC8 down
290 key 0xC8 up
300 key DIK_PERIOD down
301 key DIK_PERIOD up
310 pointer 719 46
310 mouse 0 0 1
311 mouse 0 0 0
320 pointer 814 46
320 mouse 0 0 1
321 mouse 0 0 0
340 place 4 5 0 0 3000
341 ship target last
350 pointer 814 86
350 mouse 0 0 1
351 mouse 0 0 0
360 ship select 59803
370 key DIK_W down
371 key DIK_W up
SCRIPT
fresh_copy run
mkdir -p "$work/run/snaps"
run_game run DEEPFIELD_FRAMES=400 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in.txt"
[ $rc -eq 0 ] || fail "run exited $rc"
cd "$work/run"

# 1. The tactical view: mode 14 from F5; the camera starts at 3150, 1800, 400, falls 30 a frame
# under the Up arrow and stops at 2800.
[ "$(awk '$2 == "hud" && $3 == "tactical"' d.txt | wc -l)" -ge 300 ] || fail "too few hud tactical lines"
bad=$(awk '$2 == "hud" && $3 != "tactical" && $1 >= 260 && $1 < 370 && $3 != 14' d.txt | head -1)
[ -z "$bad" ] || fail "not in the tactical view after F5: $bad"
bad=$(awk '$2 == "hud" && $3 == "tactical" {
        f = $1; want = f < 270 ? 3150 : (f <= 280 ? 3150 - 30 * (f - 269) : 2800)
        if (f < 370 && ($7 != want || $8 != 1800 || $9 != 400)) { print; exit } }' d.txt)
[ -z "$bad" ] || fail "camera elevation, azimuth or distance: $bad"
# Every hud line has its tactical line right after it.
bad=$(awk '$2 == "hud" { if ($3 == "tactical") { if (prev != $1) { print; exit } ; prev = -1 } else prev = $1 }' d.txt)
[ -z "$bad" ] || fail "a hud tactical line without its hud line: $bad"
bad=$(awk '$2 == "windows" && $1 >= 262 && $1 < 370 && index($0, "\"COMMAND CONSOLE\"") && ($5 != 200 || $6 != 10 || $10 != 0)' d.txt | head -1)
[ -z "$bad" ] || fail "the console is not shown at (200, 10): $bad"
[ -n "$(awk '$2 == "windows" && $1 == 300 && index($0, "\"COMMAND CONSOLE\"")' d.txt)" ] || fail "no console at frame 300"

# 2. The console: RENDEZVOUS calls the three police ships in, ATTACK sends them at the pirate.
n=$(last_placed)
squad=$(awk '$2 == "ships" && $1 == 321 && $7 == 8 && $39 == 0' d.txt | wc -l)
[ "$squad" -eq 3 ] || fail "three squadron ships expected at 321, saw $squad"
bad=$(awk '$2 == "ships" && $1 == 321 && $7 == 8 && $39 == 0 && ($8 < 144 || $8 > 147 || $32 != -1 || $12 != -1)' d.txt | head -1)
[ -z "$bad" ] || fail "a squadron ship not rejoining after RENDEZVOUS: $bad"
bad=$(awk -v n="$n" '$2 == "ships" && $1 == 352 && $7 == 8 && $39 == 0 && ($8 != 14 || $12 != n || $32 == -1)' d.txt | head -1)
[ -z "$bad" ] || fail "a squadron ship not attacking the pirate $n: $bad"
[ "$(awk -v n="$n" '$2 == "ships" && $1 == 352 && $7 == 8 && $12 == n' d.txt | wc -l)" -eq 3 ] || fail "not all three attack"

# 3. The scanner: the selection follows V's target; the window opens with L at (100, 150).
bad=$(awk '$2 == "hud" && $1 >= 231 { if ($3 != "tactical") ts[$1] = $5; else if ($5 != ts[$1] || $4 < 2) { print; exit } }' d.txt)
[ -z "$bad" ] || fail "the scanner's selection is not the target: $bad"
bad=$(awk '$2 == "windows" && $1 >= 240 && $1 < 370 && index($0, "\"LONG RANGE SCANNERS\"") && ($5 != 100 || $6 != 150 || $10 != 0)' d.txt | head -1)
[ -z "$bad" ] || fail "the scanner window is not shown at (100, 150): $bad"

# 4. W in the tactical view jumps as the flight W does.
[ -n "$(awk '$2 == "ships" && $3 == 0 && ($1 == 370 || $1 == 371) && $8 == 80' d.txt)" ] || fail "no jump after W"

# The snapshot at frame 300: three panels framed in the console, the scanner's header, rows and
# details, and the ship from the orbiting camera.
if snap_ok snaps/screen0.bmp; then
    s=snaps/screen0.bmp
    [ "$(pixel_at $s 232 80)" = "0 0 223" ] || fail "no first panel's frame"
    [ "$(pixel_at $s 232 140)" = "0 0 223" ] || fail "no second panel's frame"
    [ "$(pixel_at $s 342 80)" = "0 0 223" ] || fail "no third panel's frame"
    [ "$(pixel_at $s 342 140)" != "0 0 223" ] || fail "a fourth panel"
    [ "$(white_in $s 130 178 350 190)" -gt 20 ] || fail "no scanner header"
    [ "$(white_in $s 132 192 390 300)" -gt 100 ] || fail "no scanner rows"
    [ "$(white_in $s 462 508 700 520)" -gt 20 ] || fail "no REGISTRATION line under the view"
    [ "$(count_lit $s 560 680 720 800 4 60)" -gt 20 ] || fail "no ship under the orbiting camera"
else
    fail "no snapshot"
fi
smoke_finish
