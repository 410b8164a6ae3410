#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 11. 2-D layer: the pointer moved to the top-left corner, the frame rate, and the " PAUSED" box from
# the space bar, in the full stop's snapshot of the 1280 x 1024 screen.
fresh_copy
cat > "$work/ui_input.txt" <<'SCRIPT'
5 mouse -5000 -5000 0
10 key DIK_SPACE down
11 key DIK_SPACE up
40 key DIK_PERIOD down
41 key DIK_PERIOD up
SCRIPT
(cd "$work/game" && DEEPFIELD_INPUT="$work/ui_input.txt" DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "2-D run exited $rc"
snap="$work/game/snaps/screen0.bmp"
if snap_ok "$snap"; then
    [ "$(pixel_at "$snap" 1 1)" = "64 64 64" ] || fail "no pointer outline at (1, 1)"
    [ "$(pixel_at "$snap" 3 5)" = "255 255 255" ] || fail "no pointer body at (3, 5)"
    yellow=0
    for x in $(seq 1250 1256); do
        for y in $(seq 30 40); do
            [ "$(pixel_at "$snap" $x $y)" = "255 255 0" ] && yellow=1
        done
    done
    [ $yellow -eq 1 ] || fail "no yellow frame rate at (1250, 30)"
    [ "$(pixel_at "$snap" 1209 46)" = "72 120 156" ] || fail "no dark bevel of the PAUSED box at (1209, 46)"
    [ "$(pixel_at "$snap" 1217 53)" = "255 255 255" ] || fail "no white PAUSED text at (1217, 53)"
else
    fail "the 2-D run wrote no snapshot"
fi

smoke_finish
