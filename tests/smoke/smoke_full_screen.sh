#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1c. Full screen at the mode the display start-up chooses, and what it logs.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "full-screen run exited $rc"
cd "$work/game"
contains diag_fl.txt '\nDisplay Resolution          1280 x 1024 x 32 ( A '
contains diag_fl.txt '\n\nPrimary Surface             1280 x 1024 : 32'
renderer=$(grep -a -o 'Best D3DDevice Name : .*' diag_fl.txt | head -1 | cut -c23-)
[ -n "$renderer" ] || fail "diag_fl.txt names no device"
contains diag_fl.txt '\nCreated Z Buffer of Depth : 32 - mask ffffffff'
contains diag_fl.txt '\nFOUND Pixel Format : '
[ "$(grep -ac '^dw' diag_fl.txt)" = 25 ] || fail "diag_fl.txt lacks the 25 capability lines"
in_order diag_fl.txt '\ndwSize                        17c' '\ndwAlignStrideAlign            0' \
    '\nDISPLAY_MODES' '\n\nPrimary Surface' '\nD3D DEVICE DRIVERS' '\n\nZ BUFFERS' '\n\nTEXTURE FORMATS'
grep -aE "FUNCTION : (game_init|in_game_init|in_screen_init|in_create_static_vb|dd_|d3d_)" error_fl.txt &&
    fail "the display start-up wrote error entries"
cd - > /dev/null

smoke_finish
