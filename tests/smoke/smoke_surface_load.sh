#!/usr/bin/env bash
# Loading a planet's surface, read through the dump's "surface load" lines: the start-up's two loads
# of planet 1, a second run, the system tool's load, and loads after two jumps.
# Arguments: the runtime folder, the system tool (df_sysdump). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
sysdump=$2

loads() { grep '^[0-9]* surface load ' "$1"; }

# 1. Every surface table is taken at start-up, in order, and no surface error is logged.
run_fresh first DEEPFIELD_FRAMES=30 DEEPFIELD_DUMP=d.txt
cd "$work/first"
in_order diag_fl.txt "Allocating Memory : Fractal Poly" "Allocating Memory : Fractal Poly" \
    "Allocating Memory : Fractal DB" "Allocating Memory : Near Faces" \
    "Allocating Memory : Fractal Vegetation1" "Allocating Memory : Fractal Vegetation2" \
    "Allocating Memory : Fractal Small Vegetation" "Allocating Memory : Active Fractal Small Vegetation" \
    "Allocating Memory : Fractal Grass1" "Allocating Memory : Fractal Grass2" \
    "Allocating Memory : Visible Vegetation" "Allocating Memory : Nearby Vegetation" \
    "Allocating Memory : Fractal animal" "Allocating Memory : Active Fractal Animal1" \
    "Allocating Memory : Active Fractal Animal2" "Allocating Memory : Visible Animal" \
    "Allocating Memory : Near Animal" "Allocating Memory : Fractal volcanoes" \
    "Allocating Memory : Fractal volcanoes" "Allocating Memory : Fractal craters" \
    "Allocating Memory : Fractal Building" "Allocating Memory : Active Fractal Building" \
    "Allocating Memory : Visible Building" "Allocating Memory : Cities" "Allocating Memory : Trains" \
    "Allocating Memory : Fractal Waves" "Allocating Memory : Active Fractal Waves"
for text in "Unable to find subdivided Vertex" "Common Fractal Vertex array overflow" \
    "Unable to determine City ID" "Unable to find all Vertices" "Unable to load the surface"; do
    grep -q "$text" error_fl.txt && fail "error_fl.txt holds \"$text\""
done

# 2. Two loads of planet 1 on frame 0, the jump's and the approach's, alike: life, the seed
# 3821 + 8192, water.
[ "$(loads d.txt | wc -l)" = 2 ] || fail "not two surface load lines: $(loads d.txt | wc -l)"
first=$(loads d.txt | head -1)
[ "$(loads d.txt | sort -u | wc -l)" = 1 ] || fail "the two loads differ"
read -r frame tag kind planet type seed water rest <<< "$first"
[ "$frame $planet $type $seed $water" = "0 1 6 12013 1" ] ||
    fail "load line is not frame 0, planet 1, type 6, seed 12013, water 1: $first"

# The same run again gives the same lines.
run_fresh second DEEPFIELD_FRAMES=30 DEEPFIELD_DUMP=d.txt
[ "$(loads "$work/second/d.txt")" = "$(loads "$work/first/d.txt")" ] || fail "a second run loads differently"

# 3. The system tool loads planet 1 as the approach does: its last line is the game's, frame aside,
# and the same on a second run.
cd "$work/first"
"$sysdump" 3821 0 --full --surface 1 > tool_a.txt || fail "df_sysdump --surface 1 exited $?"
"$sysdump" 3821 0 --full --surface 1 > tool_b.txt || fail "df_sysdump --surface 1 exited $? the second time"
[ "$(tail -1 tool_a.txt | cut -d' ' -f2-)" = "$(echo "$first" | cut -d' ' -f2-)" ] ||
    fail "df_sysdump's last line is not the game's load: $(tail -1 tool_a.txt)"
diff -q <(clockless tool_a.txt) <(clockless tool_b.txt) > /dev/null || fail "df_sysdump --surface 1 printed differently twice"

# 4. Away and back: the surface of the start planet loads again the same, with no missing midpoint.
printf '100 jump 59803\n200 jump 3821\n' > "$work/script.txt"
run_fresh jumps DEEPFIELD_FRAMES=300 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/script.txt"
cd "$work/jumps"
grep -q "Unable to find subdivided Vertex" error_fl.txt && fail "jumps: a midpoint went missing"
[ "$(loads d.txt | head -1 | cut -d' ' -f2-)" = "$(loads d.txt | tail -1 | cut -d' ' -f2-)" ] ||
    fail "jumps: the last load differs from the first"

smoke_finish
