#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1h. Without the player's design the start-up logs it and still runs.
fresh_copy
rm -f "$work/game/ship_temps/sdsh_Redure.temp"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without ship_temps/sdsh_Redure.temp exited $rc"
contains "$work/game/error_fl.txt" 'Unable to open File ship_temps/sdsh_Redure.temp'

smoke_finish
