#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 9c. A W-buffer request the device refuses is logged once and switched off.
fresh_copy
{ for v in 1 -1 -1 -1 1 1 0 0 512 256 512 512 512 512 512 -1; do le32 $v; done; } > "$work/game/user/video.sav"
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run asking for a W buffer exited $rc"
[ "$(count_of "$work/game/error_fl.txt" 'Failed to set Render State 7 to 2')" = 1 ] ||
    fail "error_fl.txt does not report the refused W buffer exactly once"

smoke_finish
