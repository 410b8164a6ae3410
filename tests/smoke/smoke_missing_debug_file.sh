#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1b. Without user/debug.txt: one error entry under the loader's name. The same run has a start star
# whose first gas giant is too small, which is reported and generated instead, and more than 1000
# system files, listed up to the limit (run 1 shows the shipped system files load without an entry).
fresh_copy
rm -f "$work/game/user/debug.txt"
sed -i '0,/^PLANET_RADIUS  *820000$/s//PLANET_RADIUS           400000/' "$work/game/galaxy/systems/hip_3821.txt"
for n in $(seq 1 1000); do : > "$work/game/galaxy/systems/hip_$n.txt"; done
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without user/debug.txt exited $rc"
contains "$work/game/error_fl.txt" '\nFUNCTION : in_load_debug_options ( 0)\nUnable to open File user/debug.txt'
contains "$work/game/error_fl.txt" 'Gas Giant is too small : 400000.000000 < 500000.000000'
contains "$work/game/error_fl.txt" 'System Verification Failed : galaxy/systems/hip_3821.txt'
contains "$work/game/error_fl.txt" 'Too many Solar System files - max = 1000'

smoke_finish
