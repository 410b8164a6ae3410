#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The player's own tractor beam seen from the cockpit: before station 1, a fighter wreck is placed
# below the player and "[" reaches out to it. The cockpit camera stands at the ship's centre; the
# beam's rings run down from there along the ship's up axis and glow across the bottom of the view,
# while the player's hull, which the camera sits inside, stays undrawn. Snapshot 0 is taken the
# frame before "[", snapshot 1 with the beam reaching out.
# ships fields: $3 index, $23 tractor state, $42 held ship; player: $19 view kind.
fresh_copy
cat > "$work/game/in.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
299 draw on
300 near station 1
301 place 4 6 0 300 0 99
301 key DIK_PERIOD down
302 key DIK_PERIOD up
302 key DIK_LBRACKET down
303 key DIK_LBRACKET up
320 key DIK_PERIOD down
321 key DIK_PERIOD up
SCRIPT
run_game game DEEPFIELD_FRAMES=325 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT=in.txt
[ $rc -eq 0 ] || fail "cockpit beam run exited $rc"
cd "$work/game" || exit 1
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
wreck=$(last_placed)
[ -n "$wreck" ] || fail "no wreck was placed"
beam=$(awk '$1 == 320 && $2 == "ships" && $3 == 0 {print $23 ":" $42}' dump.txt)
[ "$beam" = "10:$wreck" ] || fail "frame 320: the beam is $beam, not reaching out to the wreck"
view=$(awk '$1 == 320 && $2 == "player" {print $19}' dump.txt)
[ "$view" = 0 ] || fail "frame 320: view kind $view, not the cockpit"
snaps_written snaps/screen0.bmp snaps/screen1.bmp
# The glow: near-white pixels in the band under the station, left and right of the radar window
# (sampled every 4th pixel of rows 840-1000); without the beam the band holds a handful.
glow() { echo $(($(count_lit "$1" 0 840 480 1000 4 235) + $(count_lit "$1" 790 840 1279 1000 4 235))); }
before=$(glow snaps/screen0.bmp)
after=$(glow snaps/screen1.bmp)
echo "bright pixels in the band: $before before \"[\", $after with the beam"
[ "${before:-0}" -lt 500 ] || fail "the band glows before the beam is on ($before)"
[ "${after:-0}" -gt 3000 ] || fail "the player's beam does not glow in the cockpit view ($after)"
# The hull: drawn from inside, the cockpit's blue nose would fill the middle of the view (some
# 64000 of these 104661 pixels); the station seen past it is a quarter of that.
for s in 0 1; do
    blue=$(bmp_blue_in snaps/screen$s.bmp 440 420 840 680)
    [ "${blue:-0}" -lt 40000 ] || fail "snapshot $s: the player's hull covers the view ($blue blue pixels)"
done
for e in "${scene_errors[@]}"; do
    grep -qF "$e" error_fl.txt && fail "error_fl.txt: $e"
done

smoke_finish
