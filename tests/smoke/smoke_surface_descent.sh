#!/usr/bin/env bash
# Flying down to planet 1 of the start system: the surface drawn from orbit, at the limb, inside
# the atmosphere by day and on the night side, with one snapshot each; the land and water lists
# in their groups; the pass's trace; the system tool's groups the same twice.
# Arguments: the runtime folder, the system tool (df_sysdump). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
sysdump=$2

# Each snapshot two full cycles after its placement.
cat > "$work/descent.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
200 near planet 1 1.5r 0 0
335 draw on
340 key DIK_PERIOD down
341 key DIK_PERIOD up
341 draw off
350 near planet 1 0.2r 300 700
485 draw on
490 key DIK_PERIOD down
491 key DIK_PERIOD up
491 draw off
500 near planet 1 0.06r 300 800
635 draw on
640 key DIK_PERIOD down
641 key DIK_PERIOD up
641 draw off
650 near planet 1 0.06r 1800 800
785 draw on
790 key DIK_PERIOD down
791 key DIK_PERIOD up
791 draw off
SCRIPT
fresh_copy descent
echo "TRACE" >> "$work/descent/user/debug.txt"
run_game descent DEEPFIELD_FRAMES=800 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/descent.txt"
[ $rc -eq 0 ] || fail "the descent exited $rc"
cd "$work/descent"
snaps_written snaps/screen0.bmp snaps/screen1.bmp snaps/screen2.bmp snaps/screen3.bmp

# Mean brightness of sampled pixels in a box.
mean_of() { # file x0 y0 x1 y1 step
    local y
    snap_readable "$1" || return 1
    for ((y = $3; y <= $5; y += $6)); do
        od -An -tu1 -v -j $((54 + (1023 - y) * 3840 + $2 * 3)) -N $((($4 - $2 + 1) * 3)) "$1"
    done | awk -v step="$6" '{ for (i = 1; i <= NF; i++) v[k++] = $i }
        END { for (p = 0; p * 3 < k; p += step) { s += v[p*3] + v[p*3+1] + v[p*3+2]; n++ } print int(s / (n ? n : 1)) }'
}
# Distinct colours among sampled pixels in a box.
colours_in() { # file x0 y0 x1 y1 step
    local y
    snap_readable "$1" || return 1
    for ((y = $3; y <= $5; y += $6)); do
        od -An -tu1 -v -j $((54 + (1023 - y) * 3840 + $2 * 3)) -N $((($4 - $2 + 1) * 3)) "$1"
    done | awk -v step="$6" '{ for (i = 1; i <= NF; i++) v[k++] = $i }
        END { for (p = 0; p * 3 < k; p += step) c[v[p*3] "," v[p*3+1] "," v[p*3+2]] = 1; n = 0; for (x in c) n++; print n }'
}
# The sun lights the day side seen from orbit and at the limb (the upper two thirds of the limb
# snapshot look past the shell into space, the shell lies below, over the radar): a planet lit from
# its own centre showed both dark, the disc's middle near 50 and the shell's rows near 40.
disc=$(mean_of snaps/screen0.bmp 400 250 880 770 16)
[ "$disc" -ge 300 ] || fail "the day-side disc from orbit is dark ($disc)"
limb=$(mean_of snaps/screen1.bmp 0 700 1279 860 16)
[ "$limb" -ge 200 ] || fail "the limb's shell is dark ($limb)"
if snap_ok snaps/screen2.bmp && snap_ok snaps/screen3.bmp; then
    # Inside the atmosphere by day: a sky over the land, textured below.
    sky=$(count_lit snaps/screen2.bmp 0 0 1279 60 20 8)
    [ "$sky" -ge 128 ] || fail "the day snapshot's upper rows are black ($sky of 256 lit)"
    ground=$(colours_in snaps/screen2.bmp 0 600 1279 1000 16)
    [ "$ground" -ge 40 ] || fail "the day snapshot's lower half is flat ($ground colours)"
    day=$(mean_of snaps/screen2.bmp 0 0 1279 1023 16 64)
    night=$(mean_of snaps/screen3.bmp 0 0 1279 1023 16 64)
    [ "$night" -lt "$day" ] || fail "the night side ($night) is not darker than the day ($day)"
fi
for text in "Failed to Render VB" "Failed to Lock VB" "Failed to Unlock VB" "Failed to Create D3D"; do
    grep -q "$text" error_fl.txt && fail "error_fl.txt holds \"$text\""
done

# The last frame's pass, in order.
last_pass=$(grep -a -n "Start Render Planets : TICK" trace_fl.txt | tail -1 | cut -d: -f1)
[ -n "$last_pass" ] || fail "no surface pass in the trace"
tail -n +"${last_pass:-1}" trace_fl.txt > last_pass.txt
in_order last_pass.txt "Start Render Planets : TICK" "Rendered Planet Atmosphere: TICK" \
    "Rendered Planet : TICK" "D3D " "Start Render Waves : TICK" "Finished : TICK" ||
    fail "the last pass's trace is not in order"

# Each cycle's groups hold three vertices a face, as much water as land, none past a buffer.
awk '$2 == "surface" && $3 == "cycle" { if (f != "") check(); f = $6; land = 0; water = 0; bad = 0; n++ }
     $2 == "surface" && $3 == "group" { land += $6; water += $7; if ($6 > 7299 || $7 != $6) bad = 1 }
     function check() { if (land != 3 * f || water != land || bad) { print "cycle of " f " faces: land " land " water " water; err = 1 } }
     END { if (f != "") check(); if (n < 4) { print n " cycles"; err = 1 } exit err }' d.txt ||
    fail "the group lines do not hold the cycles' faces"

"$sysdump" 3821 0 --full --surface 1 --view 0.06r 0 > near_a.txt || fail "df_sysdump exited $?"
"$sysdump" 3821 0 --full --surface 1 --view 0.06r 0 > near_b.txt || fail "df_sysdump exited $? the second time"
groups=$(awk '$2 == "surface" && $3 == "group"' near_a.txt)
[ -n "$groups" ] || fail "the tool printed no group lines"
[ "$groups" = "$(awk '$2 == "surface" && $3 == "group"' near_b.txt)" ] || fail "two tool runs group differently"

smoke_finish
