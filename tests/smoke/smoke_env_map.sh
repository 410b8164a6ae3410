#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 9b. The environment cube map switched on (video.sav offset 24): six faces in the last frame's trace,
# none of the map's failures logged, the player's hull no longer its plain blue skin.
fresh_copy
{ for v in 1 -1 -1 -1 1 0 1 0 512 256 512 512 512 512 512 -1; do le32 $v; done; } > "$work/game/user/video.sav"
echo TRACE >> "$work/game/user/debug.txt"
printf '20 key DIK_PERIOD down\n21 key DIK_PERIOD up\n' > "$work/env_input.txt"
(cd "$work/game" && DEEPFIELD_INPUT="$work/env_input.txt" DEEPFIELD_FRAMES=30 DEEPFIELD_WINDOWED=1 \
    DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run with the environment cube map exited $rc"
[ "$(count_of "$work/game/trace_fl.txt" 'START RENDER EM MAP')" = 6 ] ||
    fail "the last frame did not draw the six cube-map faces"
for entry in "Failed to Create surface" "Failed to get attached surface" "Failed to Create Z Buffer" \
    "Failed to Attach Z Buffer" "Failed to Set Render Target" "Unrecogised direction" \
    "Failed to set Projection Transformation" "${scene_errors[@]}"; do
    grep -qF "$entry" "$work/game/error_fl.txt" && fail "error_fl.txt has a \"$entry\" entry with the cube map"
done
# The plain skin shows about 1000 clearly blue pixels in the box, the reflecting hull about 100
# (the count moves with where the sun light stands). What the hull mirrors is mostly black space,
# with the nebula's and the sun's warm light in streaks: about 100 pixels whose red (12 or more)
# stands above their green and blue, where the plain skin shows 3 and a black picture none.
warm_in() { # file x0 y0 x1 y1: pixels of the box whose red, at least 12, is above green and blue
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" '{ x = (NR - 1) % 1280 }
            x >= x0 && x <= x1 && $3 >= 12 && $3 > $2 && $3 > $1 { n++ } END { print n + 0 }'
}
snap="$work/game/snaps/screen0.bmp"
snaps_written "$snap"
blue=$(bmp_blue_in "$snap" 540 440 740 560)
warm=$(warm_in "$snap" 540 440 740 560)
echo "hull box: $blue clearly blue pixels, $warm warm ones"
[ "${blue:-0}" -lt 300 ] || fail "the player's hull shows its plain blue skin ($blue blue pixels)"
[ "${warm:-0}" -ge 30 ] || fail "the player's hull mirrors no light of the sky ($warm warm pixels)"

smoke_finish
