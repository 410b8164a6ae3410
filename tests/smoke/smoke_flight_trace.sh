#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 9. The flight scene: each frame's trace shows the scene passes and the general objects; none of
# the renderers' failures is logged.
fresh_copy
echo TRACE >> "$work/game/user/debug.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=60 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 DEEPFIELD_DUMP=dump.txt \
    xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "traced flight run exited $rc"
in_order "$work/game/trace_fl.txt" 'Start Render Objects : 0' 'Start Render Sun' 'Start Render Planets' \
    'Start Render Planets 0 ' 'Render Ships' 'Number of Ships ' \
    'Render Missiles' 'Number of Misiles ' 'Render Stations' 'Render Objects' 'Culling Faces 0' 'Render Gun Fire' \
    'Render Ship Effects' 'Render Vapour Trails' 'Render Particles' 'Render Sprites'
# The cockpit windows' pass, once in the frame the trace holds: its start, the pick under the
# cursor, its end.
for line in 'Start drawing screen window' 'Selecting objects' 'End drawing screen window'; do
    [ "$(grep -cxF "$line" "$work/game/trace_fl.txt")" = 1 ] || fail "the trace has not one \"$line\" line"
done
in_order "$work/game/trace_fl.txt" 'Start drawing screen window' 'Selecting objects' 'End drawing screen window'
for entry in "${scene_errors[@]}"; do
    grep -qF "$entry" "$work/game/error_fl.txt" && fail "error_fl.txt has a \"$entry\" entry"
done
# The ship pass lists every ship in use: the player's and the system's traffic of the last frame.
in_use=$(awk '$1 == 59 && $2 == "ships"' "$work/game/dump.txt" | wc -l)
[ "$(awk '$1 == 59 && $2 == "ships" && $3 == 0' "$work/game/dump.txt" | wc -l)" = 1 ] ||
    fail "the last frame's dump has no line of the player's ship"
grep -qxF "Number of Ships $in_use" "$work/game/trace_fl.txt" ||
    fail "the ship pass did not list the $in_use ships in use"

smoke_finish
