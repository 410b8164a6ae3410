#!/usr/bin/env bash
# Stations in the real program, read through its dump, logs and snapshots: the system's traders
# created docked sit at their ports; the player docks at station 0 (D), sees the docking camera's
# view on the docked screen and undocks (U) back into manual flight; F7 shows the station design
# screen with its window and a turning station, and F7 again returns to flight.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script
    run_fresh "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3"
}
# The ships line's station and port are its last two fields; the player line's screen and view.
ship_at() { awk -v f="$1" -v i="$2" '$1 == f && $2 == "ships" && $3 == i {print $8, $37, $38}' dump.txt; }
player_at() { awk -v f="$1" '$1 == f && $2 == "player" {print $(NF-1), $NF}' dump.txt; }

# 1. Docking and undocking: near station 0 (port 0 faces the player), D, the snapshot while docked,
#    U, and manual flight again.
cat > "$work/dock.txt" <<'SCRIPT'
0 mouse 640 512 0
300 near station 0
400 key DIK_D down
401 key DIK_D up
790 key DIK_PERIOD down
791 key DIK_PERIOD up
800 key DIK_U down
801 key DIK_U up
SCRIPT
run dock 1200 "$work/dock.txt"
cd "$work/dock" || exit 1
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: an UNKNOWN MODE entry"

# Traders created docked rest outside their ports: between the port ring (1500 from the axis, 300
# below the origin) and a ship's length beyond it; a port 0 occupant beside port 0 itself.
# The station lines follow the ships lines, so the file is read twice.
docked=$(awk 'NR == FNR {if ($1 == 1 && $2 == "station") {sx[$3] = $14; sy[$3] = $15; sz[$3] = $16
                                                        px[$3] = $17; py[$3] = $18; pz[$3] = $19}
                         next}
              $1 == 1 && $2 == "ships" && $3 > 0 && $37 >= 0 && $38 >= 0 && $8 != 80 && $8 != 81 {
                  s = $37; dx = $13 - sx[s]; dy = $14 - sy[s]; dz = $15 - sz[s]
                  d = sqrt(dx * dx + dy * dy + dz * dz)
                  if (d < 1500 || d > 3000) {print "far"; next}
                  if ($38 == 0) {dx = $13 - px[s]; dy = $14 - py[s]; dz = $15 - pz[s]
                                 if (sqrt(dx * dx + dy * dy + dz * dz) > 1000) {print "far"; next}}
                  print "at"}' dump.txt dump.txt | sort | uniq -c | tr '\n' ' ')
case "$docked" in
*far*) fail "traders docked away from their ports: $docked" ;;
*at*) ;;
*) fail "no trader starts docked at a port" ;;
esac

modes=$(awk '$2 == "ships" && $3 == 0 && $1 >= 400 {print $8}' dump.txt | uniq | tr '\n' ' ')
case "$modes" in
"34 35 36 37 0 " | "33 34 35 36 37 0 ") ;;
*) fail "the player's modes ran $modes, not 33-36, 37 and 0" ;;
esac
[ "$(ship_at 790 0)" = "36 0 0" ] || fail "frame 790: the player is not docked at station 0 port 0 ($(ship_at 790 0))"
[ "$(player_at 790)" = "8 7" ] || fail "frame 790: not the docked screen under the docking camera ($(player_at 790))"
awk '$1 == 790 && $2 == "station" && $3 == 0' dump.txt | grep -Eq ' 0:0( |$)' ||
    fail "frame 790: station 0 does not show port 0 held by the player"
[ "$(ship_at 1199 0)" = "0 -1 -1" ] || fail "frame 1199: the player is not flying free ($(ship_at 1199 0))"
[ "$(player_at 1199)" = "0 0" ] || fail "frame 1199: not the flight screen and view ($(player_at 1199))"
awk '$1 == 1199 && $2 == "station"' dump.txt | grep -Eq ' [0-9]+:0( |$)' &&
    fail "frame 1199: a port is still held by the player"
# The docked view looks back at the station from beyond the player's port: the middle of the screen
# is full of it.
if snap_ok snaps/screen0.bmp; then
    lit=$(count_lit snaps/screen0.bmp 440 312 840 712 40)
    [ "$lit" -ge 100 ] || fail "the docked snapshot's middle is mostly black ($lit of 121 lit)"
else
    fail "no snapshot while docked"
fi

# 2. The station design screen: F7, the snapshot, F7 again.
cat > "$work/design.txt" <<'SCRIPT'
0 mouse 640 512 0
10 key DIK_F7 down
11 key DIK_F7 up
40 key DIK_PERIOD down
41 key DIK_PERIOD up
50 key DIK_F7 down
51 key DIK_F7 up
SCRIPT
run design 60 "$work/design.txt"
cd "$work/design" || exit 1
[ "$(player_at 40 | cut -d' ' -f1)" = 7 ] || fail "frame 40: not the station design screen"
[ "$(player_at 59 | cut -d' ' -f1)" = 0 ] || fail "frame 59: F7 again did not return to flight"
grep -q '^40 windows [0-9]* 0 20 20 380 450 .*"MAIN"$' dump.txt || fail "frame 40: no MAIN window at (20, 20)"
grep -q '^59 windows .*"MAIN"$' dump.txt && fail "frame 59: the MAIN window still shows in flight"
yellow_in() { # file x0 y0 x1 y1: some pixel of the rectangle is yellow
    local x y
    for ((y = $3; y <= $5; y++)); do
        for ((x = $2; x <= $4; x++)); do
            pixel_at "$1" $x $y | awk '$1 > 200 && $2 > 200 && $3 < 80 {found = 1} END {exit !found}' && return 0
        done
    done
    return 1
}
if snap_ok snaps/screen0.bmp; then
    # The window's pane shows its gadgets; the station fills the middle; "Radius : " starts in
    # yellow at (10, 20), left of the window's frame.
    [ "$(count_lit snaps/screen0.bmp 60 60 360 120 20)" -ge 10 ] || fail "the design window's pane is empty"
    lit=$(count_lit snaps/screen0.bmp 440 312 840 712 40)
    [ "$lit" -ge 100 ] || fail "no station in the middle of the design screen ($lit of 121 lit)"
    yellow_in snaps/screen0.bmp 8 20 15 30 || fail "no yellow Radius text at (10, 20)"
else
    fail "no snapshot of the design screen"
fi

smoke_finish
