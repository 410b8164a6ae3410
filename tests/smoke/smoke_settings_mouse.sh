#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 6. Settings that would divide by zero, and the mouse moving 300 pixels over 20 frames: each
# takes its default with an entry.
fresh_copy
{ for v in 1 0 0 10 0 10 101 5 100 0 0 0 100 0 0 1 1 1 1; do le32 $v; done; } > "$work/game/user/input.sav"
[ "$(stat -c %s "$work/game/user/input.sav")" -eq 76 ] || fail "input.sav fixture is not 76 bytes"
: > "$work/mouse.txt"
for f in $(seq 5 24); do echo "$f mouse 15 10 0" >> "$work/mouse.txt"; done
(cd "$work/game" && DEEPFIELD_INPUT="$work/mouse.txt" DEEPFIELD_FRAMES=40 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with sensitivities 0 and 101 exited $rc"
contains "$work/game/error_fl.txt" 'Invalid setting in user/input.sav at offset 16 : 0 ( default used)'
contains "$work/game/error_fl.txt" 'Invalid setting in user/input.sav at offset 24 : 101 ( default used)'

# Damaged settings files: each one named in an entry that says what was wrong, then the defaults.
fresh_copy
head -c 100 /dev/zero > "$work/game/user/user.sav"
garbage='[settings]\nwidth=1024 height=768 and a good deal more text than any of the records needs\n'
for f in video window; do for i in 1 2 3; do printf "$garbage"; done > "$work/game/user/$f.sav"; done
{ le32 3; for i in $(seq 18); do le32 7; done; } > "$work/game/user/input.sav"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with damaged settings files exited $rc"
contains "$work/game/error_fl.txt" 'Error loading File user/user.sav ( Items read 0 pos 100) : Error  - Unexpected end of file'
contains "$work/game/error_fl.txt" 'Unrecognised Settings File Version in user/video.sav ( 7465735b) : defaults used'
contains "$work/game/error_fl.txt" 'Unrecognised Settings File Version in user/window.sav ( 7465735b) : defaults used'
contains "$work/game/error_fl.txt" 'Unrecognised Settings File Version in user/input.sav ( 3) : defaults used'

smoke_finish
