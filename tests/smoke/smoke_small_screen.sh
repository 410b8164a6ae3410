#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1d. Windowed on a smaller screen: the display takes the screen's own mode.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 \
    SCREEN=1024x768x24 bash "$xvfb" ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "windowed 1024x768 run exited $rc"
contains "$work/game/diag_fl.txt" '\n\nPrimary Surface             1024 x 768 : 32'

smoke_finish
