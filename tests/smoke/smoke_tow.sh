#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Towing a wreck into a station by hand: before station 1, a fighter wreck above the player is
# taken with "["; the player backs away with it beyond 6000, turns the throttle round, flies back
# and lets it go with "]" some 4300 out; the wreck drifts on at the player's speed, asks to dock as
# it comes within reach and is taken in at a port (the salvage is settled on that request); the
# player then opens the inbox on the galactic map. Station 1, not 0: the start system's pirates
# gather at station 0 and turn on the player there, and their fire knocks the wreck out of the beam.
# ships fields: $3 index, $7 purpose, $8 mode, $10 mode duration, $19 speed, $23 tractor state,
# $36 nearest station distance, $37 station, $38 port, $42 held ship.
fresh_copy
cat > "$work/game/in.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
300 near station 1
301 place 4 6 0 300 0 99
302 key DIK_LBRACKET down
303 key DIK_LBRACKET up
360 key DIK_MINUS down
380 key DIK_MINUS up
560 key DIK_EQUALS down
600 key DIK_EQUALS up
640 key DIK_EQUALS down
660 key DIK_EQUALS up
760 key DIK_RBRACKET down
761 key DIK_RBRACKET up
770 key DIK_MINUS down
800 key DIK_MINUS up
820 key DIK_F2 down
821 key DIK_F2 up
830 key DIK_M down
831 key DIK_M up
845 draw on
850 key DIK_PERIOD down
851 key DIK_PERIOD up
851 draw off
SCRIPT
run_game game DEEPFIELD_FRAMES=870 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT=in.txt
[ $rc -eq 0 ] || fail "tow run exited $rc"
cd "$work/game" || exit 1
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
wreck=$(last_placed)
if [ -z "$wreck" ]; then
    fail "no wreck was placed"
    smoke_finish
fi
player() { awk -v f="$1" '$1 == f && $2 == "ships" && $3 == 0 {print $'"$2"'}' dump.txt; }
# The beam holds the wreck through the whole tow, out and back.
beam=$(awk '$1 >= 300 && $2 == "ships" && $3 == 0 {print $23 ":" $42}' dump.txt | uniq | tr '\n' ' ')
echo "player's beam (state:held) from frame 300: $beam"
[ "$beam" = "0:-1 10:$wreck 11:$wreck 15:$wreck 0:-1 " ] || fail "the beam ran $beam"
[ "$(player 360 23)" = 11 ] || fail "frame 360: not towing when the player backs away"
far=$(awk '$2 == "ships" && $3 == 0 && $23 == 11 {if ($36 > m) m = $36} END {print m + 0}' dump.txt)
awk -v d="$far" 'BEGIN {exit !(d > 6000)}' || fail "the tow went no farther than $far from the station"
[ "$(player 760 23)" = 15 ] || fail "frame 760: \"]\" did not let the wreck go"
awk -v v="$(player 759 19)" 'BEGIN {exit !(v > 10)}' || fail "frame 759: the player was not flying in"
# The wreck: held (100), drifting again (99), then docking at station 1 (33 and on) once within
# 1.8 station radii; it never drifts past without asking.
modes=$(awk -v n="$wreck" '$2 == "ships" && $3 == n {print $8}' dump.txt | uniq | tr '\n' ' ')
echo "wreck $wreck modes: $modes"
case "$modes" in
"99 100 99 33 34"*) ;;
*) fail "the wreck ran $modes, not held, let go and docking" ;;
esac
docked=$(awk -v n="$wreck" '$2 == "ships" && $3 == n && $8 == 33 {print $1, $36, $37; exit}' dump.txt)
echo "wreck docks (frame, distance, station): $docked"
set -- $docked
[ $# -eq 3 ] && [ "$3" = 1 ] || fail "the wreck was not taken in at station 1 ($docked)"
[ $# -eq 3 ] && awk -v d="$2" 'BEGIN {exit !(d > 1579 && d < 3553)}' ||
    fail "the wreck asked to dock $2 from the station, outside 0.8-1.8 radii"
awk -v n="$wreck" '$1 == 869 && $2 == "station" && $3 == 1' dump.txt | grep -Eq " [0-9]+:$wreck( |\$)" ||
    fail "frame 869: no port of station 1 holds the wreck"
# The inbox: the galactic map (F2) and its messages window (M) show the "Salvage Statement" the
# station sent (snaps/screen0.bmp; its text is not read here).
grep -q '^850 windows [0-9]* 0 120 170 765 500 [0-9]* 0 0 "MESSAGES"$' dump.txt ||
    fail "frame 850: the messages window is not open on the galactic map"
[ -e snaps/screen0.bmp ] || fail "no snapshot of the messages window"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: a role met a mode it does not know"

smoke_finish
