#!/usr/bin/env bash
# The galactic map and the sky of the real program, on the small fixture catalogue that fresh_copy
# installs, so that what the snapshots show does not depend on the catalogue the build made: the
# background stars and their labels in flight, F2 with its windows, a star found by name, the border
# stars, and F8. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, input script, frames
    fresh_copy "$1"
    run_game "$1" DEEPFIELD_INPUT="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_FRAMES=$3
    [ $rc -eq 0 ] || fail "run $1 exited $rc"
}

white_in() { # file x0 y0 x1 y1: pixels of (255, 255, 255) in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" ff ff ff
}

only_start_entries() { # error_fl.txt holds the four .sav entries and the joystick's, nothing else
    [ "$(grep -c 'FUNCTION :' "$1")" = 5 ] || fail "$1 has entries besides the start-up's: $(grep -A2 'FUNCTION :' "$1" | head -30)"
}

# 1. In flight at the alien home star (whose brightest stars face the start view), left Alt held
# over frames 2-6: the background stars and their labels. Back at the start star, F2 at 10, then
# O, a click into "FIND SYSTEM", "sol" typed, a click on "FIND"; each full stop with the pointer
# off the windows. Then the display changes to 16 bits (Escape, VIDEO, its second row, APPLY,
# Escape) with Sol's sun picked in "SELECTED SYSTEM": its close-up keeps its texture.
cat > "$work/map.txt" <<'SCRIPT'
1 jump 59803
2 key DIK_LMENU down
5 key DIK_PERIOD down
6 key DIK_PERIOD up
6 key DIK_LMENU up
8 jump 3821
10 key DIK_F2 down
11 key DIK_F2 up
39 pointer 1200 1000
40 key DIK_PERIOD down
41 key DIK_PERIOD up
45 key DIK_O down
46 key DIK_O up
50 pointer 100 148
51 mouse 0 0 1
52 mouse 0 0 0
55 key DIK_S down
56 key DIK_S up
57 key DIK_O down
58 key DIK_O up
59 key DIK_L down
60 key DIK_L up
65 pointer 300 148
66 mouse 0 0 1
67 mouse 0 0 0
85 pointer 1200 1000
86 key DIK_PERIOD down
87 key DIK_PERIOD up
95 key DIK_ESCAPE down
96 key DIK_ESCAPE up
105 pointer 140 90
106 mouse 0 0 1
107 mouse 0 0 0
115 pointer 270 329
116 mouse 0 0 1
117 mouse 0 0 0
120 pointer 138 373
121 mouse 0 0 1
122 mouse 0 0 0
128 pointer 1200 1000
130 key DIK_ESCAPE down
131 key DIK_ESCAPE up
140 key DIK_PERIOD down
141 key DIK_PERIOD up
SCRIPT
run map "$work/map.txt" 145
cd "$work/map"
only_start_entries error_fl.txt
snap=snaps/screen0.bmp
# The player's ship now stands in the cockpit view and covers the screen's middle, where the alien
# home's brightest stars and their labels lie; only the top band is clear of it.
if snap_ok $snap; then
    lit_in $snap 0 0 1279 120 || fail "no background star or body above the ship in flight"
else
    fail "no flight snapshot"
fi
# From F2 on: no selection and the start star's system, its window at (30, 30) and the menubar.
first=$(grep -m1 ' galactic ' dump.txt)
read -r frame tag sel mouse hip records rest <<< "$first"
[ "$frame $sel $hip" = "10 -1 3821" ] || fail "first galactic line: $first"
[ "$records" -gt 1 ] || fail "the start star's system has no bodies: $first"
grep -q '^40 windows [0-9]* 0 30 30 760 480 [0-9]* 0 0 "SELECTED SYSTEM"$' dump.txt ||
    fail "no shown SELECTED SYSTEM window at (30, 30) on frame 40"
grep -q '^40 windows [0-9]* 1 0 0 ' dump.txt || fail "no menubar on frame 40"
snap=snaps/screen1.bmp
if snap_ok $snap; then
    lit_in $snap 60 115 195 215 || fail "no sun in the system row"
    lit_in $snap 30 50 400 100 || fail "no catalogue text in the system window"
    lit_in $snap 160 790 180 820 || fail "no star glow at (170, 805)"
    # The suns, in the row and large, show their texture: none is a flat white disc.
    [ "$(white_in $snap 80 125 165 210)" -lt 100 ] || fail "the row's sun is a flat white disc"
    [ "$(white_in $snap 560 300 700 440)" -lt 100 ] || fail "the large sun is a flat white disc"
else
    fail "no map snapshot"
fi
# After FIND: Sol (HIP 0) selected, its system shown.
last=$(grep ' galactic ' dump.txt | tail -1)
read -r frame tag sel mouse hip records rest <<< "$last"
[ "$hip" = 0 ] && [ "$sel" != -1 ] || fail "after FIND Sol is not selected: $last"
[ "$records" -ge 9 ] || fail "Sol's row lacks the sun and eight planets: $last"
[ -e snaps/screen2.bmp ] || fail "no snapshot after FIND"
# After the mode change Sol's sun, large in the close-up, is drawn with its texture again: neither a
# dark ball nor a flat white disc.
in_order diag_fl.txt "Primary Surface             1280 x 1024 : 32" "Primary Surface             1280 x 1024 : 16"
snap=snaps/screen3.bmp
if [ -s $snap ]; then
    [ "$(count_lit $snap 560 300 700 440 5 40)" -gt 400 ] || fail "the large sun is dark after the mode change"
    [ "$(white_in $snap 560 300 700 440)" -lt 100 ] || fail "the large sun is a flat white disc after the mode change"
else
    fail "no map snapshot after the mode change"
fi
# 2. The border stars: one line each, none twice.
lines=$(grep -c '^Border Star ' diag_fl.txt)
distinct=$(grep '^Border Star ' diag_fl.txt | sort -u | wc -l)
[ "$lines" -gt 0 ] && [ "$lines" = "$distinct" ] || fail "border star lines: $lines, distinct $distinct"
cd - > /dev/null

# 2b. A gas giant picked in "SELECTED SYSTEM" (the start star's fourth body), then the same mode
# change: its close-up looks as before the change (first snapshot), not blank (second).
mean_rgb() { # file x0 y0 x1 y1: the mean red, green and blue of the box of a 1280 x 1024 snapshot
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" '{ x = (NR - 1) % 1280 } x >= x0 && x <= x1 { b += $1; g += $2; r += $3; n++ }
            END { if (n) printf "%d %d %d\n", r / n, g / n, b / n }'
}
cat > "$work/giant.txt" <<'SCRIPT'
8 pointer 1200 1000
10 key DIK_F2 down
11 key DIK_F2 up
30 pointer 296 169
31 mouse 0 0 1
32 mouse 0 0 0
36 pointer 1200 1000
40 key DIK_PERIOD down
41 key DIK_PERIOD up
50 key DIK_ESCAPE down
51 key DIK_ESCAPE up
60 pointer 140 90
61 mouse 0 0 1
62 mouse 0 0 0
70 pointer 270 329
71 mouse 0 0 1
72 mouse 0 0 0
75 pointer 138 373
76 mouse 0 0 1
77 mouse 0 0 0
83 pointer 1200 1000
90 key DIK_ESCAPE down
91 key DIK_ESCAPE up
100 key DIK_PERIOD down
101 key DIK_PERIOD up
SCRIPT
run giant "$work/giant.txt" 104
cd "$work/giant"
in_order diag_fl.txt "Primary Surface             1280 x 1024 : 32" "Primary Surface             1280 x 1024 : 16"
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp; then
    [ "$(count_lit snaps/screen0.bmp 560 300 700 440 5 40)" -gt 400 ] || fail "no gas giant in the close-up"
    read -r r0 g0 b0 <<< "$(mean_rgb snaps/screen0.bmp 560 300 700 440)"
    read -r r1 g1 b1 <<< "$(mean_rgb snaps/screen1.bmp 560 300 700 440)"
    for d in $((r1 - r0)) $((g1 - g0)) $((b1 - b0)); do
        [ "${d#-}" -le 20 ] || { fail "the gas giant after the mode change is ($r1 $g1 $b1), before ($r0 $g0 $b0)"; break; }
    done
else
    fail "no gas giant snapshots"
fi
cd - > /dev/null

# 3. F8 shows the map with the editor's windows, not the map's; F8 again returns to flight. On the
# map a right click clears a selection made by FIND.
cat > "$work/edit.txt" <<'SCRIPT'
5 key DIK_F8 down
6 key DIK_F8 up
15 key DIK_F8 down
16 key DIK_F8 up
20 key DIK_F2 down
21 key DIK_F2 up
25 key DIK_O down
26 key DIK_O up
30 pointer 100 148
31 mouse 0 0 1
32 mouse 0 0 0
35 key DIK_S down
36 key DIK_S up
37 key DIK_O down
38 key DIK_O up
39 key DIK_L down
40 key DIK_L up
45 pointer 300 148
46 mouse 0 0 1
47 mouse 0 0 0
50 pointer 1200 1000
51 mouse 0 0 2
52 mouse 0 0 0
SCRIPT
run edit "$work/edit.txt" 56
cd "$work/edit"
only_start_entries error_fl.txt
grep -q '^5 galactic ' dump.txt || fail "F8 drew no map"
grep -qE '^([5-9]|1[0-4]) windows [0-9]* 0 30 30 760 480 ' dump.txt && fail "F8 drew the map's windows"
grep -q '^1[5-9] galactic ' dump.txt && fail "F8 again did not leave the map"
grep -q '^49 galactic [0-9]' dump.txt || fail "FIND selected nothing: $(grep '^49 galactic' dump.txt)"
grep -q '^53 galactic -1 ' dump.txt || fail "the right click kept the selection: $(grep '^53 galactic' dump.txt)"
cd - > /dev/null

smoke_finish
