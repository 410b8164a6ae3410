#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 3. A processor fault inside a frame: the crash dump and a crash status.
fresh_copy
(cd "$work/game" && DEEPFIELD_FAULT_AT=20 DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "faulting run exited 0"
cd "$work/game"
contains trace_fl.txt 'DUMP>>>='
contains trace_fl.txt 'LAST SECOND'
contains error_fl.txt 'Last Second'
awk '/DUMP>>>=/{d=1} d && /LAST SECOND/{ok=1} END{exit !ok}' trace_fl.txt || fail "LAST SECOND not after the dump"
cd - > /dev/null

smoke_finish
