#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# With no planet surface live, D in open space is refused (nothing to dock at, nothing to land
# on) and U, neither docked nor landed, does nothing: the player stays in manual flight on the
# flight screen, and no error entry is written.
fresh_copy
cat > "$work/keys.txt" <<'SCRIPT'
0 mouse 640 512 0
250 key DIK_D down
251 key DIK_D up
300 key DIK_U down
301 key DIK_U up
SCRIPT
(cd "$work/game" && DEEPFIELD_INPUT="$work/keys.txt" DEEPFIELD_DUMP=dump.txt DEEPFIELD_FRAMES=350 \
    DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run exited $rc"
# The player line ends with the mode, its counter, the screen mode and the view kind.
state=$(awk '$2 == "player" && ($1 == 249 || $1 == 270 || $1 == 349) {printf "%s %s %s,", $1, $(NF-3), $(NF-1)}' \
    "$work/game/dump.txt")
[ "$state" = "249 0 0,270 0 0,349 0 0," ] || fail "mode and screen around D and U: $state"
# A normal run's entries are the four missing .sav files and the joystick's.
[ "$(count_of "$work/game/error_fl.txt" 'FUNCTION :')" = 5 ] || fail "error_fl.txt holds other entries"
grep -q "UNKNOWN MODE" "$work/game/error_fl.txt" && fail "error_fl.txt: an UNKNOWN MODE entry"

smoke_finish
