#!/usr/bin/env bash
# Trees, small plants and grass of the start system's life planet (planet 1), read through the
# dump, the logs, the profile and a snapshot. Planet 1 loads at start-up; at frame 300 the player
# stops 500 above it where the sun stands at 3000 (daylight over forested land: at 0 it is open
# sea), nose 10 degrees below level, and the near-face cycle starts around it.
# 1. Every tree swap writes a `surface veg` line: the first stands trees with no predecessor, the
#    last, a whole cycle at rest later, has every tree linked to its predecessor. At 1000 the
#    player turns to the nearest standing tree and fires: nothing is burnt before, and the swap
#    after the burn reports it, as does every later one. Every near-face publish writes a
#    `surface plants` line: small plants from frame 400 on, no grass. The profile times the cull
#    and the draw; the snapshot at 1400 shows leaves, small plants in its lower half and bark.
# 2. The same placement with grass switched on in user/user.sav (offset 252), run alongside: the
#    same forest, unshot; each publish reports 195 vertices and 234 indices per grassed face, at
#    most 255 faces and some; the grass draw is timed and the snapshot's lower half shows blades.
# Neither run logs a duplicate identity, a lost model, a refused lock or world transform, or a
# bad setting. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

frames=1500
# 1000-1150: the player turns to the nearest standing tree and fires; at 1200 the same placement
# again turns it back, so that both runs' snapshots at 1400 look the same way.
cat > "$work/in.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
300 near planet 1 500 3000 800
1000 aim tree
1001 mouse 0 0 1
1150 mouse 0 0 0
1200 near planet 1 500 3000 800
1395 draw on
1400 key DIK_PERIOD down
1401 key DIK_PERIOD up
1401 draw off
SCRIPT
cat > "$work/in_grass.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
300 near planet 1 500 3000 800
1200 near planet 1 500 3000 800
1395 draw on
1400 key DIK_PERIOD down
1401 key DIK_PERIOD up
1401 draw off
SCRIPT

# The defaults of user/user.sav (version 2) with grass at offset 252 set to the given value.
user_sav() { # folder, grass
    python3 -c "
import struct
d = bytearray(320)
struct.pack_into('<I', d, 0, 2)
d[4:12] = b'none1234'
struct.pack_into('<ffi', d, 204, 12.0, 12.0, 64)
struct.pack_into('<ffI', d, 216, 0.45, 0.52, 1)
struct.pack_into('<IIIIIII', d, 228, 600, 300, 50, 500, 1, 0, $2)
struct.pack_into('<I', d, 276, 11)
struct.pack_into('<III', d, 284, 600, 10000, 5000)
struct.pack_into('<i', d, 308, -1)
struct.pack_into('<i', d, 316, -1)
open('$1/user/user.sav', 'wb').write(d)"
}

check_logs() { # folder
    local e="$work/$1/error_fl.txt" text
    for text in "Non Unique Vegetation ID" "Unable to find Free Poly Def" "Failed to Lock VB" \
        "Failed to set World Transformation" "Invalid setting in user/user.sav"; do
        grep -aq "$text" "$e" && fail "$1: error_fl.txt holds \"$text\""
    done
}

veg_lines() { awk '$2 == "surface" && $3 == "veg" && $4 == 1' "$1"; }
plant_lines() { awk '$2 == "surface" && $3 == "plants"' "$1"; }

timed_in() { # folder, profiler slot, least frames
    local n
    n=$(cd "$work/$1" && profiled "$2")
    [ "${n:-0}" -ge "$3" ] || fail "$1: $2 timed in ${n:-0} frames"
}

# A snapshot's colours, every second pixel of every second row: leaf green (bright, well above the
# ground's grey-green) in the whole picture and in its lower half, bark brown in its upper half,
# and blade green (dark and saturated) in its lower half.
snap_colours() { # bmp
    python3 - "$1" <<'PY'
import sys
W, H = 1280, 1024
d = open(sys.argv[1], 'rb').read()
leaf = leaf_low = bark = blade = 0
for y in range(0, H, 2):
    o = 54 + (H - 1 - y) * W * 3
    for x in range(o, o + W * 3, 6):
        b, g, r = d[x], d[x + 1], d[x + 2]
        if g >= 110 and g - r >= 25 and g - b >= 50:
            leaf += 1
            leaf_low += y >= H // 2
        if y < H // 2 and r >= g + 15 and g >= b and r >= 40:
            bark += 1
        if y >= H // 2 and g < 80 and g - r >= 12 and g - b >= 25:
            blade += 1
print(leaf, leaf_low, bark, blade)
PY
}

# The grass run goes alongside the first, on a screen of its own.
fresh_copy grass
user_sav "$work/grass" 1
(
    run_game grass DEEPFIELD_FRAMES=$frames DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=prof.txt \
        DEEPFIELD_INPUT="$work/in_grass.txt"
    echo $rc > "$work/grass.rc"
) &
grass_run=$!

# 1. Trees, small plants, and a tree burnt by the guns.
run_fresh trees DEEPFIELD_FRAMES=$frames DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=prof.txt \
    DEEPFIELD_INPUT="$work/in.txt"
d="$work/trees/d.txt"
veg=$(veg_lines "$d")
echo "surface veg: $(echo $veg)"
[ "$(echo "$veg" | grep -c .)" -ge 3 ] || fail "trees: fewer than three surface veg lines: $veg"
awk '$5 <= 0 || $6 > $5 { exit 1 }' <<< "$veg" || fail "trees: a swap without trees or over-linked"
head -1 <<< "$veg" | awk '$6 == 0 && $7 == 0 { ok = 1 } END { exit !ok }' ||
    fail "trees: the first swap: $(head -1 <<< "$veg")"
# At rest over the same ground for a whole cycle, every tree of the last swap had a predecessor.
tail -1 <<< "$veg" | awk '$6 > 0 && $6 == $5 { ok = 1 } END { exit !ok }' ||
    fail "trees: the last swap: $(tail -1 <<< "$veg")"
awk '$1 <= 1000 && $7 != 0 { exit 1 }' <<< "$veg" || fail "trees: burnt before the guns fired"
# The first swap after the burn shows it, and every later one keeps it.
awk '$1 > 1000 && $7 > 0 { if (!seen) seen = $7; else if ($7 >= seen) kept = 1 }
     $1 > 1000 && seen && $7 < seen { lost = 1 } END { exit !(kept && !lost) }' <<< "$veg" ||
    fail "trees: no burnt tree that stayed burnt: $veg"
aimed=$(grep -ao 'Aimed at tree [0-9]* distance [0-9]*' "$work/trees/diag_fl.txt")
echo "$aimed"
[ -n "$aimed" ] || fail "trees: aim tree found no tree"
plants=$(plant_lines "$d")
[ -n "$plants" ] || fail "trees: no surface plants line"
awk '$1 >= 400 && $4 <= 0 { exit 1 }' <<< "$plants" ||
    fail "trees: no small plants near the camera: $(awk '$1 >= 400' <<< "$plants" | head -3)"
awk '$5 != 0 || $6 != 0 || $7 != 0 { exit 1 }' <<< "$plants" ||
    fail "trees: grass reported with grass off: $(head -3 <<< "$plants")"
timed_in trees frve_cull_veg 500
timed_in trees frve_render_veg 500
check_logs trees
snap="$work/trees/snaps/screen0.bmp"
if snap_ok "$snap"; then
    read -r leaf leaf_low bark blade < <(snap_colours "$snap")
    echo "trees snapshot: leaf $leaf (lower half $leaf_low), bark $bark"
    [ "${leaf:-0}" -ge 3000 ] && [ "${leaf_low:-0}" -ge 100 ] && [ "${bark:-0}" -ge 300 ] ||
        fail "trees: the snapshot shows too little of trees and plants: leaf $leaf/$leaf_low bark $bark"
else
    fail "trees: no snapshot"
fi

# 2. Grass.
wait $grass_run
[ "$(cat "$work/grass.rc" 2>/dev/null)" = 0 ] || fail "run grass exited $(cat "$work/grass.rc" 2>/dev/null)"
d="$work/grass/d.txt"
# The same forest, unshot.
[ "$(veg_lines "$d" | awk '{ print $1, $5, $6, $7 }')" = "$(awk '{ print $1, $5, $6, 0 }' <<< "$veg")" ] ||
    fail "grass: another forest: $(veg_lines "$d")"
plants=$(plant_lines "$d")
[ -n "$plants" ] || fail "grass: no surface plants line"
awk '$6 != 195 * $5 || $7 != 234 * $5 || $5 > 255 { exit 1 }' <<< "$plants" ||
    fail "grass: plants lines: $(head -3 <<< "$plants")"
awk '$5 > 0 { ok = 1 } END { exit !ok }' <<< "$plants" || fail "grass: no grassed face"
timed_in grass frve_render_grass 500
grep -a "Grass overflow" "$work/grass/error_fl.txt" | grep -av "out of 49700 ( [0-9]* out of 59700)" &&
    fail "grass: an overflow entry names other limits"
check_logs grass
snap="$work/grass/snaps/screen0.bmp"
if snap_ok "$snap" && snap_ok "$work/trees/snaps/screen0.bmp"; then
    read -r _ _ _ blade < <(snap_colours "$snap")
    read -r _ _ _ bare < <(snap_colours "$work/trees/snaps/screen0.bmp")
    echo "grass snapshot: blade green $blade (without grass $bare)"
    [ "${blade:-0}" -ge $((${bare:-0} + 2000)) ] ||
        fail "grass: the snapshot shows no grass: blade green $blade, without grass $bare"
else
    fail "grass: no snapshot"
fi

smoke_finish
