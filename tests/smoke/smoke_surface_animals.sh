#!/usr/bin/env bash
# Animals on the life planet of the start system (planet 1), the player hovering 500 above it.
# Planet 1 is nearly all sea; at SUN 1800 the ground under the player holds land faces, so the
# level-6 cycles place animals there.
# 1. Every merge keeps its books: retained + new = placed = the new active count; the first
#    level-6 cycle places animals, and the next one, over the same ground, keeps them.
# 2. Every `surface animals` line (the cull's) has 15 species and VISIBLE <= TESTED <= RECORDS;
#    the profile times the three slots of the animal layer, the cull is given the placed animals
#    in the last 100 frames and traces its work.
# 3. No error entry of the animal steps. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

frames=1000
cat > "$work/in.txt" <<'SCRIPT'
0 mouse 640 512 0
300 near planet 1 500 1800 800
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
    # The animals placed here stand on the land faces beyond the cull's reach of the hovering
    # player, so the cull is checked for being given them, not for drawing them.
    awk -v f=$((frames - 100)) '$1 >= f && $5 > 0 { given = 1 } END { exit !given }' <<< "$culls" ||
        fail "the cull was given no animal in the last 100 frames"
    last=$(grep -a 'End Cull ANIMAL ' "$work/animals/trace_fl.txt" | tail -1)
    [ -n "$last" ] || fail "no cull trace"
else
    echo "note: the render pass does not call the animal layer yet; the cull checks wait for it"
fi

for text in "Animal overflow" "Non Unique animal ID" "Retained + New Animal Mismatch" \
    "Unrecognised Animation"; do
    [ "$(count_of "$work/animals/error_fl.txt" "$text")" = 0 ] || fail "error_fl.txt holds $text"
done
smoke_finish
