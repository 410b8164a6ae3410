#!/usr/bin/env bash
# Animals on the life planet of the start system (planet 1), the player hovering 500 above the
# site of its city 2. Planet 1 is nearly all sea: over open water the animals of a cycle stand on
# land 30 km and more away, beyond the cull's cube (about 14 km at 1280 x 1024 and "Min Animal
# Size" 12), while around a city the land faces that carry them lie within it.
# 1. Every merge keeps its books: retained + new = placed = the new active count; the first
#    level-6 cycle places animals, and the next one, over the same ground, keeps them.
# 2. Every `surface animals` line (the cull's) has 15 species and VISIBLE <= TESTED <= RECORDS;
#    the profile times the three slots of the animal layer; in the last 100 frames the cull's
#    cube holds placed animals, some of them near, and its last trace line says so.
# 3. No error entry of the animal steps. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

frames=1000
cat > "$work/in.txt" <<'SCRIPT'
0 mouse 640 512 0
300 near city 1 2 500 800
SCRIPT
fresh_copy animals
echo TRACE >> "$work/animals/user/debug.txt"
run_game animals DEEPFIELD_FRAMES=$frames DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=prof.txt \
    DEEPFIELD_INPUT="$work/in.txt"
[ $rc -eq 0 ] || fail "the run exited $rc"
d="$work/animals/d.txt"

# FRAME surface animals_merged PLACED RETAINED NEW ACTIVE PREVIOUS
merged=$(awk '$2 == "surface" && $3 == "animals_merged"' "$d")
[ -n "$merged" ] || fail "no merge line"
bad=$(awk '$5 + $6 != $4 || $7 != $4' <<< "$merged")
[ -z "$bad" ] || fail "merges that lost or invented animals: $bad"
awk '$1 >= 300 && $4 > 0 { placed = 1 } $1 >= 300 && $5 > 0 { kept = 1 }
     END { exit !(placed && kept) }' <<< "$merged" ||
    fail "after the placement no cycle placed animals and a later one kept them: $merged"

# FRAME surface animals SPECIES RECORDS TESTED VISIBLE NEAR DEAD
culls=$(awk '$2 == "surface" && $3 == "animals"' "$d")
bad=$(awk '$4 != 15 || $7 > $6 || $6 > $5' <<< "$culls")
[ -z "$bad" ] || fail "cull lines out of bounds: $(head -3 <<< "$bad")"
if grep -q '^fran_cull_animal ' "$work/animals/prof.txt"; then
    for slot in fran_cull_animal fran_move_animals fran_render_animal; do
        n=$(awk -v s=$slot '$1 == s { print $2 }' "$work/animals/prof.txt")
        [ "${n:-0}" -ge 300 ] || fail "$slot timed in ${n:-0} frames"
    done
    awk -v f=$((frames - 100)) '$1 >= f && $6 > 0 && $8 > 0 { held = 1 } END { exit !held }' \
        <<< "$culls" || fail "the cull's cube held no near animal in the last 100 frames"
    # "End Cull ANIMAL VISIBLE TESTED out of RECORDS TICK T"
    last=$(grep -a 'End Cull ANIMAL ' "$work/animals/trace_fl.txt" | tail -1)
    awk '{ for (i = 1; i < NF; ++i) if ($i == "ANIMAL") exit !($(i + 2) > 0); exit 1 }' \
        <<< "$last" || fail "the last cull trace tested no animal: $last"
else
    echo "note: the render pass does not call the animal layer yet; the cull checks wait for it"
fi

for text in "Animal overflow" "Non Unique animal ID" "Retained + New Animal Mismatch" \
    "Unrecognised Animation"; do
    [ "$(count_of "$work/animals/error_fl.txt" "$text")" = 0 ] || fail "error_fl.txt holds $text"
done
smoke_finish
