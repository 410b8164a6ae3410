#!/usr/bin/env bash
# The cockpit windows, the radar and the target marker in the real program, read through the `hud`
# lines of its dump (not the `hud tactical` lines): a ship placed ahead and targeted, the observation camera switched on and off,
# docking, which hides the flight windows, and a target seen in its wormhole. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script; the exit status is left in $rc
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3"
}

# 1. A ship 3000 ahead becomes the target; R opens the remote view at 300 and closes it at 350.
cat > "$work/target.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
200 near planet 1
201 place 4 2 0 0 3000
202 ship target last
245 draw on
250 key DIK_PERIOD down
251 key DIK_PERIOD up
251 draw off
300 key DIK_R down
301 key DIK_R up
350 key DIK_R down
351 key DIK_R up
SCRIPT
fresh_copy target
mkdir -p "$work/target/snaps"
run target 380 "$work/target.txt"
[ $rc -eq 0 ] || fail "target run exited $rc"
cd "$work/target"
[ -n "$(awk '$2 == "hud" && $3 != "tactical"' dump.txt)" ] || fail "dump.txt: no hud lines"
n=$(grep -o 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}')
bad=$(awk -v n="$n" '$2 == "hud" && $3 != "tactical" && $1 >= 202 && ($4 != 0 || $5 != n)' dump.txt | head -1)
[ -z "$bad" ] || fail "the placed ship $n is not the target: $bad"
# The lock counts 1, 2, ... 50 over the frames that draw the marker, then stays at 50.
bad=$(awk '$2 == "hud" && $3 != "tactical" && $1 >= 202 && $9 != "-" { want = want < 50 ? want + 1 : 50; if ($6 != want) { print; exit } }' dump.txt)
[ -z "$bad" ] || fail "the lock does not count up with the marker: $bad"
[ -n "$(awk '$2 == "hud" && $3 != "tactical" && $6 == 50' dump.txt)" ] || fail "the lock never reached 50"
bad=$(awk '$2 == "hud" && $3 != "tactical" && $9 != "-" && (($10 >= $11) != ($9 == "O"))' dump.txt | head -1)
[ -z "$bad" ] || fail "the marker's range sprite disagrees with the range: $bad"
bad=$(awk '$2 == "hud" && $3 != "tactical" && ($12 != 2000 || $13 != 250)' dump.txt | head -1)
[ -z "$bad" ] || fail "radar range or width wrong: $bad"
# Remote view, target, radar and instruments: the first window shows between the two R presses.
bad=$(awk '$2 == "hud" && $3 != "tactical" && $1 >= 203 && $1 < 300 && $16 != "0111000000"' dump.txt | head -1)
[ -z "$bad" ] || fail "the cockpit windows before R: $bad"
[ "$(awk '$2 == "hud" && $3 != "tactical" && $1 >= 303 && $1 <= 350 && $16 == "1111000000"' dump.txt | wc -l)" -ge 40 ] ||
    fail "the remote view is not shown after R"
[ -n "$(awk '$2 == "hud" && $3 != "tactical" && $1 >= 355 && $16 == "0111000000"' dump.txt)" ] || fail "the remote view stays after the second R"
# The TARGET window (28, 813) shows the ship in its 3-D view and its details under it.
if snap_ok snaps/screen0.bmp; then
    [ "$(count_lit snaps/screen0.bmp 40 830 165 925 2 40)" -gt 40 ] || fail "no ship in the target view"
    [ "$(count_lit snaps/screen0.bmp 40 928 165 960 1 100)" -gt 40 ] || fail "no target details"
else
    fail "no snapshot of the target window"
fi

# 2. Docking hides instruments, radar, target and salvage; undocking brings instruments and radar back.
# K at frame 5 writes the language templates; M at 100 opens the cockpit's messages window.
cat > "$work/dock.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
5 key DIK_K down
6 key DIK_K up
100 key DIK_M down
101 key DIK_M up
200 near station 0
201 key DIK_D down
202 key DIK_D up
450 key DIK_U down
451 key DIK_U up
SCRIPT
fresh_copy dock
run dock 520 "$work/dock.txt"
[ $rc -eq 0 ] || fail "dock run exited $rc"
cd "$work/dock"
[ -n "$(awk '$2 == "hud" && $3 != "tactical" && $3 == 8' dump.txt)" ] || fail "no docked hud line"
bad=$(awk '$2 == "hud" && $3 != "tactical" && $3 == 8 && (substr($16, 2, 3) != "000" || substr($16, 7, 1) != "0")' dump.txt | head -1)
[ -z "$bad" ] || fail "a flight window shows while docked: $bad"
# K writes the cockpit windows' templates: the ten windows in their linked order.
titles=$(grep -A1 '^WINDOW' language/main_windows.txt | grep '^{' | cut -d'}' -f1 | tr -d '{' | paste -sd '|')
want='Remote View|TARGET|RADAR|INSTRUMENTS|COMMAND CONSOLE|ERROR STATEMENT|SALVAGE STATEMENT|LONG RANGE SCANNERS|MESSAGES|CONTRACTS'
[ "$titles" = "$want" ] || fail "main_windows.txt lists the windows $titles"
in_order language/main_windows.txt 'WINDOW\n{MESSAGES}' '{DELETE MESSAGE}' 'WINDOW\n{CONTRACTS}'
# ... and those of the options and of the solar map, and the three weapon catalogues' names.
titles=$(grep -A1 '^WINDOW' language/option_windows.txt | grep '^{' | cut -d'}' -f1 | tr -d '{' | paste -sd '|')
want='OPTIONS|VIDEO OPTIONS|DIAGNOSTIC OPTIONS|WINDOWS OPTIONS|MUSIC OPTIONS|INPUT OPTIONS|LOAD GAME'
want="$want|RECYCLE BIN|SPACECRAFT SKIN|ERROR STATEMENT|DEBUG BLENDING|USER PREFERENCES"
[ "$titles" = "$want" ] || fail "option_windows.txt lists the windows $titles"
# The solar map's menubar window comes last, untitled.
titles=$(grep -A1 '^WINDOW' language/solar_system_windows.txt | grep '^{' | cut -d'}' -f1 | tr -d '{' | paste -sd '|')
want='SELECTED PLANETARY BODY|LONG RANGE SCANNERS|OPTIONS|ERROR STATEMENT|MESSAGES|CONTRACTS|'
[ "$titles" = "$want" ] || fail "solar_system_windows.txt lists the windows $titles"
for row in light_cannon:'{RAILGUN C-1}' heavy_cannon:'{PLASMA CANNON C-1}' missile:'{MAELSTROM}'; do
    grep -qF "${row#*:}" "language/${row%%:*}.txt" || fail "language/${row%%:*}.txt has no row ${row#*:}"
done
# M in flight opens the cockpit's messages window, the inbox's list and text side by side.
grep -q '^150 windows [0-9]* 0 120 170 765 500 [0-9]* 0 0 "MESSAGES"$' dump.txt ||
    fail "frame 150: the cockpit's messages window is not open at 120 170, 765 x 500"
first=$(awk '$2 == "hud" && $3 != "tactical" && seen && $3 == 0 { print; exit } $2 == "hud" && $3 != "tactical" && $3 == 8 { seen = 1 }' dump.txt)
[ -n "$first" ] || fail "no flight hud line after undocking"
[ "$(echo "$first" | awk '{print substr($16, 3, 2)}')" = 11 ] || fail "radar and instruments not back: $first"

# 3. A squadron fighter coming out of its wormhole at top speed, as the target: the TARGET window
# shows its hull fading in, and its flames blend as the hull does, by source alpha, so their bare
# material adds nothing: no flame trails behind it (box 140-165 x 845-880, where blended over
# the inverse source colour they drew 77 white pixels).
cat > "$work/wormhole.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
200 near planet 1
201 ship squadron 1 police
202 ship target 63
236 draw on
240 key DIK_PERIOD down
241 key DIK_PERIOD up
241 draw off
SCRIPT
fresh_copy wormhole
run wormhole 245 "$work/wormhole.txt"
[ $rc -eq 0 ] || fail "wormhole run exited $rc"
cd "$work/wormhole"
fighter=$(last_placed)
[ "$fighter" = 63 ] || fail "the squadron's fighter is record $fighter, not 63"
# FRAME ships N NAME TYPE DESIGN PURPOSE MODE COUNTER ...
awk -v n="$fighter" '$1 == 240 && $2 == "ships" && $3 == n && $8 == 81 && $9 < 50 { found = 1 } END { exit !found }' dump.txt ||
    fail "the target is not in its wormhole at the snapshot: $(awk -v n="$fighter" '$1 == 240 && $2 == "ships" && $3 == n' dump.txt | cut -c1-60)"
if [ -s snaps/screen0.bmp ]; then
    [ "$(count_lit snaps/screen0.bmp 40 830 165 925 2 40)" -gt 40 ] || fail "no ship in the target view"
    flames=$(od -An -v -tu1 -w3840 -j $((54 + (1023 - 880) * 3840)) -N $((36 * 3840)) snaps/screen0.bmp |
        awk '{ for (x = 140; x <= 165; x++) { i = x * 3 + 1; m = $i; if ($(i + 1) < m) m = $(i + 1)
                   if ($(i + 2) < m) m = $(i + 2); if (m > 150) n++ } } END { print n + 0 }')
    [ "$flames" -le 10 ] || fail "flames trail the target in its wormhole: $flames white pixels"
else
    fail "no snapshot of the target in its wormhole"
fi

smoke_finish
