#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1e. Every screen the function keys reach is drawn through the frame stages, one after another.
fresh_copy
{
    frame=2
    for key in F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F1; do
        echo "$frame key DIK_$key down"
        echo "$((frame + 1)) key DIK_$key up"
        frame=$((frame + 4))
    done
} > "$work/screens.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/screens.txt" DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "screen-mode run exited $rc"
grep -aE "Scene|Flip" "$work/game/error_fl.txt" && fail "the frame stages logged scene or flip errors"

smoke_finish
