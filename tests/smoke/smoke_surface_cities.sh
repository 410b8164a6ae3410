#!/usr/bin/env bash
# The planet surface's cities in the real program: planet 1's cities are laid out in the city
# phase and, after a move to planet 6's base, that planet's city and base; every set of city lines
# adds up, uses only its own designs, and the system tool lays planet 1 out the same twice. The
# same run looks at a city by night (planet 1's second, DAY 0) and a base by day (planet 6's,
# DAY above 0.95), each snapshot taken after the surface's cycles there have finished.
# Arguments: the runtime folder, the system tool (df_sysdump). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
sysdump=$2

# Checks every set of "surface city" lines of a file against the "surface buildings" line that
# closes it: FIRST the sum of the PIECES before, the PIECES summing to COUNT, city lines naming
# designs 0, 1, 10-12 and 15-37 only, base lines none of 27-30 and an empty train range.
check_sets() { # file, label
    awk -v label="$2" '
        $2 != "surface" { next }
        $3 == "city" {
            if ($8 != sum) { print label ": planet " $4 " instance " $5 " FIRST " $8 " is not " sum; bad = 1 }
            sum += $7
            for (i = 12; i <= NF; ++i) {
                split($i, p, ":"); d = p[1] + 0
                if ($6 == "city" && !(d == 0 || d == 1 || (d >= 10 && d <= 12) || (d >= 15 && d <= 37))) {
                    print label ": city line names design " d; bad = 1
                }
                if ($6 == "base" && d >= 27 && d <= 30) { print label ": base line names design " d; bad = 1 }
            }
            if ($6 == "base" && $9 != $10) { print label ": a base has trains " $9 "-" $10; bad = 1 }
            next
        }
        $3 == "buildings" {
            if ($5 != sum) { print label ": planet " $4 " pieces sum to " sum ", not " $5; bad = 1 }
            sets[$4]++
            sum = 0
        }
        END {
            if (!sets[1]) { print label ": no set for planet 1"; bad = 1 }
            exit bad
        }' "$1" || fail "$2: the city lines do not add up"
}
kinds() { # file, planet: the KIND column of that planet's city lines, in order
    awk -v p="$2" '$2 == "surface" && $3 == "city" && $4 == p { printf "%s ", $6 }' "$1"
}

# 1. Planet 1 from the start-up's load, its second city by night once its first cycle (about 430
# frames on this life planet) has ended; its first city from 15000 straight above, its landing pad
# in the lower right; then planet 6's city 0, its base (site 1) by day; planet 6 has no site 5. The pointer stands still in the middle so the ship does not turn, and the first
# placement waits for the arrival's run-in, which would speed the ship away.
cat > "$work/move.txt" <<'SCRIPT'
0 draw off
0 mouse 640 512 0
160 near city 1 1 3000
595 draw on
600 key DIK_PERIOD down
601 key DIK_PERIOD up
601 draw off
602 near city 1 0 15000
603 draw on
606 key DIK_PERIOD down
607 key DIK_PERIOD up
607 draw off
610 near city 6 0 3000 700
640 near city 6 1 3000
875 draw on
880 key DIK_PERIOD down
881 key DIK_PERIOD up
881 draw off
890 near city 6 5 3000
SCRIPT
run_fresh game DEEPFIELD_FRAMES=900 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/move.txt"
cd "$work/game"
check_sets d.txt game
[ "$(kinds d.txt 1)" = "city city city city city base base base " ] || fail "planet 1's instances: $(kinds d.txt 1)"
[ "$(kinds d.txt 6)" = "city base " ] || fail "planet 6's instances: $(kinds d.txt 6)"
awk '$2 == "surface" && $3 == "buildings" && $4 == 6 && $1 > 610 { found = 1 } END { exit !found }' d.txt ||
    fail "no buildings line for planet 6 after the move"
day_of() { awk -v p="$1" -v i="$2" '$2 == "surface" && $3 == "city" && $4 == p && $5 == i { d = $11 } END { print d }' d.txt; }
awk -v d="$(day_of 1 1)" 'BEGIN { exit !(d != "" && d < 0.95) }' || fail "planet 1's city 1 is not by night: $(day_of 1 1)"
awk -v d="$(day_of 6 1)" 'BEGIN { exit !(d != "" && d >= 0.95) }' || fail "planet 6's base is not by day: $(day_of 6 1)"
[ "$(grep -c "Script near" error_fl.txt)" = 1 ] && grep -q "Script near: city 5 of planet 6 is not in use" error_fl.txt ||
    fail "the near city lines were not taken and refused as they should be"
grep -q "Building overflow" error_fl.txt && fail "a layout overflowed the table"
for e in "${scene_errors[@]}"; do
    grep -q "$e" error_fl.txt && fail "error_fl.txt holds \"$e\""
done
# The night city: its windows glow warm white (the night-lights material shows through the keyed
# texels); the day base: a lit picture, not a mostly black one.
glow_in() { # snapshot: pixels of the glow's colour, red and green high and blue well below
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j 54 "$1" | awk '$3 > 170 && $2 > 170 && $1 < $3 - 25 && $1 > 60 { n++ } END { print n + 0 }'
}
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp && snap_ok snaps/screen2.bmp; then
    [ "$(glow_in snaps/screen0.bmp)" -gt 5 ] || fail "no window glow in the night city ($(glow_in snaps/screen0.bmp) pixels)"
    # The pad tower (box 860-1040 x 740-900) shows its texture's windows large: few neighbouring
    # pixels jump in brightness. With the whole texture across each of its 20 segments the windows
    # crowded into stripes and moire, and 9% of the pairs jumped.
    read -r bright jumps < <(od -An -v -tu1 -w3840 -j $((54 + (1023 - 900) * 3840)) -N $((161 * 3840)) snaps/screen1.bmp |
        awk '{ for (x = 860; x <= 1040; x++) { i = x * 3 + 1; l = $i + $(i + 1) + $(i + 2)
                   if (l > 240) b++; if (x > 860) { t++; d = l - p; if (d > 90 || d < -90) j++ }; p = l } }
             END { print int(100 * b / (t ? t : 1)), int(1000 * j / (t ? t : 1)) }')
    [ "$bright" -ge 10 ] || fail "no pad tower in its box: $bright% bright pixels"
    [ "$jumps" -lt 45 ] || fail "the pad tower is striped: $jumps of 1000 neighbouring pixels jump in brightness"
    [ "$(count_lit snaps/screen2.bmp 0 230 1279 820 8 40)" -gt 4000 ] ||
        fail "the day base is mostly black ($(count_lit snaps/screen2.bmp 0 230 1279 820 8 40) lit samples)"
    # The base seen from above by day: its walls show, with dark windows only here and there
    # (with the windows half the building texture, 39% of this box was near black, in stripes).
    dark=$(od -An -v -tu1 -w3840 -j $((54 + (1023 - 620) * 3840)) -N $((211 * 3840)) snaps/screen2.bmp |
        awk '{ for (x = 540; x <= 750; x++) { i = x * 3 + 1; m = $i; if ($(i + 1) > m) m = $(i + 1)
                   if ($(i + 2) > m) m = $(i + 2); t++; if (m < 40) n++ } }
             END { print int(100 * n / (t ? t : 1)) }')
    [ "$dark" -lt 20 ] || fail "the day base's buildings are $dark% near black"
else
    fail "the three snapshots are missing"
fi

# 2. The system tool: planet 1's lines, the same twice, and the same as the game's bar the frame.
"$sysdump" 3821 0 --full --surface 1 --view 3r 0 > a.txt || fail "df_sysdump exited $?"
"$sysdump" 3821 0 --full --surface 1 --view 3r 0 > b.txt || fail "df_sysdump exited $? the second time"
tool_lines() { awk '$2 == "surface" && ($3 == "city" || $3 == "buildings") { $1 = ""; if ($3 == "city") $11 = ""; print }' "$1"; }
[ -n "$(tool_lines a.txt)" ] || fail "the tool printed no city lines"
[ "$(tool_lines a.txt)" = "$(tool_lines b.txt)" ] || fail "two tool runs lay planet 1 out differently"
game_lines=$(awk '$2 == "surface" && $4 == 1 && ($3 == "city" || $3 == "buildings") { $1 = ""; if ($3 == "city") $11 = ""; print }' d.txt |
    head -n "$(tool_lines a.txt | wc -l)")
[ "$(tool_lines a.txt)" = "$game_lines" ] || fail "the tool and the game lay planet 1 out differently"
check_sets a.txt tool

smoke_finish
