#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 7b. Without the last sound the run fails, after 95 slots; a float file or a data chunk that
# claims more than the file holds is refused by name.
fresh_copy
rm "$work/game/sounds/alarm.wav"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "run without sounds/alarm.wav exited 0"
contains "$work/game/error_fl.txt" 'Unable to OPEN WAV File : sounds/alarm.wav'
[ "$(count_of "$work/game/diag_fl.txt" 'WAVE sounds/')" = 95 ] || fail "the failed run does not list 95 WAVE lines"
bad_wav() { # name, format tag, claimed data bytes
    { printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00'
      printf "\\x$1\\x00\\x01\\x00\\x22\\x56\\x00\\x00\\x22\\x56\\x00\\x00\\x01\\x00\\x08\\x00"
      printf "data\\x$2\\x00\\x00\\x00"
      printf '\x80\x80\x80\x80\x80\x80\x80\x80'; } > "$work/game/sounds/alarm.wav"
}
for c in "03 08 Not PCM WAV File : sounds/alarm.wav" "01 ff Failed to read WAV File : sounds/alarm.wav"; do
    set -- $c
    fresh_copy
    bad_wav "$1" "$2"
    shift 2
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run with a damaged sounds/alarm.wav exited 0 ($*)"
    contains "$work/game/error_fl.txt" "$*"
done

smoke_finish
