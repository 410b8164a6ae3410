#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The shipped music.sav holds nothing but its settings: the head's bytes 5-23 and every byte after
# a track name's terminator are 0, so the same tracks always give the same file.
shipped="$game_dir/user/music.sav"
[ "$(stat -c %s "$shipped" 2>/dev/null)" = 4504 ] || fail "the shipped user/music.sav is not 4504 bytes"
[ "$(od -An -v -tu1 -j5 -N19 "$shipped" | tr -s ' \n' '\n' | grep -cv '^0*$')" = 0 ] ||
    fail "the shipped user/music.sav has non-zero bytes in its head's zero bytes"
stray=$(od -An -v -tu1 -w112 -j24 "$shipped" |
    awk '{ ended = 0; for (i = 1; i <= 100; i++) { if (ended && $i != 0) { n++; break } if ($i == 0) ended = 1 } }
         END { print n + 0 }')
[ "$stray" = 0 ] || fail "$stray entries of the shipped user/music.sav hold bytes after their name"

# 7c. music.sav: another version is refused once and changes nothing; a missing one is reported once.
fresh_copy
printf '\x02' | dd of="$work/game/user/music.sav" bs=1 seek=0 conv=notrunc status=none
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -eq 0 ] || fail "run with a version 2 music.sav exited non-zero"
contains "$work/game/error_fl.txt" 'Unrecognised Music File Version ( 2)'
fresh_copy
rm "$work/game/user/music.sav"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -eq 0 ] || fail "run without music.sav exited non-zero"
[ "$(count_of "$work/game/error_fl.txt" 'Unable to open Music File')" = 1 ] ||
    fail "error_fl.txt does not report the missing music.sav exactly once"

smoke_finish
