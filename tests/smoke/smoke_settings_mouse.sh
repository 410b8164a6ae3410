#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 6. Settings that would divide by zero, and the mouse moving 300 pixels over 20 frames.
fresh_copy
{ for v in 1 0 0 10 0 10 101 5 100 0 0 0 100 0 0 1 1 1 1; do le32 $v; done; } > "$work/game/user/input.sav"
[ "$(stat -c %s "$work/game/user/input.sav")" -eq 76 ] || fail "input.sav fixture is not 76 bytes"
: > "$work/mouse.txt"
for f in $(seq 5 24); do echo "$f mouse 15 10 0" >> "$work/mouse.txt"; done
(cd "$work/game" && DEEPFIELD_INPUT="$work/mouse.txt" DEEPFIELD_FRAMES=40 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with sensitivities 0 and 101 exited $rc"

smoke_finish
