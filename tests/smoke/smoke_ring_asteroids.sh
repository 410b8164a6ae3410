#!/usr/bin/env bash
# Saturn's ring (Sol, planet record 6) becomes an asteroid field around a player at rest in it.
# 1. The start-up takes the ring's tables: "\nAsteroids 4704000 47c700" in diag_fl.txt.
# 2. After `near ring 6` the field is built cycle after cycle: the first `surface ring` line of
#    planet 6 is at level 7 with new asteroids and none carried over; every merge leaves exactly
#    the new count live, and with the player at rest every later one carries all of them over.
# 3. No overflow, duplicate, disorder or mismatch is logged, and no vertex buffer fails to lock.
# 4. The surface pass draws the field once it is live: its cull is timed in 200 frames or more.
# 5. The snapshot at frame 700 shows the rocks in the ring's colours: against one taken at frame 306,
#    before the first merge and from the same place, the band across the ring changes, and what is
#    there now is the ring's warm brown (the planet's disc fills the band: no nebula behind it).
#    Before the first merge (snapshots at 306 and 360) the planet shows clear below the ring's
#    plane: no row there is one flat colour across half the screen or more. So it does at 302,
#    from 50 units over a bright band of the ring (`near ring 6 1.17 50`, back at 304): the ring's
#    own sheet, which has no thickness, is not drawn from within the field, where it would cover
#    the whole lower half of the view with the one texel under the camera.
# 6. Then the player turns to the nearest rock, fires and flies at it: the rock bursts into
#    fragments that drift away from where it stood, and flying through them pushes the ship.
# Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The pointer at the screen's centre: left in a corner it would turn the ship all the while.
cat > "$work/ring.txt" <<'SCRIPT'
0 mouse 640 512 0
5 jump 0
300 near ring 6 1.17 50
302 key DIK_PERIOD down
303 key DIK_PERIOD up
304 near ring 6
306 key DIK_PERIOD down
307 key DIK_PERIOD up
360 key DIK_PERIOD down
361 key DIK_PERIOD up
700 key DIK_PERIOD down
701 key DIK_PERIOD up
702 ship face asteroid
703 mouse 0 0 1
703 key DIK_EQUALS down
740 key DIK_EQUALS up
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

# The pictures: 302 over the band, 306 and 360 before the first merge, 700 with the field, the
# camera at rest in the last three.
[ "$(awk '$2 == "surface" && $3 == "ring" { print $1; exit }' d.txt)" -gt 360 ] ||
    fail "the field was live before the snapshot at 360"
for shot in snaps/screen0.bmp snaps/screen1.bmp snaps/screen2.bmp; do
    snap_readable "$shot" || continue
    # The most pixels one colour takes in a row, over rows 560-870 every 10th.
    flat=$(od -An -v -tx1 -w3840 -j $((54 + (1023 - 870) * 3840)) -N $((311 * 3840)) "$shot" |
        awk 'NR % 10 == 1 { delete c; m = 0
                 for (x = 1; x <= 3840; x += 3) { k = $x $(x + 1) $(x + 2); if (++c[k] > m) m = c[k] }
                 if (m > worst) worst = m }
             END { print worst + 0 }')
    [ "$flat" -lt 640 ] || fail "$shot: a flat slab below the centre line ($flat pixels of one colour in a row)"
done
if snap_ok snaps/screen1.bmp && snap_ok snaps/screen2.bmp && snap_ok snaps/screen3.bmp; then
    # Rows 440-720 cross the ring in front of the planet's disc: the pixels the field changed
    # there, and their mean colour now.
    read -r changed red green blue < <(python3 - snaps/screen1.bmp snaps/screen3.bmp <<'PY'
import sys
W, H = 1280, 1024
a, b = (open(p, 'rb').read() for p in sys.argv[1:3])
n, total = 0, [0, 0, 0]
for y in range(440, 721):
    o = 54 + (H - 1 - y) * W * 3
    for x in range(o, o + W * 3, 3):
        if sum(abs(a[x + k] - b[x + k]) for k in range(3)) > 24:
            n += 1
            for k in range(3):
                total[k] += b[x + 2 - k]
print(n, *(t * 10 // max(n, 1) for t in total))  # tenths
PY
    )
    [ "${changed:-0}" -ge 5000 ] || fail "the field changed ${changed:-0} pixels across the ring"
    # Brown: red over green over blue, red at least 1.3 times blue, not black.
    [ "${red:-0}" -ge 60 ] && [ "$red" -gt "$green" ] && [ "$green" -gt "$blue" ] &&
        [ $((red * 10)) -ge $((blue * 13)) ] ||
        fail "the rocks are not the ring's colour: mean $red $green $blue (tenths)"
else
    fail "the four snapshots were not written"
fi

# FRAME asteroid split X Y Z RADIUS MADE; FRAME asteroid fragment SLOT STATE X Y Z DISTANCE
split=$(awk '$2 == "asteroid" && $3 == "split" && $1 > 702 { print; exit }' d.txt)
set -- $split
[ $# -eq 8 ] && [ "$8" -ge 2 ] || fail "the guns burst no rock into fragments: ${split:-none}"
if [ $# -eq 8 ]; then
    # Each fragment of the burst moves off from the rock's centre, at least 4 a frame.
    awk -v f="$1" -v x="$4" -v y="$5" -v z="$6" '$2 == "asteroid" && $3 == "fragment" && $1 > f {
            d = sqrt(($6 - x) ^ 2 + ($7 - y) ^ 2 + ($8 - z) ^ 2)
            if (!($4 in first)) { first[$4] = $1; near[$4] = d }
            last[$4] = $1; far[$4] = d }
        END { n = 0
            for (s in first) if (far[s] - near[s] >= 4 * (last[s] - first[s]) && last[s] > first[s]) n++
            print n }' d.txt > drift.txt
    [ "$(cat drift.txt)" -ge 2 ] || fail "$(cat drift.txt) fragments drifted away from the burst"
    # The ship coasts from 740: a frame in which it is moved off its velocity and a fragment off
    # its drift is a ram.
    rams=$(awk -v f="$1" '$1 > f && $1 > 740 && $2 == "player" {
            if (px != "" && (($3 - px - $6) ^ 2 + ($4 - py - $7) ^ 2 + ($5 - pz - $8) ^ 2) > 100) pushed[$1] = 1
            px = $3; py = $4; pz = $5 }
        $1 > f && $2 == "asteroid" && $3 == "fragment" {
            s = $4
            if (s in fx) {
                dx = $6 - fx[s]; dy = $7 - fy[s]; dz = $8 - fz[s]
                if (s in vx && ((dx - vx[s]) ^ 2 + (dy - vy[s]) ^ 2 + (dz - vz[s]) ^ 2) > 100) bumped[$1] = 1
                vx[s] = dx; vy[s] = dy; vz[s] = dz
            }
            fx[s] = $6; fy[s] = $7; fz[s] = $8 }
        END { n = 0; for (t in pushed) if ((t in bumped) || ((t + 1) in bumped)) n++; print n }' d.txt)
    [ "${rams:-0}" -ge 1 ] || fail "flying through the fragments never pushed the ship"
fi

for bad in "Asteroid overflow" "Non Unique asteroid ID" "Out of order faces" \
    "Retained + New Asteroid Mismatch" "Failed to Lock VB"; do
    [ "$(count_of error_fl.txt "$bad")" = 0 ] || fail "error_fl.txt holds \"$bad\""
done
smoke_finish
