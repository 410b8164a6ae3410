#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 7. The model files: all read at start-up; a missing or damaged one ends the run with its entry.
fresh_copy
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "model file run exited $rc"
contains "$work/game/diag_fl.txt" '\n\nSIZE OF SDT_poly_def : '
grep -qaF "Unrecognised" "$work/game/error_fl.txt" && fail "error_fl.txt has an Unrecognised entry"
damaged_run() { # description, expected error text; the runtime copy is prepared by the caller
    (cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
    rc=$?
    [ $rc -ne 0 ] || fail "run with $1 exited 0"
    contains "$work/game/error_fl.txt" "$2"
}
# The first face of a profile: the line after the header and the vertices.
edit_first_face() { # file, awk statement on the face's fields
    awk -v stmt="$2" 'BEGIN { n = 0 }
        /^[ \t]*#/ || /^[ \t]*$/ { print; next }
        { n++ }
        n == 2 { v = $1 }
        n == 3 + v && !done { if (stmt == "kind") $1 = "3"; else $12 = v; done = 1 }
        { print }' "$1" > "$1.new" && mv "$1.new" "$1"
}
fresh_copy
rm -f "$work/game/objects/ship_wing3.txt"
damaged_run "objects/ship_wing3.txt missing" 'Unable to open File objects/ship_wing3.txt'
fresh_copy
edit_first_face "$work/game/objects/engine1.txt" kind
damaged_run "a face of kind 3" 'Unrecognised Face Type in File: objects/engine1.txt -> Face No 0 Type 3 '
fresh_copy
edit_first_face "$work/game/objects/engine1.txt" index
damaged_run "a face index equal to the vertex count" 'Damaged Poly File objects/engine1.txt -> Face No 0'

smoke_finish
