#!/usr/bin/env bash
# The building designs the real program makes for its start-up system, read through its
# diagnostics log: the building textures, the trains, the compile report and the earthwork report,
# the same on a second run. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, then extra variables
    local folder=$1
    shift
    run_fresh "$folder" DEEPFIELD_FRAMES=60 "$@"
}

# The report lines: "No Vert" and "NOT USED" lines of the building pieces and the earthworks.
report() { grep -E ' : (No Vert|NOT USED)' "$1" | grep -E '^sdbd_'; }

# 1. Start-up and the start system's buildings.
run first
cd "$work/first"
textures=$(grep -A8 '^BUILDING TEXTURES$' diag_fl.txt | sed -n '2,9p' | tr '\n' ' ')
expected=""
for i in 1 2 3 4 5 6 7 8; do expected="${expected}textures/building/build$i.bmp "; done
[ "$textures" = "$expected" ] || fail "building textures: $textures"
grep -q '^LOADING TRAINS$' diag_fl.txt || fail "no LOADING TRAINS"
kit=$(sed -n 's/^SIZE OF SDT_poly_def : \([0-9]*\)$/\1/p' diag_fl.txt | head -1)
pieces=$(sed -n 's/^SIZE OF SD POLY \([0-9]*\)$/\1/p' diag_fl.txt | head -1)
[ -n "$kit" ] && [ "$kit" = "$pieces" ] || fail "SIZE OF SD POLY '$pieces' is not SDT_poly_def's '$kit'"
[ -z "$(grep -B2 '^SIZE OF SD POLY ' diag_fl.txt | head -2 | tr -d '\n')" ] ||
    fail "SIZE OF SD POLY does not follow empty lines"
report diag_fl.txt > report.txt
[ "$(wc -l < report.txt)" = 85 ] || fail "not 70 piece and 15 earthwork lines: $(wc -l < report.txt)"
[ "$(head -70 report.txt | grep -c 'NOT USED')" = 22 ] || fail "not 22 pieces NOT USED"
[ "$(head -1 report.txt | cut -c1-20)" = "sdbd_pillar1_pd_id  " ] || fail "the report does not open with the pillar"
[ "$(sed -n 70p report.txt | cut -c1-20)" = "sdbd_elevator5_pd_id" ] || fail "the report does not end with elevator 5"
[ "$(sed -n 71p report.txt | cut -c1-20)" = "sdbd_earthwork1a_pd_" ] || fail "the earthworks do not follow"
[ "$(tail -15 report.txt | grep -c 'NOT USED')" = 0 ] || fail "an earthwork piece is missing"
for e in "Unrecognised Cylinder Type" "Unable to find subdivided Vertex" "Polygon too Big" \
    "Composite Polygon full" "Unable to build" "Sized box"; do
    grep -q "$e" error_fl.txt && fail "error_fl.txt: $e"
done

# 2. A second run writes the same report lines.
run second
report "$work/second/diag_fl.txt" > "$work/second/report.txt"
cmp -s "$work/first/report.txt" "$work/second/report.txt" || fail "two runs gave different reports"

# 3. The building design screen: type 0 turning, the MAIN window, the radius; screen 18 refused.
cat > "$work/screen.txt" <<'SCRIPT'
0 screen 9
1 screen 18
30 key DIK_PERIOD down
31 key DIK_PERIOD up
SCRIPT
fresh_copy screen
mkdir -p "$work/screen/snaps"
run_game screen DEEPFIELD_FRAMES=40 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/screen.txt"
[ $rc -eq 0 ] || fail "the screen run exited $rc"
cd "$work/screen"
grep -q '^30 windows [0-9]* 0 20 20 350 350 [0-9]* 0 0 "MAIN"$' dump.txt ||
    fail "no MAIN window on frame 30"
grep -q 'screen 18' error_fl.txt || fail "screen 18 was not refused as a bad line"
grep -q 'Failed to' error_fl.txt && fail "error_fl.txt: $(grep -m3 'Failed to' error_fl.txt)"
if snap_ok snaps/screen0.bmp; then
    # The window stands over the rest of the line from x = 20: the first letter shows.
    [ "$(bmp_yellow_in snaps/screen0.bmp 10 20 19 29)" -gt 3 ] || fail "no yellow radius text at (10, 20)"
    [ "$(count_lit snaps/screen0.bmp 500 300 1100 900 20)" -gt 20 ] || fail "no building in the view"
else
    fail "no design screen snapshot"
fi

smoke_finish
