#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 7a. The wave-file output records what would be heard: after the first second it is not silent.
fresh_copy
printf '[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 22050\n[wave]\nfile = %s\n' \
    "$work/heard.wav" > "$work/alsoft.conf"
(cd "$work/game" && ALSOFT_DRIVERS= ALSOFT_CONF="$work/alsoft.conf" DEEPFIELD_FRAMES=600 DEEPFIELD_WINDOWED=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with the wave-file output exited $rc"
data_at=$(grep -obUaP "data" "$work/heard.wav" 2>/dev/null | head -1 | cut -d: -f1)
if [ -z "$data_at" ]; then
    fail "no wave file was written"
else
    # 16-bit stereo at 22050 Hz: skip the header and the first second.
    rms=$(od -An -v -t d2 -j $((data_at + 8 + 22050 * 4)) "$work/heard.wav" |
        awk '{for (i = 1; i <= NF; i++) {s += $i * $i; n++}} END{if (n) printf "%d", sqrt(s / n); else print 0}')
    echo "smoke: RMS of the recorded sound after the first second: $rms"
    [ "${rms:-0}" -ge 20 ] || fail "the recorded sound is silent after the first second (RMS $rms)"
fi
cd "$work/game"
[ "$(stat -c %s user/music.sav)" = 4504 ] || fail "the shipped user/music.sav is not 4504 bytes"
[ "$(od -An -t u4 -N 4 user/music.sav | tr -d ' ')" = 1 ] || fail "the shipped user/music.sav is not version 1"
cd - > /dev/null

smoke_finish
