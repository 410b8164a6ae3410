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
# (the count moves with where the sun light stands).
[ "$(bmp_blue_in "$work/game/snaps/screen0.bmp" 540 440 740 560)" -lt 300 ] ||
    fail "the player's hull does not reflect the cube map"

smoke_finish
