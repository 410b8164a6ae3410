# Animals on the life planet of the start system (planet 1), the player hovering 500 above its
# day side at SUN 3000 (SUN 0 is open sea), nose 10 degrees down over grassland where a cycle
# places about 3400 animals, a dozen or more of them near enough to be drawn. The start system's
# pirates reach a player who stays put at about frame 1450 and kill it by 1700, after which the
# camera circles the wreck: at 700 the player jumps into the same system again (the pirates start
# over, far off) and is placed there again at 750, so the run ends before they come.
# 1. Every merge keeps its books: retained + new = placed = the new active count; the first
#    level-6 cycle places animals, and the next one, over the same ground, keeps them.
# 2. Every `surface animals` line (the cull's) has 15 species and VISIBLE <= TESTED <= RECORDS;
#    the profile times the three slots of the animal layer in 500 frames or more; every line of
#    the last 500 frames draws animals, and the last "End Cull ANIMAL " trace line says so.
# 3. The guns: from frame 1150 the player turns to the nearest live animal every 5 frames, firing
#    until 1450, then keeps turning to it every 10 frames as a watcher would (animals walk out of
#    a still view); an animal dies, and the later aims find the others moving.
# 4. No error entry of the animal steps. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

frames=2000
{
    echo "0 mouse 640 512 0"
    echo "0 draw off" # no check reads a picture
    echo "300 near planet 1 500 3000 800"
    echo "700 jump 3821"
    echo "750 near planet 1 500 3000 800"
    echo "1150 aim animal"
    echo "1151 mouse 0 0 1"
    for f in $(seq 1155 5 1445); do echo "$f aim animal"; done
    echo "1450 mouse 0 0 0"
    for f in $(seq 1450 10 1990); do echo "$f aim animal"; done
} > "$work/in.txt"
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
for slot in fran_cull_animal fran_move_animals fran_render_animal; do
    n=$(cd "$work/animals" && profiled $slot)
    [ "${n:-0}" -ge 500 ] || fail "$slot timed in ${n:-0} frames"
done
tail_lines=$(awk -v f=$((frames - 500)) '$1 >= f' <<< "$culls")
[ -n "$tail_lines" ] || fail "no cull line in the last 500 frames"
bad=$(awk '$7 == 0' <<< "$tail_lines")
[ -z "$bad" ] || fail "cull lines of the last 500 frames that draw no animal: $(head -3 <<< "$bad")"
awk '$8 > 0 { near = 1 } END { exit !near }' <<< "$tail_lines" ||
    fail "no animal near in the last 500 frames"
# "End Cull ANIMAL VISIBLE TESTED out of RECORDS TICK T"
last=$(grep -a 'End Cull ANIMAL ' "$work/animals/trace_fl.txt" | tail -1)
awk '{ for (i = 1; i < NF; ++i) if ($i == "ANIMAL") exit !($(i + 1) > 0); exit 1 }' \
    <<< "$last" || fail "the last cull trace drew no animal: $last"

# FRAME player X Y Z VX VY VZ AX AY AZ SPEED ACCELERATION HULL SHIELDS MODE ...: still flying at
# the end, so the last 500 frames are the player's view and not the wreck's.
awk '$2 == "player" { hull = $14; mode = $16 } END { exit !(hull > 0 && mode != 12) }' "$d" ||
    fail "the player did not live to the end of the run"

# The kill: a line after the first shot counts a dead animal; the aims after it (one every 5
# frames, the player at rest) meet changing distances, so the others go on moving.
awk '$1 > 1151 && $9 > 0 { dead = 1 } END { exit !dead }' <<< "$culls" ||
    fail "no animal died under the guns"
kill=$(awk '$1 > 1151 && $9 > 0 { print $1; exit }' <<< "$culls")
aims=$(grep -ao 'Aimed at animal [0-9]* distance [0-9]*' "$work/animals/diag_fl.txt")
[ "$(wc -l <<< "$aims")" -ge 50 ] || fail "fewer than 50 aims: $(wc -l <<< "$aims")"
# An aim in the frame after a merge finds the list pointing into the table that is no longer
# active and turns nowhere; there are three merges after 1150.
misses=$(count_of "$work/animals/error_fl.txt" "Script aim: no live animal near")
[ "${misses:-0}" -le 3 ] || fail "$misses aims found no live animal"
echo "note: first dead animal at frame ${kill:-none}"
moved=$(tail -40 <<< "$aims" | awk '{ print $4, $6 }' | sort -u | wc -l)
[ "$moved" -ge 3 ] || fail "the last aims met the same few distances, nothing moves: $(tail -3 <<< "$aims")"

for text in "Animal overflow" "Non Unique animal ID" "Retained + New Animal Mismatch" \
    "Unrecognised Animation"; do
    [ "$(count_of "$work/animals/error_fl.txt" "$text")" = 0 ] || fail "error_fl.txt holds $text"
done
smoke_finish
