#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 10. The letters, the city names and the inbox at start-up; the city file's absence is fatal.
diag="$work/game/diag_fl.txt"
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "title run exited $rc"
[ "$(count_of "$diag" 'ALPHABET VERT')" = 17 ] || fail "diag_fl.txt lacks the 17 letter lines"
contains "$diag" '\nALPHABET VERT 14 - 432 111'
cities=$(grep -v '^[[:space:]]*#' "$game_dir/galaxy/city.txt" | grep -c '[^[:space:]]')
contains "$diag" "\nNumber of Cities $cities"
in_order "$diag" '\nAllocating Memory : Messages -> 508800 7c380' '\n\nTOTAL MEMORY ALLOCATED ' \
    '\nALPHABET VERT 0 - 345 99' '\n\nTOTAL MEMORY ALLOCATED ' '\n\nSTARTING GAME'
fresh_copy
rm "$work/game/galaxy/city.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "a run without galaxy/city.txt exited 0"
contains "$work/game/error_fl.txt" 'Unable to open File galaxy/city.txt'
fresh_copy
: > "$work/game/galaxy/city.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "a run with an empty galaxy/city.txt exited $rc"
contains "$diag" '\nNumber of Cities 0'

smoke_finish
