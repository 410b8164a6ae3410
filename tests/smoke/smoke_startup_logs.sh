#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1. A normal headless run of 100 frames, with a snapshot of frame 0.
fresh_copy
printf '0 key DIK_PERIOD down\n1 key DIK_PERIOD up\n' > "$work/snap.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=100 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 \
    DEEPFIELD_INPUT="$work/snap.txt" xrun ./deepfield)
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
# Frame 0 looks from the materialising view over the dust placed around that camera: no white
# streaks run across the dark bands left and right of the ship (they drew 400-700 samples each
# when the dust stayed placed around the ship).
if snap_ok snaps/screen0.bmp; then
    for band in "0 300 500 850" "780 300 1279 850"; do
        # shellcheck disable=SC2086
        streaks=$(count_lit snaps/screen0.bmp $band 2 200)
        [ "$streaks" -le 20 ] || fail "frame 0 has white streaks in the band $band ($streaks samples)"
    done
else
    fail "no snapshot of frame 0"
fi
cd - > /dev/null

smoke_finish
