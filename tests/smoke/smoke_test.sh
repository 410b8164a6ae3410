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

in_order() { # file, texts (printf escapes) that must appear in this order
    local file=$1 rest needle
    shift
    rest=$(cat "$file"; echo x)
    for needle in "$@"; do
        needle=$(printf "$needle"; echo x)
        needle=${needle%x}
        if [[ "$rest" != *"$needle"* ]]; then
            fail "$file lacks, or has out of order: $needle"
            return
        fi
        rest=${rest#*"$needle"}
    done
}

count_of() { # file, fixed text: how many lines hold it
    grep -cF -- "$2" "$1" 2>/dev/null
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
pools=("Poly Table" "Tiny Poly Defs" "Mini Poly Defs" "Small Poly Defs" "Midi Poly Defs"
    "Medium Poly Defs" "Big Poly Defs" "Large Poly Defs" "Huge Poly Defs" "Polygons" "Lines"
    "Points" "Sprites" "View Objects" "Cull Objects" "mouse_sel_objects" "View Primitives"
    "Particles" "Ships" "Ship Database" "Stations" "Gun Fire" "Rail Fire" "Beam Fire" "Laser Fire"
    "Missile" "Beam" "Asteroids" "Star" "Planet" "Suns" "Building DB" "City DB" "Squadron Ships"
    "D3D Vertices" "D3D Vert Indexes")
pool_lines=()
for p in "${pools[@]}"; do pool_lines+=("\nAllocating Memory : $p -> "); done
in_order diag_fl.txt '\nINITIALISING APPLICATION' \
    '\nAllocating Memory : Video Description -> 200000 30d40' \
    "${pool_lines[@]}" '\nAllocating Memory : Text Buffer -> 20000 4e20' \
    '\nPOLY DEFINITION SIZE : ' '\n\nTOTAL MEMORY ALLOCATED ' '\n\nTOTAL MEMORY ALLOCATED ' \
    '\n\nSTARTING GAME'
# No settings file is shipped and no joystick is attached: exactly the four ".sav" entries and
# "No Joysticks founds", and none for the shipped debug.txt.
[ "$(count_of error_fl.txt 'FUNCTION :')" = 5 ] || fail "error_fl.txt holds other entries than the four .sav ones and the joystick's"
contains error_fl.txt 'No Joysticks founds'
for f in video input window user; do
    contains error_fl.txt "Unable to open File user/$f.sav"
done
grep -qF "user/debug.txt" error_fl.txt && fail "error_fl.txt has an entry for the shipped user/debug.txt"
# The galaxy: every catalogue row read, the start star and the home stars found.
stars=$(( $(wc -l < galaxy/gal_db.txt) - 1 ))
grep -qx "NO STAR $stars" diag_fl.txt || fail "diag_fl.txt lacks the line NO STAR $stars"
for entry in "Unable to Find Hipparcos ID" "Duplicate DB entries" "Out of Range gal_index"; do
    grep -qF "$entry" error_fl.txt && fail "error_fl.txt has a \"$entry\" entry"
done
cd - > /dev/null

# 1b. Without user/debug.txt: one error entry under the loader's name.
fresh_copy
rm -f "$work/game/user/debug.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without user/debug.txt exited $rc"
contains "$work/game/error_fl.txt" '\nFUNCTION : in_load_debug_options ( 0)\nUnable to open File user/debug.txt'

# 2. Paced: 100 frames take at least 3 s; the window is titled "GAME".
fresh_copy
start=$(date +%s%N)
(cd "$work/game" && DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 xrun bash -c '
    ./deepfield & pid=$!
    found=0
    for i in $(seq 1 50); do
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

# 4. Input: no joystick, the device list in the logs; a script pressing the snapshot keys.
fresh_copy
cat > "$work/input.txt" <<'SCRIPT'
# the snapshot keys, then the comma held for twenty frames
10 key DIK_COMMA down
11 key DIK_COMMA up
20 key DIK_PERIOD down
21 key 0x34 up
30 mouse 15 -15 0
SCRIPT
(cd "$work/game" && DEEPFIELD_INPUT="$work/input.txt" DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "scripted run exited $rc"
cd "$work/game"
contains diag_fl.txt '\nDIRECT INPUT FORCE FEEDBACK DEVICES'
contains diag_fl.txt '\n\nNumber of Devices : 0 0'
contains error_fl.txt 'No Joysticks founds'
grep -q "Input script line" error_fl.txt && fail "a good script line was refused"
cd - > /dev/null

# 5. A bad script line is logged with its number and text and skipped; a missing script is fatal.
fresh_copy
printf '5 key DIK_NOSUCH down\n6 key DIK_SPACE down\n' > "$work/bad_input.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/bad_input.txt" DEEPFIELD_FRAMES=20 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with a bad script line exited $rc"
contains "$work/game/error_fl.txt" 'Input script line 1'
contains "$work/game/error_fl.txt" '5 key DIK_NOSUCH down'
fresh_copy
(cd "$work/game" && DEEPFIELD_INPUT="$work/no_such_script.txt" DEEPFIELD_FRAMES=20 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "run with a missing script exited 0"
contains "$work/game/error_fl.txt" 'Unable to open input script'

# 6. Settings that would divide by zero, and the mouse moving 300 pixels over 20 frames.
fresh_copy
le32() { for shift in 0 8 16 24; do printf "\\$(printf '%03o' $((($1 >> shift) & 255)))"; done; }
{ for v in 1 0 0 10 0 10 101 5 100 0 0 0 100 0 0 1 1 1 1; do le32 $v; done; } > "$work/game/user/input.sav"
[ "$(stat -c %s "$work/game/user/input.sav")" -eq 76 ] || fail "input.sav fixture is not 76 bytes"
: > "$work/mouse.txt"
for f in $(seq 5 24); do echo "$f mouse 15 10 0" >> "$work/mouse.txt"; done
(cd "$work/game" && DEEPFIELD_INPUT="$work/mouse.txt" DEEPFIELD_FRAMES=40 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with sensitivities 0 and 101 exited $rc"

if [ $failures -eq 0 ]; then
    echo "smoke: all checks passed"
    exit 0
fi
echo "smoke: $failures check(s) failed"
exit 1
