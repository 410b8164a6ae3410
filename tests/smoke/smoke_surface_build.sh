#!/usr/bin/env bash
# The planet surface's build machine in the real program: planet 1's surface builds a phase a
# frame from the start-up's load, becomes live, and answers the player's altitude; the system
# tool builds the same first cycle twice alike.
# Arguments: the runtime folder, the system tool (df_sysdump). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
sysdump=$2

alts() { awk '$2 == "surface" && $3 == "alt"' "$1"; }
# The tool's last cycle line (its group lines follow it).
cycle_line() { awk '$2 == "surface" && $3 == "cycle"' "$1" | tail -1; }

# 1. With tracing on, a phase a frame: the last frame's steps are in a build cycle, the near faces
# step after them, cycles end, and no midpoint or corner goes missing.
fresh_copy traced
echo "TRACE" >> "$work/traced/user/debug.txt"
echo "0 draw off" > "$work/off.txt"
run_game traced DEEPFIELD_FRAMES=400 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/off.txt"
[ $rc -eq 0 ] || fail "traced run exited $rc"
cd "$work/traced"
last=$(grep -a "TICK BEFORE SUB " trace_fl.txt | tail -1)
phase=$(echo "$last" | sed -n 's/.*TICK BEFORE SUB [0-9-]* PHASE \([0-9]*\) .*/\1/p')
[ -n "$phase" ] && [ "$phase" -ge 5 ] && [ "$phase" -le 15 ] || fail "the last step's phase is not 5-15: $last"
tail -c 20000 trace_fl.txt | grep -aq "Near Faces Phase " || fail "no near faces step at the end of the trace"
for text in "Unable to find subdivided Vertex" "Unable to find all Vertices"; do
    grep -q "$text" error_fl.txt && fail "error_fl.txt holds \"$text\""
done
grep -q '^[0-9]* surface cycle ' d.txt || fail "no surface cycle line"

# 2. Placed 0.3 radii above planet 1 on its noon side: the build measures the player there, and a
# second run 0.06 radii up finds ground of one of the planet's face types under it.
R=$(awk '$2 == "bodies" && $3 == 1 {print $8}' d.txt | tail -1)
printf '0 draw off\n400 near planet 1 0.3r 0 0\n' > "$work/high.txt"
printf '0 draw off\n400 near planet 1 0.06r 0 0\n' > "$work/low.txt"
run_fresh high DEEPFIELD_FRAMES=700 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/high.txt"
run_fresh low DEEPFIELD_FRAMES=700 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/low.txt"
read -r _ _ _ alt type <<< "$(alts "$work/high/d.txt" | tail -1)"
awk -v a="$alt" -v r="$R" 'BEGIN { d = a - 0.3 * r; exit !(d <= 1 && d >= -1) }' ||
    fail "0.3 radii up (R $R) the player's altitude is $alt"
read -r _ _ _ alt type <<< "$(alts "$work/low/d.txt" | tail -1)"
awk -v a="$alt" -v r="$R" 'BEGIN { exit !(a >= 0.01 * r && a <= 0.065 * r) }' ||
    fail "0.06 radii up (R $R) the player's altitude is $alt"
[ -n "$type" ] && [ "$type" -le 34 ] || fail "0.06 radii up the ground type is $type"
grep -q '^[0-9]* surface cycle ' "$work/low/d.txt" || fail "no cycle ended near the ground"

# 3. The system tool's first cycle from 3 radii out, twice alike.
cd "$work/traced"
"$sysdump" 3821 0 --full --surface 1 --view 3r 0 > far_a.txt || fail "df_sysdump --view 3r exited $?"
"$sysdump" 3821 0 --full --surface 1 --view 3r 0 > far_b.txt || fail "df_sysdump --view 3r exited $? the second time"
[ "$(sed -n '/ surface cycle /,$p' far_a.txt)" = "$(sed -n '/ surface cycle /,$p' far_b.txt)" ] ||
    fail "two tool runs build differently"
read -r _ _ kind level selected faces verts cut _ <<< "$(cycle_line far_a.txt)"
[ "$kind" = cycle ] || fail "the tool printed no cycle line: $(tail -1 far_a.txt)"
[ "$faces" = $((selected << (2 * (level - 2)))) ] || fail "faces $faces are not $selected x 4^($level - 2)"
[ "$level" = 6 ] || [ "$faces" -ge 16000 ] || [ "$verts" -ge 8000 ] ||
    fail "the split stopped early: level $level, $faces faces, $verts vertices"
"$sysdump" 3821 0 --full --surface 1 --view 0.06r 0 > near.txt || fail "df_sysdump --view 0.06r exited $?"
mincut=$(grep '^[0-9]* surface load ' near.txt | tail -1 | awk '{print $11}')
read -r _ _ _ _ _ _ _ cut _ <<< "$(cycle_line near.txt)"
[ "$cut" = "$mincut" ] || fail "0.06 radii up the cut $cut is not the minimum $mincut"

smoke_finish
