#!/usr/bin/env bash
# The player's guns against the animals and trees of the start system's life planet (planet 1),
# read through the `shots` and `surface` lines of the dump. At frame 300 the player stops 500 above
# its grassland at SUN 3000, pitch 1000; from 1000 on it turns to the nearest live animal every 5
# frames and fires every gun until 1200.
# 1. An animal dies under the guns.
# 2. A laser tests the animals first and the trees after them, and every target it meets cuts it
#    short, so it ends at the last one tested. At frame 1000 the nearest live animal is about 255
#    out ("Aimed at animal N distance D" in diag_fl.txt), and in frames 1001-1002 both of the
#    player's lasers, aimed at it, meet a tree about 100 out on the way: they end at the tree, short
#    of the animal (with the trees tested first they reached on to the animal). A `shots laser`
#    line's point is the beam's far end.
# No error entry of the shots. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

{
    echo "0 mouse 640 512 0"
    echo "0 draw off" # no check reads a picture
    echo "300 near planet 1 500 3000 1000"
    echo "1000 aim animal"
    echo "1001 mouse 0 0 1"
    for f in $(seq 1005 5 1195); do echo "$f aim animal"; done
    echo "1200 mouse 0 0 0"
} > "$work/in.txt"
run_fresh shots DEEPFIELD_FRAMES=1210 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in.txt"
d="$work/shots/d.txt"

# 1. FRAME surface animals SPECIES RECORDS TESTED VISIBLE NEAR DEAD
awk '$2 == "surface" && $3 == "animals" && $1 > 1001 && $9 > 0 { dead = 1 } END { exit !dead }' "$d" ||
    fail "no animal died under the guns"

# 2. FRAME shots laser INDEX SHIP X Y Z AGE, against the player line's position (FRAME player X Y Z).
ends=$(awk '$2 == "player" { x[$1] = $3; y[$1] = $4; z[$1] = $5 }
    $2 == "shots" && $3 == "laser" && $5 == 0 && $1 >= 1001 && $1 <= 1002 {
        printf "%d:%.0f ", $1, sqrt(($6 - x[$1])^2 + ($7 - y[$1])^2 + ($8 - z[$1])^2) }' "$d")
aimed=$(grep -a -m1 -o 'Aimed at animal [0-9]* distance [0-9]*' "$work/shots/diag_fl.txt" | awk '{print $6}')
echo "the player's lasers end (frame:distance): $ends; the animal aimed at first: $aimed"
[ -n "$aimed" ] && [ "$aimed" -gt 200 ] || fail "no live animal more than 200 out at frame 1000: '$aimed'"
awk -v e="$ends" -v a="${aimed:-0}" 'BEGIN { n = split(e, v, " ")
    for (i = 1; i <= n; ++i) { split(v[i], p, ":"); if (p[2] < 60 || p[2] > 160 || p[2] > a - 50) exit 1 }
    exit n != 4 }' || fail "the lasers in frames 1001-1002 do not end at the tree in front of the animal: $ends"

for text in "Unable to Find Gun Fire" "Too Many Bounding Spheres"; do
    [ "$(count_of "$work/shots/error_fl.txt" "$text")" = 0 ] || fail "error_fl.txt holds $text"
done
smoke_finish
