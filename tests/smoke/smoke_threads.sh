#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The same game on one thread and on several: the start-up and the jumps build their tables side by
# side on worker threads, and what they build must not depend on it. A 300-frame run with two
# jumps and an F12 save at frame 280 writes the same dump and the same save with DEEPFIELD_THREADS=1
# as with 8 threads (8 even on a machine of fewer cores, so the workers really run).
save=game_22_13_20T14_11_23.sav
printf '0 clock 1700000000\n0 mouse 640 512 0\n1 jump 3821\n120 jump 59803\n280 key DIK_F12 down\n281 key DIK_F12 up\n' > "$work/in.txt"
for threads in 1 8; do
    run_fresh "t$threads" DEEPFIELD_THREADS=$threads DEEPFIELD_FRAMES=300 DEEPFIELD_DUMP=d.txt \
        DEEPFIELD_INPUT="$work/in.txt"
done
one=$work/t1 many=$work/t8
[ "$(grep -c ' system ' "$one/d.txt")" -ge 3 ] || fail "the run made fewer than three arrivals"
cmp -s <(clockless "$one/d.txt") <(clockless "$many/d.txt") ||
    fail "the dumps differ: $(diff <(clockless "$one/d.txt") <(clockless "$many/d.txt") | head -4)"
if [ ! -f "$one/user/saves/$save" ]; then
    fail "F12 wrote no $save: $(ls "$one/user/saves")"
else
    cmp "$one/user/saves/$save" "$many/user/saves/$save" || fail "the saves differ"
fi
# The logs read as on one thread: the same allocation and start-up lines in the same order.
for log in diag_fl.txt error_fl.txt; do
    cmp -s <(grep -a 'Allocating\|LOADING\|Entering' "$one/$log") \
        <(grep -a 'Allocating\|LOADING\|Entering' "$many/$log") || fail "$log differs in order"
done
smoke_finish
