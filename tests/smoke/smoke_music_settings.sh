#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 7c. music.sav: another version is refused once and changes nothing; a missing one is reported once.
fresh_copy
printf '\x02' | dd of="$work/game/user/music.sav" bs=1 seek=0 conv=notrunc status=none
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -eq 0 ] || fail "run with a version 2 music.sav exited non-zero"
contains "$work/game/error_fl.txt" 'Unrecognised Music File Version ( 2)'
fresh_copy
rm "$work/game/user/music.sav"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -eq 0 ] || fail "run without music.sav exited non-zero"
[ "$(count_of "$work/game/error_fl.txt" 'Unable to open Music File')" = 1 ] ||
    fail "error_fl.txt does not report the missing music.sav exactly once"

smoke_finish
