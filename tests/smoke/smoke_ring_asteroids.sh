#!/usr/bin/env bash
# Saturn's ring (Sol, planet record 6) becomes an asteroid field around a player at rest in it.
# 1. The start-up takes the ring's tables: "\nAsteroids 4704000 47c700" in diag_fl.txt.
# 2. After `near ring 6` the field is built cycle after cycle: the first `surface ring` line of
#    planet 6 is at level 7 with new asteroids and none carried over; every merge leaves exactly
#    the new count live, and with the player at rest every later one carries all of them over.
# 3. No overflow, duplicate, disorder or mismatch is logged, and no vertex buffer fails to lock.
# 4. The surface pass draws the field once it is live: its cull is timed in 200 frames or more.
# Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

cat > "$work/ring.txt" <<'SCRIPT'
5 jump 0
300 near ring 6
700 key DIK_PERIOD down
701 key DIK_PERIOD up
SCRIPT
run_fresh ring DEEPFIELD_FRAMES=800 DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=prof.txt \
    DEEPFIELD_INPUT="$work/ring.txt"
cd "$work/ring" || exit 1
contains diag_fl.txt '\nAsteroids 4704000 47c700' || fail "diag_fl.txt has no Asteroids line"

# FRAME surface ring PLANET LEVEL FACES NEW RETAINED ACTIVE
awk '$2 == "surface" && $3 == "ring" && $4 == 6' d.txt > ring.txt
[ "$(wc -l < ring.txt)" -ge 2 ] || fail "fewer than two merges of planet 6's field: $(wc -l < ring.txt)"
read -r _ _ _ _ level _ new retained _ < ring.txt
[ "${level:-}" = 7 ] && [ "${new:-0}" -gt 0 ] && [ "${retained:-}" = 0 ] ||
    fail "the first merge: $(head -1 ring.txt)"
awk '$7 != $9' ring.txt | grep -q . && fail "a merge whose live count is not its new count"
awk 'NR > 1 && $8 != $7' ring.txt | grep -q . && fail "a later merge that did not carry the field over"

culled=$(awk '$1 == "frrg_cull_asteroid" { print $2 }' prof.txt)
[ "${culled:-0}" -ge 200 ] || fail "the ring's cull was timed in ${culled:-0} frames"

for bad in "Asteroid overflow" "Non Unique asteroid ID" "Out of order faces" \
    "Retained + New Asteroid Mismatch" "Failed to Lock VB"; do
    [ "$(count_of error_fl.txt "$bad")" = 0 ] || fail "error_fl.txt holds \"$bad\""
done
smoke_finish
