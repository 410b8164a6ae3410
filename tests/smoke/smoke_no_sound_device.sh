#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 7d. When OpenAL opens no device the run logs it and goes on.
fresh_copy
(cd "$work/game" && ALSOFT_DRIVERS=no-such-driver DEEPFIELD_FRAMES=30 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without a sound device exited $rc"
contains "$work/game/error_fl.txt" 'Failed to Create DirectSound : '
[ "$(count_of "$work/game/diag_fl.txt" 'WAVE sounds/')" = 96 ] || fail "the run without a device does not list 96 WAVE lines"

smoke_finish
