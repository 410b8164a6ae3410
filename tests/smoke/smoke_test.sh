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

# Sound goes to OpenAL Soft's null output: CI has no audio server. Runs that measure the sound or
# take the device away set their own.
export ALSOFT_DRIVERS=null

# The screen the game's display modes need; plain xvfb-run gives 640x480x8.
xvfb=$(cd "$(dirname "$0")/.." && pwd)/xvfb.sh
xrun() { bash "$xvfb" "$@"; }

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
    '\nPOLY DEFINITION SIZE : ' '\n\nTOTAL MEMORY ALLOCATED ' \
    '\nAllocating Memory : Bounding Sphere Vertex List -> 56000 dac0' '\n\nTOTAL MEMORY ALLOCATED ' \
    '\n\nSTARTING GAME'
# The bitmap buffer, then one allocation per file read as a map, labelled with its path.
in_order diag_fl.txt '\nAllocating Memory : Bitmap Buffer -> 500000 7a120' \
    '\nAllocating Memory : textures/sights.bmp -> 16384 4000' '\nAllocating Memory : textures/radar.bmp -> ' \
    '\nAllocating Memory : textures/text_win.bmp -> ' '\nAllocating Memory : textures/text_win.bmp -> ' \
    '\nAllocating Memory : textures/text7x11s.bmp -> ' '\nAllocating Memory : textures/planets/height.bmp -> '
# Twelve maps at load, then the window start-up reads the skin once more for its 32-bit master.
[ "$(count_of diag_fl.txt 'Allocating Memory : textures/')" = 13 ] || fail "diag_fl.txt lacks the 13 texture map lines"
# The fire-effect tables: six heat buffers, then the two random tables.
in_order diag_fl.txt '\nAllocating Memory : Fire Effect Buffer -> 25600 6400' \
    '\nAllocating Memory : Fire Effect Buffer -> 14400 3840' \
    '\nAllocating Memory : Fire Effect Buffer -> 21600 5460' \
    '\nAllocating Memory : Fire Effect Rand -> 49380 c0e4' '\nAllocating Memory : Fire Effect Rand -> 49380 c0e4'
# No settings file is shipped and no joystick is attached: exactly the four ".sav" entries and
# "No Joysticks founds", and none for the shipped debug.txt.
[ "$(count_of error_fl.txt 'FUNCTION :')" = 5 ] || fail "error_fl.txt holds other entries than the four .sav ones and the joystick's"
contains error_fl.txt 'No Joysticks founds'
for f in video input window user; do
    contains error_fl.txt "Unable to open File user/$f.sav"
done
grep -qF "user/debug.txt" error_fl.txt && fail "error_fl.txt has an entry for the shipped user/debug.txt"
# The ship designer's part meshes and the weapon models were all read.
contains diag_fl.txt '\n\nLOADING SHIPS'
# The player's and the carried design came from the template library.
grep -qF "ship_temps/" error_fl.txt && fail "error_fl.txt has a ship_temps/ entry"
# The sound devices, the 96 sound slots and one line per shipped track.
dashes=------------------------------------------------------------
contains diag_fl.txt "\n\n$dashes\nSOUND DEVICES\nSound Device Description   : PRIMARY\nSound Device Name          : PRIMARY\n"
[ "$(count_of diag_fl.txt 'WAVE sounds/')" = 96 ] || fail "diag_fl.txt does not list 96 WAVE lines"
contains diag_fl.txt '\nTOTAL SOUNDS 96'
tracks=$(ls midi/*.mid | wc -l)
[ "$tracks" -ge 7 ] || fail "only $tracks MIDI tracks shipped"
[ "$(awk '/^MIDI FILES :/{m=1; next} m && /^midi\//{n++} m && /^$/ && n{exit} END{print n+0}' diag_fl.txt)" = "$tracks" ] ||
    fail "diag_fl.txt does not list the $tracks shipped MIDI tracks"
# The galaxy: every catalogue row read, the start star and the home stars found.
stars=$(( $(wc -l < galaxy/gal_db.txt) - 1 ))
grep -qx "NO STAR $stars" diag_fl.txt || fail "diag_fl.txt lacks the line NO STAR $stars"
for entry in "Unable to Find Hipparcos ID" "Duplicate DB entries" "Out of Range gal_index"; do
    grep -qF "$entry" error_fl.txt && fail "error_fl.txt has a \"$entry\" entry"
done
cd - > /dev/null

# 1b. Without user/debug.txt: one error entry under the loader's name. The same run has a start star
# whose first gas giant is too small, which is reported and generated instead, and more than 1000
# system files, listed up to the limit (run 1 shows the shipped system files load without an entry).
fresh_copy
rm -f "$work/game/user/debug.txt"
sed -i '0,/^PLANET_RADIUS  *820000$/s//PLANET_RADIUS           400000/' "$work/game/galaxy/systems/hip_3821.txt"
for n in $(seq 1 1000); do : > "$work/game/galaxy/systems/hip_$n.txt"; done
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without user/debug.txt exited $rc"
contains "$work/game/error_fl.txt" '\nFUNCTION : in_load_debug_options ( 0)\nUnable to open File user/debug.txt'
contains "$work/game/error_fl.txt" 'Gas Giant is too small : 400000.000000 < 500000.000000'
contains "$work/game/error_fl.txt" 'System Verification Failed : galaxy/systems/hip_3821.txt'
contains "$work/game/error_fl.txt" 'Too many Solar System files - max = 1000'

# 1h. Without the player's design the start-up logs it and still runs.
fresh_copy
rm -f "$work/game/ship_temps/sdsh_Redure.temp"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without ship_temps/sdsh_Redure.temp exited $rc"
contains "$work/game/error_fl.txt" 'Unable to open File ship_temps/sdsh_Redure.temp'

# 1g. A missing weapon or part mesh ends the start-up with a failure.
for missing in gun3.txt ship_turret.txt; do
    fresh_copy
    rm -f "$work/game/objects/$missing"
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run without objects/$missing exited 0"
    contains "$work/game/error_fl.txt" "Unable to open File objects/$missing"
done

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

# 1e. Every screen the function keys reach is drawn through the frame stages, one after another.
fresh_copy
{
    frame=2
    for key in F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F1; do
        echo "$frame key DIK_$key down"
        echo "$((frame + 1)) key DIK_$key up"
        frame=$((frame + 4))
    done
} > "$work/screens.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/screens.txt" DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "screen-mode run exited $rc"
grep -aE "Scene|Flip" "$work/game/error_fl.txt" && fail "the frame stages logged scene or flip errors"

# 1d. Windowed on a smaller screen: the display takes the screen's own mode.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 \
    SCREEN=1024x768x24 bash "$xvfb" ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "windowed 1024x768 run exited $rc"
contains "$work/game/diag_fl.txt" '\n\nPrimary Surface             1024 x 768 : 32'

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
# The comma's snapshot and the full stop's: two pictures of the whole 1280 x 1024 screen.
for n in 0 1; do
    [ "$(stat -c %s snaps/screen$n.bmp 2>/dev/null)" = $((1280 * 1024 * 3 + 54)) ] ||
        fail "snaps/screen$n.bmp is missing or not a 1280 x 1024 picture"
done
[ -e snaps/screen2.bmp ] && fail "more than two snapshots were written"
cd - > /dev/null
# The full stop's picture shows the player's blue hull at the middle of the screen.
bmp_blue_in() { # file x0 y0 x1 y1: clearly blue pixels in the box of a 1280 x 1024 snapshot
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" '{ x = (NR - 1) % 1280 }
            x >= x0 && x <= x1 && $1 > 120 && $1 > $3 + 40 { n++ } END { print n + 0 }'
}
[ "$(bmp_blue_in "$work/game/snaps/screen1.bmp" 540 440 740 560)" -gt 300 ] ||
    fail "the full stop's snapshot does not show the player's ship"

# 5. A bad script line is logged with its number and text and skipped; a missing script is fatal.
# The same run has a window skin smaller than its pieces: refused with one error entry.
fresh_copy
cp "$work/game/textures/sights.bmp" "$work/game/textures/text_win.bmp" # 64 x 64
printf '5 key DIK_NOSUCH down\n6 key DIK_SPACE down\n7 pointer 200000 5\n' > "$work/bad_input.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/bad_input.txt" DEEPFIELD_FRAMES=20 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with a bad script line exited $rc"
contains "$work/game/error_fl.txt" 'Input script line 1'
contains "$work/game/error_fl.txt" '5 key DIK_NOSUCH down'
contains "$work/game/error_fl.txt" '7 pointer 200000 5'
[ "$(count_of "$work/game/error_fl.txt" 'smaller than its pieces')" = 1 ] ||
    fail "a 64 x 64 window skin is not refused with one error entry"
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

# 7. Sound and music.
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

# 7b. Without the last sound the run fails, after 95 slots; a float file or a data chunk that
# claims more than the file holds is refused by name.
fresh_copy
rm "$work/game/sounds/alarm.wav"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "run without sounds/alarm.wav exited 0"
contains "$work/game/error_fl.txt" 'Unable to OPEN WAV File : sounds/alarm.wav'
[ "$(count_of "$work/game/diag_fl.txt" 'WAVE sounds/')" = 95 ] || fail "the failed run does not list 95 WAVE lines"
bad_wav() { # name, format tag, claimed data bytes
    { printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00'
      printf "\\x$1\\x00\\x01\\x00\\x22\\x56\\x00\\x00\\x22\\x56\\x00\\x00\\x01\\x00\\x08\\x00"
      printf "data\\x$2\\x00\\x00\\x00"
      printf '\x80\x80\x80\x80\x80\x80\x80\x80'; } > "$work/game/sounds/alarm.wav"
}
for c in "03 08 Not PCM WAV File : sounds/alarm.wav" "01 ff Failed to read WAV File : sounds/alarm.wav"; do
    set -- $c
    fresh_copy
    bad_wav "$1" "$2"
    shift 2
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run with a damaged sounds/alarm.wav exited 0 ($*)"
    contains "$work/game/error_fl.txt" "$*"
done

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

# 7d. When OpenAL opens no device the run logs it and goes on.
fresh_copy
(cd "$work/game" && ALSOFT_DRIVERS=no-such-driver DEEPFIELD_FRAMES=30 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without a sound device exited $rc"
contains "$work/game/error_fl.txt" 'Failed to Create DirectSound : '
[ "$(count_of "$work/game/diag_fl.txt" 'WAVE sounds/')" = 96 ] || fail "the run without a device does not list 96 WAVE lines"

# 10. The letters, the city names and the inbox at start-up; the city file's absence is fatal.
diag="$work/game/diag_fl.txt"
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "title run exited $rc"
[ "$(count_of "$diag" 'ALPHABET VERT')" = 17 ] || fail "diag_fl.txt lacks the 17 letter lines"
contains "$diag" '\nALPHABET VERT 14 - 432 111'
cities=$(grep -v '^[[:space:]]*#' "$game_dir/galaxy/city.txt" | grep -c '[^[:space:]]')
contains "$diag" "\nNumber of Cities $cities"
in_order "$diag" '\nAllocating Memory : Messages -> 508800 7c380' '\n\nTOTAL MEMORY ALLOCATED ' \
    '\nALPHABET VERT 0 - 345 99' '\n\nTOTAL MEMORY ALLOCATED ' '\n\nSTARTING GAME'
fresh_copy
rm "$work/game/galaxy/city.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -ne 0 ] || fail "a run without galaxy/city.txt exited 0"
contains "$work/game/error_fl.txt" 'Unable to open File galaxy/city.txt'
fresh_copy
: > "$work/game/galaxy/city.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=10 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "a run with an empty galaxy/city.txt exited $rc"
contains "$diag" '\nNumber of Cities 0'

# 7. The model files: all read at start-up; a missing or damaged one ends the run with its entry.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "model file run exited $rc"
contains "$work/game/diag_fl.txt" '\n\nSIZE OF SDT_poly_def : '
grep -qaF "Unrecognised" "$work/game/error_fl.txt" && fail "error_fl.txt has an Unrecognised entry"
damaged_run() { # description, expected error text; the runtime copy is prepared by the caller
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run with $1 exited 0"
    contains "$work/game/error_fl.txt" "$2"
}
# The first face of a profile: the line after the header and the vertices.
edit_first_face() { # file, awk statement on the face's fields
    awk -v stmt="$2" 'BEGIN { n = 0 }
        /^[ \t]*#/ || /^[ \t]*$/ { print; next }
        { n++ }
        n == 2 { v = $1 }
        n == 3 + v && !done { if (stmt == "kind") $1 = "3"; else $12 = v; done = 1 }
        { print }' "$1" > "$1.new" && mv "$1.new" "$1"
}
fresh_copy
rm -f "$work/game/objects/ship_wing3.txt"
damaged_run "objects/ship_wing3.txt missing" 'Unable to open File objects/ship_wing3.txt'
fresh_copy
edit_first_face "$work/game/objects/engine1.txt" kind
damaged_run "a face of kind 3" 'Unrecognised Face Type in File: objects/engine1.txt -> Face No 0 Type 3 '
fresh_copy
edit_first_face "$work/game/objects/engine1.txt" index
damaged_run "a face index equal to the vertex count" 'Damaged Poly File objects/engine1.txt -> Face No 0'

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
poke() { # file, offset, bytes (printf escapes)
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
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

# 9. The flight scene: each frame's trace shows the scene passes and the general objects; none of
# the renderers' failures is logged. A W-buffer request the device refuses is logged once and
# switched off.
scene_errors=("Failed to Clear Back and Z Buffers" "Failed to set Light" "Failed to set Texture"
    "Failed to set World Transformation" "Failed to Copy D3D Vertices"
    "Failed to Draw Index Primitive" "Failed to Render Vertices" "Failed to set Render State"
    "Sprite list full")
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 DEEPFIELD_DUMP=dump.txt \
    xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "traced flight run exited $rc"
in_order "$work/game/trace_fl.txt" 'Start Render Objects : 0' 'Start Render Sun' 'Start Render Planets' \
    'Start Render Planets 0 ' 'Render Ships' 'Number of Ships ' \
    'Render Missiles' 'Number of Misiles ' 'Render Stations' 'Render Objects' 'Culling Faces 0' 'Render Gun Fire' \
    'Render Ship Effects' 'Render Vapour Trails' 'Render Particles' 'Render Sprites'
for entry in "${scene_errors[@]}"; do
    grep -qF "$entry" "$work/game/error_fl.txt" && fail "error_fl.txt has a \"$entry\" entry"
done
# The ship pass lists every ship in use: the player's and the system's traffic of the last frame.
in_use=$(awk '$1 == 59 && $2 == "ships"' "$work/game/dump.txt" | wc -l)
[ "$(awk '$1 == 59 && $2 == "ships" && $3 == 0' "$work/game/dump.txt" | wc -l)" = 1 ] ||
    fail "the last frame's dump has no line of the player's ship"
grep -qxF "Number of Ships $in_use" "$work/game/trace_fl.txt" ||
    fail "the ship pass did not list the $in_use ships in use"
# The environment cube map switched on (video.sav offset 24): six faces in the last frame's trace,
# none of the map's failures logged, the player's hull no longer its plain blue skin.
fresh_copy
{ for v in 1 -1 -1 -1 1 0 1 0 512 256 512 512 512 512 512 -1; do le32 $v; done; } > "$work/game/user/video.sav"
echo TRACE >> "$work/game/user/debug.txt"
printf '20 key DIK_PERIOD down\n21 key DIK_PERIOD up\n' > "$work/env_input.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/env_input.txt" DEEPFIELD_FRAMES=30 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with the environment cube map exited $rc"
[ "$(count_of "$work/game/trace_fl.txt" 'START RENDER EM MAP')" = 6 ] ||
    fail "the last frame did not draw the six cube-map faces"
for entry in "Failed to Create surface" "Failed to get attached surface" "Failed to Create Z Buffer" \
    "Failed to Attach Z Buffer" "Failed to Set Render Target" "Unrecogised direction" \
    "Failed to set Projection Transformation" "${scene_errors[@]}"; do
    grep -qF "$entry" "$work/game/error_fl.txt" && fail "error_fl.txt has a \"$entry\" entry with the cube map"
done
[ "$(bmp_blue_in "$work/game/snaps/screen0.bmp" 540 440 740 560)" -lt 100 ] ||
    fail "the player's hull does not reflect the cube map"
fresh_copy
{ for v in 1 -1 -1 -1 1 1 0 0 512 256 512 512 512 512 512 -1; do le32 $v; done; } > "$work/game/user/video.sav"
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run asking for a W buffer exited $rc"
[ "$(count_of "$work/game/error_fl.txt" 'Failed to set Render State 7 to 2')" = 1 ] ||
    fail "error_fl.txt does not report the refused W buffer exactly once"

# 11. 2-D layer: the pointer moved to the top-left corner, the frame rate, and the " PAUSED" box from
# the space bar, in the full stop's snapshot of the 1280 x 1024 screen.
pixel_at() { # file x y: "r g b" of a bottom-up 24-bit BMP of 1280 x 1024 with a 54-byte header
    od -An -tu1 -j $((54 + (1023 - $3) * 3840 + $2 * 3)) -N3 "$1" | awk '{print $3, $2, $1}'
}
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
if [ -e "$snap" ]; then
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

# 12. The ship design screen: F6 opens it over flight with "MAIN OPTIONS" and the menubar, V shows
# the view window, F6 again returns to flight; the design is drawn with its yellow radius.
bmp_yellow_in() { # file x0 y0 x1 y1: pixels of (255, 255, 0) in the box of a 1280 x 1024 snapshot
    local y n=0
    for y in $(seq "$3" "$5"); do
        n=$((n + $(od -An -v -tx1 -w3 -j $((54 + (1023 - y) * 3840 + $2 * 3)) -N $((($4 - $2 + 1) * 3)) "$1" |
            grep -c '00 ff ff')))
    done
    echo $n
}
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
cat > "$work/design.txt" <<'SCRIPT'
2 pointer 1200 1000
40 key DIK_F6 down
41 key DIK_F6 up
90 key DIK_PERIOD down
91 key DIK_PERIOD up
100 key DIK_V down
101 key DIK_V up
120 key DIK_PERIOD down
121 key DIK_PERIOD up
150 key DIK_F6 down
151 key DIK_F6 up
SCRIPT
(cd "$work/game" && DEEPFIELD_FRAMES=200 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/design.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "design screen run exited $rc"
cd "$work/game"
grep -qx '90 windows 0 0 20 40 470 470 1 0 0 "MAIN OPTIONS"' dump.txt || fail "no MAIN OPTIONS at (20, 40) at frame 90"
grep -qE '^90 windows [0-9]+ 1 .* 0 0 ""$' dump.txt || fail "no menubar at frame 90"
grep -qE '^90 windows [0-9]+ 0 20 30 430 280 [0-9]+ 0 0 "VIEW"$' dump.txt && fail "the view window shows at frame 90"
grep -qE '^120 windows [0-9]+ 0 20 30 430 280 [0-9]+ 0 0 "VIEW"$' dump.txt || fail "no view window at frame 120"
[ "$(grep -c '^120 windows ' dump.txt)" = 23 ] || fail "frame 120 does not list the 23 windows"
awk '$2 == "windows" && $1 > 151 {found = 1} END {exit !found}' dump.txt && fail "windows listed after frame 151"
for n in 0 1; do
    snap=snaps/screen$n.bmp
    if [ -e "$snap" ]; then
        [ "$(bmp_yellow_in "$snap" 10 30 200 42)" -gt 0 ] || fail "$snap has no yellow radius text"
        # The design turns in the middle of the screen, right of the windows.
        [ "$(od -An -v -tx1 -j $((54 + 511 * 3840 + 600 * 3)) -N 1200 "$snap" | tr -d ' \n' | tr -d 0 | wc -c)" -gt 0 ] ||
            fail "$snap shows no design across the middle of the screen"
    else
        fail "the design screen run wrote no $snap"
    fi
done
grep -qF "Failed to" error_fl.txt && fail "error_fl.txt has a \"Failed to\" entry in the design screen run"
labels=(main ship view body body2 body3 body4 neck cabin tail1 tail2 fr_uleg fr_lleg bk_uleg bk_lleg bridge
    top_wing bot_wing rot1_wing rot2_wing fin_wing fin menubar)
window_lines=()
for l in "${labels[@]}"; do window_lines+=("\nAllocating Memory : sdshwn_${l}_win -> "); done
in_order diag_fl.txt "${window_lines[@]}"
cd - > /dev/null

# 12b. The design screen's buttons through the pointer: GENERATE, a typed name saved, LOAD of a name
# with no file (kept and logged), and a library design loaded by its typed name. The letters typed
# into the name are not taken as window keys. The last frame's trace shows the screen drawing.
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
{
    click() { echo "$1 pointer $2 $3"; echo "$(($1 + 1)) mouse 0 0 1"; echo "$(($1 + 2)) mouse 0 0 0"; }
    type_keys() { local f=$1 k; shift; for k in "$@"; do echo "$f key DIK_$k down"; echo "$((f + 1)) key DIK_$k up"; f=$((f + 2)); done; }
    echo "2 pointer 1200 1000"
    echo "5 key DIK_F6 down"
    echo "6 key DIK_F6 up"
    click 10 180 370     # GENERATE
    click 15 130 72      # the name field
    type_keys 20 S M O K E V
    click 34 270 370     # SAVE
    click 40 180 370     # GENERATE: a nameless design
    click 45 130 72
    type_keys 50 N O S U C H
    click 64 350 370     # LOAD
    click 70 180 370
    click 75 130 72
    echo "80 key DIK_LSHIFT down"
    type_keys 81 R
    echo "83 key DIK_LSHIFT up"
    type_keys 84 E D U R E
    click 96 350 370     # LOAD
    echo "105 key DIK_PERIOD down"
    echo "106 key DIK_PERIOD up"
} > "$work/design_buttons.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=110 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_INPUT="$work/design_buttons.txt" DEEPFIELD_DUMP=dump.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "design screen button run exited $rc"
cd "$work/game"
[ "$(stat -c %s ship_temps/sdsh_smokev.temp 2>/dev/null)" = 41520 ] ||
    fail "SAVE did not write ship_temps/sdsh_smokev.temp of 41520 bytes"
contains error_fl.txt 'Unable to open File ship_temps/sdsh_nosuch.temp'
grep -qE "invalid name|sdsh_smokev|sdsh_Redure" error_fl.txt && fail "the design screen refused a name or missed a file"
for title in VIEW "SHIP DETAILS"; do
    grep -qE "^105 windows [0-9]+ 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [0-9]+ 0 [0-9]+ \"$title\"\$" dump.txt &&
        fail "typing a name showed the $title window"
done
grep -qE '^105 windows [0-9]+ 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [0-9]+ 0 0 "MAIN OPTIONS"$' dump.txt ||
    fail "typing a name hid the MAIN OPTIONS window"
in_order trace_fl.txt 'Drawing Ship' 'Start Drawing Options'
cd - > /dev/null

if [ $failures -eq 0 ]; then
    echo "smoke: all checks passed"
    exit 0
fi
echo "smoke: $failures check(s) failed"
exit 1
