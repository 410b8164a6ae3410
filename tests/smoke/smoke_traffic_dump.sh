#!/usr/bin/env bash
# Incidents and the player's squadron in the real program, read through its dump file: a police
# squadron that closes in on its formation points and holds them (the run twice gives the same
# dump), then hovers while the player lands at a city of the current planet, whose surface the
# player has flown out of reach of, turning to line up with the planet; and the start's group out
# of a wormhole near the player that takes up its patrol.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script; the exit status is left in $rc
    fresh_copy "$1"
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3"
}
# ships fields: $3 index, $7 purpose, $8 mode, $24 range, $39 leader, $40 leg, $41 cargo load,
# $42 held ship, $43 beam counter.

# 1. Squadron: the player leaves planet 1's surface behind (10 radii out from planet 2, near no
# planet), three police fighters join at frame 300 and at 700 the player is landed at city 0 of
# planet 1, still the current planet.
cat > "$work/squadron.txt" <<'SCRIPT'
0 mouse 640 512 0
0 draw off
40 near planet 2 10r
300 ship squadron 3 police
700 ship city 1 0
SCRIPT
run squadron 800 "$work/squadron.txt"
[ $rc -eq 0 ] || fail "squadron run exited $rc"
cd "$work/squadron"
members=$(grep -ao 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}' | tr '\n' ' ')
set -- $members
[ $# -eq 3 ] || fail "squadron: $# ships placed ($members)"
for n in $members; do
    modes=$(awk -v n="$n" '$2 == "ships" && $3 == n {print $8}' dump.txt | uniq | head -3 | tr '\n' ' ')
    [ "$modes" = "81 144 145 " ] || fail "squadron ship $n modes: $modes"
    first=$(awk -v n="$n" '$2 == "ships" && $3 == n {print $1, $7, $39; exit}' dump.txt)
    [ "$first" = "300 8 0" ] || fail "squadron ship $n first line (frame purpose leader): $first"
    # Holding formation 525 beyond the player's radius, within 100 of the point.
    range=$(awk -v n="$n" '$1 == 699 && $2 == "ships" && $3 == n {print $24}' dump.txt)
    awk -v r="$range" 'BEGIN {exit !(r > 425 && r < 650)}' ||
        fail "squadron ship $n holds at range $range"
    # $16-$18 its angles (tenths of a degree): held in formation, they turn by more than 10 degrees
    # once it hovers (mode 152) by the landed leader, and then hold still, lined up with the planet.
    turn=$(awk -v n="$n" '$2 == "ships" && $3 == n && ($1 == 699 || $1 == 740 || $1 == 799) {
        printf "%s %s %s %s ", $8, $16, $17, $18 }' dump.txt)
    awk -v t="$turn" 'function wrap(d) { d = (d % 3600 + 3600) % 3600; return d > 1800 ? 3600 - d : d }
        BEGIN { split(t, v, " ")
                turned = wrap(v[6] - v[2]) + wrap(v[7] - v[3]) + wrap(v[8] - v[4])
                exit !(v[1] == 145 && v[5] == 152 && v[9] == 152 && turned > 100 &&
                       v[6] == v[10] && v[7] == v[11] && v[8] == v[12]) }' ||
        fail "squadron ship $n by the landed leader (mode and angles at 699, 740, 799): $turn"
done
grep -aq "Script ship city" error_fl.txt && fail "the landing at city 0 of planet 1 was refused"
run squadron2 800 "$work/squadron.txt"
cmp -s <(clockless "$work/squadron/dump.txt") <(clockless "$work/squadron2/dump.txt") || fail "two squadron runs differ"

# 2. Incidents: the one the start makes, after the system's own traffic, brings a group out of a
# wormhole near the player: the last records made, in mode 81, one purpose, escorts in their slots.
# The system's own traffic may end in a group of the same purpose coming in far away: only ships
# within 20000 of the player count as the start's group.
printf '0 mouse 640 512 0\n' > "$work/incident.txt"
run incident 250 "$work/incident.txt"
[ $rc -eq 0 ] || fail "incident run exited $rc"
cd "$work/incident"
group=$(awk '$1 == 0 && $2 == "ships" {print $3, $7, $8, $13, $14, $15, $24}' dump.txt | tail -7 |
        awk '{ if ($2 != purpose || $3 != 81 || $7 > 20000) { n = 0; purpose = $2 }
               if ($3 == 81 && $7 <= 20000) { n++; idx[n] = $1; x[n] = $4; y[n] = $5; z[n] = $6; r[n] = $7 } }
             END { line = n " " purpose " " r[1]
                   for (i = 2; i <= n; i++)
                       line = line " " sqrt((x[i]-x[1])^2 + (y[i]-y[1])^2 + (z[i]-z[1])^2)
                   print line, "first", idx[1] }')
echo "start incident (ships, purpose, leader range, escort distances, first): $group"
set -- $group
[ "$1" -ge 3 ] && [ "$1" -le 6 ] || fail "the start group has $1 ships"
awk -v r="$3" 'BEGIN {exit !(r > 6500 && r < 10500)}' || fail "the group's leader came in at range $3"
shift 3
while [ $# -gt 0 ] && [ "$1" != first ]; do
    awk -v d="$1" 'BEGIN {exit !(d > 300 && d < 900)}' || fail "an escort stands $1 from its leader"
    shift
done
leader=$2
# (The group takes up its patrol at frame 99; a frame later this police group turns on a pirate.)
patrol=$(awk -v n="$leader" '$1 == 99 && $2 == "ships" && $3 >= n && $8 >= 128 && $8 <= 130' dump.txt | wc -l)
[ "$patrol" -ge 3 ] || fail "99 frames on only $patrol of the group patrol"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: a role met a mode it does not know"

smoke_finish
