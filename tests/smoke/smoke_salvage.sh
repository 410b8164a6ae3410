#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The player's tractor beam on a wreck: the player stops, a fighter wreck lies straight above
# within three summed radii, "[" takes it (reaching, then towing with the wreck held in its salvage
# mode) and "]" fifty frames later lets it go (releasing, then idle, the wreck drifting again).
# ships fields: $3 index, $7 purpose, $8 mode, $10 mode duration, $23 tractor state, $42 held ship.
fresh_copy
cat > "$work/game/in.txt" <<'SCRIPT'
0 mouse 640 512 0
0 draw off
360 key DIK_MINUS down
440 key DIK_MINUS up
450 place 4 6 0 300 0 99
451 key DIK_LBRACKET down
452 key DIK_LBRACKET up
501 key DIK_RBRACKET down
502 key DIK_RBRACKET up
SCRIPT
run_game game DEEPFIELD_FRAMES=600 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT=in.txt
[ $rc -eq 0 ] || fail "salvage run exited $rc"
cd "$work/game" || exit 1
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
wreck=$(last_placed)
if [ -z "$wreck" ]; then
    fail "no wreck was placed"
    smoke_finish
fi
# The player stands still when the wreck comes.
speed=$(awk '$1 == 450 && $2 == "ships" && $3 == 0 {print $19}' dump.txt)
awk -v v="$speed" 'BEGIN {exit !(v == 0)}' || fail "frame 450: the player still moves at $speed"
# The beam's states from "[" on, each with the ship it holds.
beam=$(awk '$1 >= 450 && $2 == "ships" && $3 == 0 {print $23 ":" $42}' dump.txt | uniq | tr '\n' ' ')
echo "player's beam (state:held) from frame 450: $beam"
[ "$beam" = "0:-1 10:$wreck 11:$wreck 15:$wreck 0:-1 " ] || fail "the beam ran $beam"
first() { awk -v s="$1" '$2 == "ships" && $3 == 0 && $23 == s {print $1; exit}' dump.txt; }
[ "$(first 10)" = 451 ] || fail "the beam did not reach out on the frame of \"[\" ($(first 10))"
towing=$(first 11)
[ -n "$towing" ] && [ "$towing" -le 501 ] || fail "the beam was not towing before \"]\" ($towing)"
[ "$(first 15)" = 501 ] || fail "\"]\" at 501 did not release the beam ($(first 15))"
idle=$(awk '$1 > 501 && $2 == "ships" && $3 == 0 && $23 == 0 {print $1; exit}' dump.txt)
[ -n "$idle" ] && [ "$idle" -lt 600 ] || fail "the released beam never went idle"
# The wreck: lying still (99), held (100), then drifting again for 500-1499 frames.
modes=$(awk -v n="$wreck" '$2 == "ships" && $3 == n {print $7 "/" $8}' dump.txt | uniq | tr '\n' ' ')
echo "wreck $wreck purpose/mode: $modes"
[ "$modes" = "6/99 6/100 6/99 " ] || fail "the wreck ran $modes"
duration=$(awk -v n="$wreck" '$1 == 501 && $2 == "ships" && $3 == n {print $10}' dump.txt)
[ -n "$duration" ] && [ "$duration" -ge 500 ] && [ "$duration" -le 1499 ] ||
    fail "the released wreck drifts for $duration frames"
# Held, it sat 1.5 of the player's radii above it; the check runs on the dumped positions.
held=$(awk -v n="$wreck" '$1 == 500 && $2 == "ships" && ($3 == 0 || $3 == n) {print $13, $14, $15}' dump.txt |
       awk 'NR == 1 {x = $1; y = $2; z = $3} NR == 2 {print sqrt(($1-x)^2 + ($2-y)^2 + ($3-z)^2)}')
awk -v d="$held" 'BEGIN {exit !(d > 20 && d < 300)}' || fail "frame 500: the wreck is $held from the player"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: a role met a mode it does not know"

smoke_finish
