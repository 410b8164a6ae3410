#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 8. A missing or damaged texture file ends the start-up with its error entry and a failure status.
texture_case() { # name, expected error text, then the command that damages textures/radar.bmp
    local name=$1 expected=$2
    shift 2
    fresh_copy
    (cd "$work/game/textures" && "$@")
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    [ $? -ne 0 ] || fail "run with a $name radar.bmp exited 0"
    contains "$work/game/error_fl.txt" "$expected"
    contains "$work/game/error_fl.txt" 'Unable to Load BMP File : textures/radar.bmp'
}
fresh_copy
rm "$work/game/textures/radar.bmp"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -ne 0 ] || fail "run without textures/radar.bmp exited 0"
contains "$work/game/error_fl.txt" 'Unable to Load BMP File : textures/radar.bmp'
texture_case truncated 'Error Reading Image : textures/radar.bmp' truncate -s 1000 radar.bmp
texture_case "70000 wide" 'Invalid Bitmap Dimensions : textures/radar.bmp 70000 x 120' poke radar.bmp 18 '\x70\x11\x01\x00'
# A 16-bit file loads, but no slot takes it.
fresh_copy
poke "$work/game/textures/radar.bmp" 28 '\x10'
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
[ $? -ne 0 ] || fail "run with a 16-bit textures/radar.bmp exited 0"
contains "$work/game/error_fl.txt" 'Bitmap is not 8 or 24 bits : textures/radar.bmp'

smoke_finish
