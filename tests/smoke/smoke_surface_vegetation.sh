#!/usr/bin/env bash
# Trees, small plants and grass of the start system's life planet (planet 1), read through the
# dump and the logs. Planet 1 loads at start-up and its first cycles, seen from afar, cover its
# land; the placement 500 above it at frame 300 (over its sea, as every placement there is) then
# starts the near-face cycle.
# 1. Every tree swap writes a `surface veg` line: the first cycles stand trees, and from the
#    second swap on every tree has taken over its predecessor's state; nothing is burnt. Every
#    near-face publish writes a `surface plants` line, with no grass.
# 2. The same with grass switched on in user/user.sav (offset 252): the same forest, and each
#    publish reports 195 vertices and 234 indices per grassed face, at most 255 faces.
# Neither run logs a duplicate identity, a lost model, a refused lock or world transform, or a
# bad setting. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

frames=420
cat > "$work/in.txt" <<'SCRIPT'
0 mouse 640 512 0
300 near planet 1 500 0 800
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

# 1. Trees and small plants.
run_fresh trees DEEPFIELD_FRAMES=$frames DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in.txt"
d="$work/trees/d.txt"
veg=$(veg_lines "$d")
[ "$(echo "$veg" | grep -c .)" -ge 2 ] || fail "trees: fewer than two surface veg lines: $veg"
echo "$veg" | head -1 | awk '$5 > 0 && $6 == 0 && $7 == 0 { ok = 1 } END { exit !ok }' ||
    fail "trees: the first swap: $(echo "$veg" | head -1)"
echo "$veg" | tail -n +2 | awk '$5 <= 0 || $6 != $5 || $7 != 0 { exit 1 }' ||
    fail "trees: later swaps: $veg"
[ -n "$(plant_lines "$d")" ] || fail "trees: no surface plants line"
plant_lines "$d" | awk '$5 != 0 || $6 != 0 || $7 != 0 { exit 1 }' ||
    fail "trees: grass reported with grass off: $(plant_lines "$d" | head -3)"
check_logs trees

# 2. Grass.
fresh_copy grass
user_sav "$work/grass" 1
run_game grass DEEPFIELD_FRAMES=$frames DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in.txt"
[ $rc -eq 0 ] || fail "run grass exited $rc"
d="$work/grass/d.txt"
[ "$(veg_lines "$d")" = "$veg" ] || fail "grass: another forest: $(veg_lines "$d")"
[ -n "$(plant_lines "$d")" ] || fail "grass: no surface plants line"
plant_lines "$d" | awk '$6 != 195 * $5 || $7 != 234 * $5 || $5 > 255 { exit 1 }' ||
    fail "grass: plants lines: $(plant_lines "$d" | head -3)"
grep -a "Grass overflow" "$work/grass/error_fl.txt" | grep -av "out of 49700 ( [0-9]* out of 59700)" &&
    fail "grass: an overflow entry names other limits"
check_logs grass

smoke_finish
