#!/usr/bin/env bash
# Missiles and vapour trails in the real program, read through its dump, profile, logs and a
# snapshot: the player launches from magazine 0 with key 1; the missile flies, burns out and is
# gone; the trails are built every frame; the materialising ship is pictured with its trail.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

prepare() { # folder
    fresh_copy "$1"
    mkdir -p "$work/$1/snaps"
}
run() { # folder, frames, script; the exit status is left in $rc
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3" DEEPFIELD_PROFILE=prof.txt
}

# 1. The launch: the player stops, presses 1 at 460; a snapshot at 120 shows the trail.
cat > "$work/launch.txt" <<'SCRIPT'
0 mouse 640 512 0
120 key DIK_COMMA down
121 key DIK_COMMA up
360 key DIK_MINUS down
440 key DIK_MINUS up
460 key DIK_1 down
461 key DIK_1 up
SCRIPT
prepare launch
run launch 1100 "$work/launch.txt"
[ $rc -eq 0 ] || fail "launch run exited $rc"
cd "$work/launch"
# The system's own traffic may fire missiles of its own: the player's are those launched by ship 0.
missiles() { awk -v f="$1" '$1 == f && $2 == "shots" && $3 == "missile"' dump.txt; }
own() { awk -v f="$1" '$1 == f && $2 == "shots" && $3 == "missile" && $5 == 0' dump.txt; }
[ "$(missiles 459 | wc -l)" = 0 ] || fail "a missile before the key"
[ "$(missiles 460 | wc -l)" = 1 ] || fail "frame 460 has $(missiles 460 | wc -l) missile lines"
[ "$(missiles 460 | awk '{print $5}')" = 0 ] || fail "the missile of 460 is not the player's"
[ "$(own 1099 | wc -l)" = 0 ] || fail "the player's missile still in flight at 1099"
# It flies at a constant speed: the same step between frames along its path.
step() { # frame: distance moved since the frame before
    awk -v f="$1" '$2 == "shots" && $3 == "missile" && $5 == 0 && ($1 == f - 1 || $1 == f) {
        i = n + 0; x[i] = $6; y[i] = $7; z[i] = $8; n = i + 1 }
        END { if (n == 2) printf "%.2f", sqrt((x[1]-x[0])^2 + (y[1]-y[0])^2 + (z[1]-z[0])^2) }' dump.txt
}
[ -n "$(step 470)" ] && [ "$(step 470)" = "$(step 700)" ] || fail "missile steps $(step 470) and $(step 700) differ"
# Its life: state 14 while flying, 12 the frame after it burns out, gone the frame after.
last=$(awk '$2 == "shots" && $3 == "missile" && $5 == 0 {f = $1; s = $10} END {print f, s}' dump.txt)
[ "${last#* }" = 12 ] || fail "the missile's last line is not state 12: $last"
[ "$(profiled kzvp_create_vapour_trails)" = "$(profiled sc_move_objects)" ] ||
    fail "prof.txt: kzvp_create_vapour_trails timed in $(profiled kzvp_create_vapour_trails) frames"
grep -q "Failed to Create D3D Vertex Buffer" error_fl.txt && fail "error_fl.txt: a trail buffer failed"
grep -q "Vapour Trail Vert" diag_fl.txt && fail "diag_fl.txt: the trail buffers ran out"
# The snapshot: the materialising ship seen from behind, with a pale-blue trail below it.
snaps_written snaps/screen0.bmp
trail_pixels() { # pale blue (blue high, blue above red by 60) in the box x 600-680, y 700-1000
    snap_readable snaps/screen0.bmp || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - 1000) * 3840)) -N $((301 * 3840)) snaps/screen0.bmp |
        awk '{ x = (NR - 1) % 1280 } x >= 600 && x <= 680 && $1 > 150 && $1 > $3 + 60 { n++ }
             END { print n + 0 }'
}
[ "$(trail_pixels)" -gt 2000 ] || fail "the snapshot shows no trail behind the ship ($(trail_pixels))"

# 2. Traced: the last frame names the flying missile without a target.
prepare trace
echo "TRACE" >> "$work/trace/user/debug.txt"
run trace 461 "$work/launch.txt"
[ $rc -eq 0 ] || fail "traced run exited $rc"
grep -q "Moving Missile e -> Target Addr : ffffffff" "$work/trace/trace_fl.txt" ||
    fail "trace_fl.txt: no 'Moving Missile e -> Target Addr : ffffffff'"
grep -q "Number of Misiles 1" "$work/trace/trace_fl.txt" ||
    fail "trace_fl.txt: no 'Number of Misiles 1'"

smoke_finish
