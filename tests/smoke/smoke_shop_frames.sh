#!/usr/bin/env bash
# Two shops open at the dock, drawn within the frame: docked at station 0, the light and heavy
# cannon shops (G, B) stand open one over the other; the heavy cannons' item view shows its turning
# cannon and its six lines of text, the windows are timed in every frame from the one that opened
# them, and nothing of them is read back from GL (the only read-back is the advert's 250 x 188
# corner on the first frame, before the boards' texture is in GL: near a station its copy every
# frame stays in GL). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

printf '0 mouse 640 512 0\n2 near station 0\n4 ship dock 0\n' > "$work/shops.txt"
printf '10 key DIK_G down\n11 key DIK_G up\n14 key DIK_B down\n15 key DIK_B up\n' >> "$work/shops.txt"
printf '30 key DIK_PERIOD down\n31 key DIK_PERIOD up\n' >> "$work/shops.txt"
fresh_copy shops
mkdir -p "$work/shops/snaps"
run_game shops DEEPFIELD_FRAMES=34 DEEPFIELD_INPUT="$work/shops.txt" DEEPFIELD_PROFILE=prof.txt
[ $rc -eq 0 ] || fail "the run exited $rc"
cd "$work/shops" || exit 1
grep -q "Input script line" error_fl.txt 2>/dev/null && fail "error_fl.txt: a script line was refused"
grep -q "Failed to Clear Back and Z Buffers" error_fl.txt 2>/dev/null && fail "a shop's view failed to clear"

# The shops' drawing areas are timed in every frame from the one that opened the first.
da=$(profiled wn_draw_da)
[ -n "$da" ] && [ "$da" -ge 19 ] || fail "wn_draw_da timed in $da frames, not in each of frames 15-33"
# No read-back for the windows nor for the advert's copies near the station: the advert's corner
# once, and the snapshot's whole screen once.
read_back=$(awk '$1 == "Host" && $2 == "pixels" && $3 == "read" { printf "%.0f", $5 * $6 }' prof.txt)
frames=$(awk '$1 == "Host" && $2 == "pixels" && $3 == "read" { print $5 }' prof.txt)
[ -n "$read_back" ] && [ "$read_back" -le $((47000 + 1280 * 1024)) ] ||
    fail "$read_back pixels read back in $frames frames, more than the first advert's and the snapshot's"

if snap_ok snaps/screen0.bmp; then
    # The heavy cannons' view (422-668, 172-370) with its cannon, and its six lines below the
    # model (430-640, 374-440) in the window's text colour.
    lit_in snaps/screen0.bmp 500 230 600 300 || fail "no cannon in the heavy cannons' view"
    [ "$(count_lit snaps/screen0.bmp 430 374 640 440 1 150)" -gt 300 ] || fail "the item view's lines are missing"
else
    fail "no snapshot of the shops"
fi

smoke_finish
