#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1g. A missing weapon or part mesh ends the start-up with a failure.
for missing in gun3.txt ship_turret.txt; do
    fresh_copy
    rm -f "$work/game/objects/$missing"
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run without objects/$missing exited 0"
    contains "$work/game/error_fl.txt" "Unable to open File objects/$missing"
done

smoke_finish
