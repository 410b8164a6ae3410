#!/usr/bin/env bash
# Guns, hits and explosions in the real program, read through its dump, profile and log files: the
# player firing at a parked ship, a ship destroyed by the X key with its sparks, and a run without
# the bark cylinder model, which must fail. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script; the exit status is left in $rc
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3" DEEPFIELD_PROFILE=prof.txt
}
# The user settings with the flight keys X and Y switched on (target_keys, offset 268).
target_keys() {
    python3 -c "
import struct
d = bytearray(320)
struct.pack_into('<I', d, 0, 2)
d[4:12] = b'none1234'
struct.pack_into('<I', d, 268, 1)
open('$1/user/user.sav', 'wb').write(d)"
}

# 1. Firing: the player stops, a ship is parked 800 ahead, the trigger is held for 300 frames.
cat > "$work/fire.txt" <<'SCRIPT'
0 mouse 640 512 0
360 key DIK_MINUS down
440 key DIK_MINUS up
450 place 4 2 0 0 800
470 mouse 0 0 1
490 key DIK_PERIOD down
491 key DIK_PERIOD up
770 mouse 0 0 0
SCRIPT
fresh_copy fire
run fire 800 "$work/fire.txt"
[ $rc -eq 0 ] || fail "firing run exited $rc"
cd "$work/fire"
moves=$(profiled sc_move_objects)
for slot in kzgn_move_gun_fire kzgn_move_rail_gun_fire kzgn_move_laser_gun_fire \
            kzgn_det_gun_fire_ship_hit; do
    [ "$(profiled $slot)" = "$moves" ] || fail "prof.txt: $slot timed in $(profiled $slot) of $moves frames"
done
for slot in co_prep_det_ship_hit co_det_ship_2d_hit; do
    [ -n "$(profiled $slot)" ] || fail "prof.txt: $slot never timed"
done
frames=$(awk '$2 == "shots" && $3 != "spark" && $5 == 0 && $1 >= 472 && $1 <= 770 {print $1}' dump.txt |
         sort -un | wc -l)
[ "$frames" = 299 ] || fail "shots of the player's ship in $frames of the frames 472-770"
# The system's own armed ships fight among themselves; only the player's shots wait for the trigger.
[ -z "$(awk '$2 == "shots" && $1 < 470 && $5 == 0' dump.txt | grep -v ' spark ')" ] ||
    fail "shots before the trigger was pressed"
parked=$(grep -o 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}')
shields=$(awk -v n="$parked" '$2 == "ships" && $3 == n && ($1 == 460 || $1 == 799) {print $21}' dump.txt |
          tr '\n' ' ')
set -- $shields
[ $# -eq 2 ] && [ "$2" -lt "$1" ] || fail "the parked ship's shields did not fall: $shields"
grep -q "Unable to Find Gun Fire" error_fl.txt && fail "error_fl.txt: a shot block was lost"
grep -q "Too Many Bounding Spheres" error_fl.txt && fail "error_fl.txt: a sphere list overflowed"

# 2. Destruction: X destroys the targeted parked ship at frame 480; its sparks live 50 frames.
cat > "$work/destroy.txt" <<'SCRIPT'
0 mouse 640 512 0
360 key DIK_MINUS down
440 key DIK_MINUS up
450 place 4 2 0 0 600
451 ship target last
480 key DIK_X down
481 key DIK_X up
SCRIPT
fresh_copy destroy
target_keys "$work/destroy"
run destroy 531 "$work/destroy.txt"
[ $rc -eq 0 ] || fail "destruction run exited $rc"
cd "$work/destroy"
n=$(grep -o 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}')
[ -n "$(awk -v n="$n" '$1 == 479 && $2 == "ships" && $3 == n' dump.txt)" ] || fail "ship $n missing at 479"
[ -z "$(awk -v n="$n" '$1 >= 480 && $2 == "ships" && $3 == n' dump.txt)" ] || fail "ship $n still there from 480"
sparks() { awk -v f="$1" '$1 == f && $2 == "shots" && $3 == "spark"' dump.txt | wc -l; }
[ "$(sparks 480)" -ge 100 ] || fail "only $(sparks 480) sparks at 480"
[ "$(sparks 528)" -gt 0 ] || fail "no sparks left at 528"
[ "$(sparks 529)" = 0 ] || fail "$(sparks 529) sparks left at 529"

# The same with tracing: the destroyed ship's last update names it a wreck in mode EXPLODING.
fresh_copy trace
target_keys "$work/trace"
echo "TRACE" >> "$work/trace/user/debug.txt"
run trace 481 "$work/destroy.txt"
[ $rc -eq 0 ] || fail "traced run exited $rc"
grep -q "^Ship $n - 6  c Range" "$work/trace/trace_fl.txt" || fail "trace_fl.txt: no 'Ship $n - 6  c Range' line"

# 3. Without the bark cylinder the start-up ends with an error.
fresh_copy nocyl
rm -f "$work/nocyl/objects/cylinder8.txt"
echo "0 mouse 640 512 0" > "$work/nocyl.txt"
run nocyl 5 "$work/nocyl.txt"
[ $rc -ne 0 ] || fail "a run without objects/cylinder8.txt exited 0"
grep -q "Unable to open File objects/cylinder8.txt" "$work/nocyl/error_fl.txt" ||
    fail "error_fl.txt: no entry for the missing objects/cylinder8.txt"

smoke_finish
