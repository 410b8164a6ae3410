#!/usr/bin/env bash
# Starts the real program headless under Xvfb, in a copy of the runtime folder, and checks what it wrote.
set -u
game_dir=$1
work=$(mktemp -d /tmp/deepfield_smoke_XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fresh_copy() {
    rm -rf "$work/game"
    cp -r "$game_dir" "$work/game"
}

# The screen the game's display modes need; plain xvfb-run gives 640x480x8.
xrun() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

starts_with() { # file, expected head (printf escapes)
    local want
    want=$(printf "$2")
    [ "$(head -c ${#want} "$1" 2>/dev/null)" = "$want" ] || fail "$1 does not begin with $2"
}

contains() { # file, text (printf escapes)
    grep -qF -- "$(printf "$2" | tr -d '\n')" <(tr -d '\n' < "$1") || fail "$1 lacks $2"
}

# 1. A normal headless run of 100 frames.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "normal run exited $rc"
cd "$work/game"
starts_with error_fl.txt '\nSTART ERROR'
starts_with warn_fl.txt '\nSTART WARNINGS'
starts_with trace_fl.txt '\nSTART TRACE'
starts_with diag_dump_fl.txt '\nSTART DUMP'
contains diag_fl.txt '\n\nSTARTING GAME'
contains diag_fl.txt '\n\nTOTAL MEMORY '
contains diag_fl.txt '\n\nAVAILABLE MEMORY '
cd - > /dev/null

# 2. Paced: 100 frames take at least 3 s; the window is titled "GAME".
fresh_copy
start=$(date +%s%N)
(cd "$work/game" && DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 xrun bash -c '
    ./deepfield & pid=$!
    sleep 1
    xwininfo -root -tree | grep -q "\"GAME\"" || echo "NO GAME WINDOW"
    wait $pid' > "$work/paced.out")
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ $rc -eq 0 ] || fail "paced run exited $rc"
[ $elapsed_ms -ge 3000 ] || fail "paced run of 100 frames took only $elapsed_ms ms"
grep -q "NO GAME WINDOW" "$work/paced.out" && fail "no window titled GAME"

# 3. A processor fault inside a frame: the crash dump and a crash status.
fresh_copy
(cd "$work/game" && DEEPFIELD_FAULT_AT=20 DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "faulting run exited 0"
cd "$work/game"
contains trace_fl.txt 'DUMP>>>='
contains trace_fl.txt 'LAST SECOND'
contains error_fl.txt 'Last Second'
awk '/DUMP>>>=/{d=1} d && /LAST SECOND/{ok=1} END{exit !ok}' trace_fl.txt || fail "LAST SECOND not after the dump"
cd - > /dev/null

if [ $failures -eq 0 ]; then
    echo "smoke: all checks passed"
    exit 0
fi
echo "smoke: $failures check(s) failed"
exit 1
