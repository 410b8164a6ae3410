#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 2. Paced: 100 frames take at least 3 s; the window is titled "GAME".
fresh_copy
start=$(date +%s%N)
(cd "$work/game" && DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 xrun bash -c '
    ./deepfield & pid=$!
    found=0
    for i in $(seq 1 300); do
        if xwininfo -root -tree | grep -q "\"GAME\""; then found=1; break; fi
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    [ $found -eq 1 ] || echo "NO GAME WINDOW"
    wait $pid' > "$work/paced.out")
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ $rc -eq 0 ] || fail "paced run exited $rc"
[ $elapsed_ms -ge 3000 ] || fail "paced run of 100 frames took only $elapsed_ms ms"
grep -q "NO GAME WINDOW" "$work/paced.out" && fail "no window titled GAME"

smoke_finish
