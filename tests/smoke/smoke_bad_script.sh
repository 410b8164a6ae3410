#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 5. A bad script line is logged with its number and text and skipped; a missing script is fatal.
# The same run has a window skin smaller than its pieces: refused with one error entry.
fresh_copy
cp "$work/game/textures/sights.bmp" "$work/game/textures/text_win.bmp" # 64 x 64
printf '5 key DIK_NOSUCH down\n6 key DIK_SPACE down\n7 pointer 200000 5\n' > "$work/bad_input.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/bad_input.txt" DEEPFIELD_FRAMES=20 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with a bad script line exited $rc"
contains "$work/game/error_fl.txt" 'Input script line 1'
contains "$work/game/error_fl.txt" '5 key DIK_NOSUCH down'
contains "$work/game/error_fl.txt" '7 pointer 200000 5'
[ "$(count_of "$work/game/error_fl.txt" 'smaller than its pieces')" = 1 ] ||
    fail "a 64 x 64 window skin is not refused with one error entry"
fresh_copy
(cd "$work/game" && DEEPFIELD_INPUT="$work/no_such_script.txt" DEEPFIELD_FRAMES=20 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "run with a missing script exited 0"
contains "$work/game/error_fl.txt" 'Unable to open input script'

smoke_finish
