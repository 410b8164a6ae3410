#!/usr/bin/env bash
# The collision pass in the real program, read through its dump, profile and trace files: the
# nearest ship of the player and a ship placed beside it, the pass's profiler slots and traces, and
# the player flying into a parked ship, which is shoved aside instead of flown through.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script; the exit status is left in $rc
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3" DEEPFIELD_PROFILE=prof.txt
}
placed() { grep -o 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}'; }

# 1. A ship placed 600 to the player's right: each names the other as its nearest ship.
printf '0 mouse 640 512 0\n250 place 4 2 600 0 0\n' > "$work/beside.txt"
fresh_copy beside
echo "TRACE" >> "$work/beside/user/debug.txt"
run beside 300 "$work/beside.txt"
[ $rc -eq 0 ] || fail "run with a ship beside the player exited $rc"
cd "$work/beside"
n=$(placed)
[ -n "$n" ] || fail "no ship was placed"
# The last four fields of a ships line: nearest ship and its distance, nearest station and its.
bad=$(awk -v n="$n" '$2 == "ships" && $1 >= 251 && ($3 == 0 || $3 == n) {
          other = $3 == 0 ? n : 0
          if ($33 != other) print $1, $3, "nearest", $33
          d[$1, $3] = $34; s[$1, $3] = $35 " " $36; f[$1] = 1
      }
      END { for (k in f) if (d[k, 0] != d[k, n] || s[k, 0] == "") print k, "distances", d[k, 0], d[k, n] }' dump.txt)
[ -z "$bad" ] || fail "nearest ships from frame 251: $(echo "$bad" | head -3)"
d=$(awk -v n="$n" '$1 == 251 && $2 == "ships" && $3 == 0 {print $34}' dump.txt)
awk -v d="$d" 'BEGIN {exit !(d > 550 && d < 650)}' || fail "the placed ship is $d from the player"
# A lone record's reset values hold while the system's stations are all in use or none are.
stations=$(awk '$2 == "station"' dump.txt | wc -l)
if [ "$stations" = 0 ]; then
    [ -z "$(awk '$2 == "ships" && ($35 != -1 || $36 != 1e+10)' dump.txt)" ] ||
        fail "a nearest station in a system without stations"
else
    [ -z "$(awk '$2 == "ships" && $35 == -1' dump.txt)" ] || fail "a ship without a nearest station"
fi
moves=$(profiled sc_move_objects)
for slot in co_det_collision co_det_ship_ship_collision co_det_ship_asteroid_collision \
            co_det_ship_station_collision co_det_ship_city_collision; do
    [ "$(profiled $slot)" = "$moves" ] || fail "prof.txt: $slot timed in $(profiled $slot) of $moves frames"
done
for head in co_det_collision co_det_ship_ship_collision co_det_ship_station_collision \
            cobd_det_ship_city_collision; do
    grep -A1 "^FUNCTION : $head (" trace_fl.txt | grep -q "^Start Determining Collisions" ||
        fail "trace_fl.txt: no 'Start Determining Collisions' under $head"
done
grep -A1 "^FUNCTION : co_det_collision (" trace_fl.txt | grep -q "^End Determining Collisions" ||
    fail "trace_fl.txt: no 'End Determining Collisions' under co_det_collision"
for entry in "Too Many Bounding Spheres" "Unknown Collision mechanism" "City DB entry"; do
    grep -q "$entry" error_fl.txt && fail "error_fl.txt: $entry"
done

# 2. The player flies at its arrival speed into a ship parked 400 ahead: the parked ship is
# shoved and the two never pass through each other.
printf '0 mouse 640 512 0\n250 place 4 2 0 0 400\n' > "$work/ram.txt"
fresh_copy ram
run ram 340 "$work/ram.txt"
[ $rc -eq 0 ] || fail "ramming run exited $rc"
cd "$work/ram"
n=$(placed)
closest=$(awk -v n="$n" '$2 == "ships" && $3 == 0 && $1 > 250 {print $34}' dump.txt | sort -g | head -1)
# The player closes at 15 a frame; the nearest the two centres come is about 95-130 by the load
# and the designs the system drew, and flying through would take them far nearer.
awk -v d="$closest" 'BEGIN {exit !(d > 75)}' || fail "the player came within $closest of the parked ship"
start=$(awk -v n="$n" '$1 == 251 && $2 == "ships" && $3 == n {print $13, $14, $15}' dump.txt)
end=$(awk -v n="$n" '$1 == 339 && $2 == "ships" && $3 == n {print $13, $14, $15}' dump.txt)
[ -n "$start" ] && [ "$start" != "$end" ] || fail "the parked ship never moved: $start"

smoke_finish
