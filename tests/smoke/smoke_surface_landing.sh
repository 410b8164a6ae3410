#!/usr/bin/env bash
# Landing in play on planet 1 of the start system, once its surface is live. The player is placed
# 3500 units above its noon side, where the ground under the ship is sea (type 1): D is refused
# there (sea is not open ground), U does nothing, and no error entry is written.
# Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

fresh_copy
cat > "$work/keys.txt" <<'SCRIPT'
0 mouse 640 512 0
200 near planet 1 3500 0 900
320 key DIK_D down
321 key DIK_D up
340 key DIK_U down
341 key DIK_U up
SCRIPT
run_game game DEEPFIELD_FRAMES=360 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/keys.txt"
[ $rc -eq 0 ] || fail "run exited $rc"
cd "$work/game"
# Two cycles after the placement the surface measures the player over a face of its mesh.
read -r _ _ _ alt type <<< "$(awk '$1 == 319 && $2 == "surface" && $3 == "alt"' d.txt)"
awk -v a="$alt" 'BEGIN { exit !(a > 3000 && a < 5000) }' || fail "the altitude over the sea is $alt"
[ "$type" = 1 ] || fail "the ground under the player is of type $type, not sea"
# The player line ends with the mode, its counter, the screen mode and the view kind.
state=$(awk '$2 == "player" && ($1 == 319 || $1 == 330 || $1 == 359) {printf "%s %s %s,", $1, $(NF-3), $(NF-1)}' d.txt)
[ "$state" = "319 0 0,330 0 0,359 0 0," ] || fail "mode and screen around D and U over the sea: $state"
# A normal run's entries are the four missing .sav files and the joystick's.
[ "$(count_of error_fl.txt 'FUNCTION :')" = 5 ] || fail "error_fl.txt holds other entries"

smoke_finish
