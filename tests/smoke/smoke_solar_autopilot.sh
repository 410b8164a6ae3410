#!/usr/bin/env bash
# The autopilot box of the solar map's planet window, on the small fixture catalogue: F1, a click
# on a planet of the map (it snaps the view to it), a click on its surface in the planet window
# (the destination), A (the autopilot flies there), A again (the run is cancelled and the ship
# slows to a stop). The box's second line is read from snapshots by its length: "'A' to disengage
# current heading" reaches far right, "Disengaging Autopilot" and "'A' to engage Autopilot" stop
# short of it. The autopilot's planning step is non-zero throughout the run, so a line that
# followed it would read "Disengaging Autopilot" while engaged. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

# ships fields: $1 frame, $3 index, $8 mode (13 AUTO_PILOT, 0 USER), $25 autopilot step, $26 nav kind.
ship0() { awk '$2 == "ships" && $3 == 0' dump.txt; }

fresh_copy run
cp "$(dirname "$0")/../../data/galaxy/gal_db_small.txt" "$work/run/galaxy/gal_db.txt"
# The ship leaves the station in its own modes and flies by hand from frame 200 on.
cat > "$work/autopilot.txt" <<'SCRIPT'
5 pointer 1200 1000
240 key DIK_F1 down
241 key DIK_F1 up
255 pointer 458 548
260 mouse 0 0 1
261 mouse 0 0 0
275 pointer 564 296
280 mouse 0 0 1
281 mouse 0 0 0
285 pointer 1200 1000
290 key DIK_A down
291 key DIK_A up
320 key DIK_PERIOD down
321 key DIK_PERIOD up
330 key DIK_A down
331 key DIK_A up
333 key DIK_PERIOD down
334 key DIK_PERIOD up
SCRIPT
run_game run DEEPFIELD_INPUT="$work/autopilot.txt" DEEPFIELD_DUMP=dump.txt DEEPFIELD_FRAMES=360
[ $rc -eq 0 ] || fail "the run exited $rc"
cd "$work/run" || exit 1

# The evidence the snapshots stand on: engaged towards a surface point, planning, then cancelled
# but still in AUTO_PILOT when the second snapshot is taken.
[ "$(ship0 | awk '$1 == 289 {print $8}')" = 0 ] || fail "the ship was not in manual flight before A"
[ "$(ship0 | awk '$1 == 320 {print $8, $26}')" = "13 65536" ] ||
    fail "A did not engage the autopilot towards the chosen surface point: $(ship0 | awk '$1 == 320')"
[ "$(ship0 | awk '$1 == 320 {print ($25 != 0)}')" = 1 ] ||
    fail "the planning step was 0 at frame 320, so the engaged box proves nothing"
[ "$(ship0 | awk '$1 == 333 {print $8, $26}')" = "13 4294967295" ] ||
    fail "the cancelled run was not still slowing in AUTO_PILOT at frame 333: $(ship0 | awk '$1 == 333')"
[ -n "$(ship0 | awk '$1 > 333 && $8 == 0')" ] || fail "the cancelled run never came back to manual flight"

# The box's second line: white text from x 425, rows 426-435. The long line alone has glyphs in
# x 590-648; the short one has glyphs only before.
far() { box_count "$1" 590 426 648 435 ff ff ff; }
near() { box_count "$1" 425 426 570 435 ff ff ff; }
if snap_ok snaps/screen0.bmp; then
    [ "$(far snaps/screen0.bmp)" -gt 40 ] ||
        fail "engaged, the box does not read \"'A' to disengage current heading\" ($(far snaps/screen0.bmp) far pixels)"
else
    fail "no snapshot of the engaged run"
fi
if snap_ok snaps/screen1.bmp; then
    [ "$(far snaps/screen1.bmp)" = 0 ] && [ "$(near snaps/screen1.bmp)" -gt 40 ] ||
        fail "after the cancel the box does not read \"Disengaging Autopilot\" ($(near snaps/screen1.bmp) near, $(far snaps/screen1.bmp) far)"
else
    fail "no snapshot of the cancelled run"
fi

smoke_finish
