#!/usr/bin/env bash
# The benchmark: the real program headless under Xvfb at 1280 x 1024, windowed and unpaced, through
# named scenarios, each a fixed input script played on a fresh copy of the runtime folder with
# DEEPFIELD_PROFILE, BENCH_RUNS times (default 3):
#   arrival   the start system, planet 1 and the traffic in view
#   station   near station 0 with 20 placed ships around
#   battle    pirates against police 2000-4000 ahead, the player shooting and launching missiles
#   galactic  F2, the pointer sweeping the map, a star clicked and another selected
#   solar     F1
#   design    F6
#   shops     docked at station 0 with the light and heavy cannon shops open (G, B)
#   jump      three jumps to catalogue stars
#   descent   the start, then planet 1 from 1.5, 0.2 and 0.06 radii up, 400 frames each; it also
#             lists the surface's profile slots (the object mover's 1 and 5, the build phases)
#   city      the start, then planet 1's second city from 3000 up, nose raised 70 degrees, 600
#             frames (the first city's view holds no building); it also lists the city slots (cull,
#             buildings, trains) and phase 1's
#   ring      Sol, then at rest in Saturn's ring (planet 6) while its asteroid field is built and
#             drawn; it also lists the ring's cull, the surface pass and the build phases
#   low       planet 1 from 500 up over its forests by day, nose 10 degrees down; it also lists the
#             vegetation's slots (the tree phase, small plants and grass, cull and drawing)
# For each scenario and build it prints the median over the runs of the mean ms per frame of
# "Main", of "dd_flip_frame" (the swap and whatever finishes the GL frame), of Main less the flip
# (the game's own share), of sc_draw_view, wn_draw_windows and the three busiest other slots; the
# worst frame (the longest "Total"), the worst frame that did no jump, the work of one jump (mean
# and longest, where the scenario jumps); the host's draw calls, state changes, vertices uploaded
# and pixels read back per frame, and, with BENCH_PIXELS=1, the pixels the scenes shaded (samples
# that passed the depth test; counting them slows some draws, so the timings of such a run are not
# the game's). Then, from the arrival runs, start-up to the first frame and the
# resident size of a one-frame run (its peak, in MiB). A build that has no such slot or counter
# shows "-".
#   scripts/bench.sh                 the Release build in build/
#   scripts/bench.sh OLD/build build two builds side by side in one run (before and after); the
#                                    builds take turns, so a change in the machine's load falls on
#                                    all of them alike
# Then, where the build has it, the effects-scene program with all 8000 particles live: the median
# of its rn_render_scene and rnpt_render_particles figures.
# Environment: BENCH_SCENARIOS (names, blank-separated; default all), BENCH_RUNS (default 3),
# BENCH_FRAMES (frames of every scenario instead of its own), BENCH_PIXELS (1: count the pixels shaded).
set -u
cd "$(dirname "$0")/.."
runs=${BENCH_RUNS:-3}
[ $# -gt 0 ] || set -- build
export ALSOFT_DRIVERS=null
xvfb=$PWD/tests/xvfb.sh
work=$(mktemp -d /tmp/deepfield_bench_XXXXXX)
trap 'rm -rf "$work"' EXIT

n=0
for build in "$@"; do
    [ -x "$build/game/deepfield" ] || { echo "$build/game/deepfield is missing: build first"; exit 1; }
    n=$((n + 1))
    game[$n]=$(cd "$build/game" && pwd)
done

. scripts/bench_scenarios.sh
scenarios=${BENCH_SCENARIOS:-$bench_scenario_names}

# One run on a fresh runtime folder: its profile file (nothing when the run failed) and, with
# DEEPFIELD_FRAMES=1 runs, the peak resident size in KiB.
run() { # build number, scenario, run number
    local dir=$work/run_$1 frames
    frames=${BENCH_FRAMES:-$(scenario_frames "$2")}
    rm -rf "$dir"
    cp -r "${game[$1]}" "$dir"
    (cd "$dir" && DEEPFIELD_FRAMES=$frames DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
        DEEPFIELD_INPUT=$work/$2.txt DEEPFIELD_PROFILE=$work/prof_$1_$2_$3.txt \
        DEEPFIELD_PIXELS_SHADED=${BENCH_PIXELS:-0} bash "$xvfb" ./deepfield >/dev/null 2>&1) || echo "run $3 of build $1 ($2) exited $?" >&2
    if [ "$2" = arrival ]; then
        rm -rf "$dir"
        cp -r "${game[$1]}" "$dir"
        (cd "$dir" && DEEPFIELD_FRAMES=1 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
            DEEPFIELD_PROFILE=$work/one_$1_$3.txt bash "$xvfb" python3 -c '
import resource, subprocess, sys
rc = subprocess.call(["./deepfield"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(rc)' > "$work/rss_$1_$3.txt" 2>/dev/null) || echo "one-frame run $3 of build $1 exited $?" >&2
    fi
    rm -rf "$dir"
}

for s in $scenarios; do
    [ "$(scenario_frames "$s")" -gt 0 ] || { echo "no scenario $s"; exit 1; }
    write_script "$s" "$work/$s.txt"
    for r in $(seq "$runs"); do
        for b in $(seq "$n"); do run "$b" "$s" "$r"; done
    done
done

# Per name, the median over the runs of the mean and of the maximum column; a name may hold
# blanks, the last three fields are numbers.
medians() { # files...
    cat "$@" 2>/dev/null | awk '
        function median(key, c,    i, j, t, v) {
            for (i = 1; i <= c; ++i) v[i] = values[key, i]
            for (i = 2; i <= c; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
                t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return c % 2 ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2 }
        { name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i
          if (!(name in count)) order[++names] = name
          c = ++count[name]; values[name "|mean", c] = $(NF - 1); values[name "|max", c] = $NF }
        END { for (k = 1; k <= names; ++k) { name = order[k]
                printf "%s\t%.3f\t%.3f\n", name, median(name "|mean", count[name]),
                       median(name "|max", count[name]) } }'
}
value_of() { # medians file, name, column (2 mean, 3 max)
    awk -F'\t' -v k="$2" -v c="$3" '$1 == k { print $c }' "$1"
}

header="scenario / figure"
for b in $(seq "$n"); do header="$header\t${!b}"; done
counters=("Host draw calls" "Host state changes" "Host vertices uploaded" "Host pixels read back"
    "Host pixels shaded")
fixed=" Total Main dd_flip_frame sc_draw_view wn_draw_windows sl_jump_to_solar_system "
for s in $scenarios; do
    echo "== $s, ${BENCH_FRAMES:-$(scenario_frames "$s")} frames, median of $runs runs (ms per frame, counts per frame)"
    for b in $(seq "$n"); do medians "$work"/prof_"$b"_"$s"_*.txt > "$work/med_$b.txt"; done
    # The three busiest other slots of the last build (the one being measured).
    busiest=$(awk -F'\t' -v fixed="$fixed" 'index(fixed, " " $1 " ") == 0 &&
        $1 !~ /^(TEMP DEBUG|Host |Start-up|Catalogue|Total outside jumps)/ { print $2 "\t" $1 }' "$work/med_$n.txt" |
        sort -t$'\t' -k1,1 -gr | head -3 | cut -f2)
    rows=()
    for name in Main dd_flip_frame "Main - dd_flip_frame" sc_draw_view wn_draw_windows; do rows+=("$name"); done
    while IFS= read -r name; do [ -n "$name" ] && rows+=("$name"); done <<< "$busiest"
    if [ "$s" = descent ]; then
        rows+=(sc_move_objects1 sc_move_objects5 fr_fractal_p1 fr_fractal_p2 fr_fractal_p3 fr_fractal_p4
            fr_fractal_p5 fr_fractal_p6 fr_fractal_p7 fr_fractal_p8 fr_fractal_p9 fr_fractal_end)
    fi
    if [ "$s" = city ]; then
        rows+=(frbd_cull_build frbd_render_build frbd_render_trains fr_fractal_p1)
    fi
    if [ "$s" = ring ]; then
        rows+=(frrg_cull_asteroid fr_render_fractal fr_fractal_p1 fr_fractal_p4 fr_fractal_p5
            fr_fractal_p6 fr_fractal_end)
    fi
    if [ "$s" = low ]; then
        rows+=(fr_fractal_p7 fr_fractal_near_veg frve_cull_veg frve_render_veg frve_render_grass)
    fi
    rows+=("worst frame (Total max)" "worst frame outside jumps" "work of a jump (mean, max)" "${counters[@]}")
    printf "%b\n" "$header"
    for name in "${rows[@]}"; do
        line="$name"
        for b in $(seq "$n"); do
            f=$work/med_$b.txt
            case $name in
                "Main - dd_flip_frame")
                    main=$(value_of "$f" Main 2) flip=$(value_of "$f" dd_flip_frame 2)
                    value=$([ -n "$main" ] && [ -n "$flip" ] && awk -v a="$main" -v b="$flip" 'BEGIN { printf "%.3f", a - b }') ;;
                "worst frame (Total max)") value=$(value_of "$f" Total 3) ;;
                "worst frame outside jumps") value=$(value_of "$f" "Total outside jumps" 3) ;;
                "work of a jump (mean, max)")
                    value=$(value_of "$f" sl_jump_to_solar_system 2)
                    [ -n "$value" ] && value="$value, $(value_of "$f" sl_jump_to_solar_system 3)" ;;
                *) value=$(value_of "$f" "$name" 2) ;;
            esac
            line="$line\t${value:--}"
        done
        printf "%b\n" "$line"
    done
done

if [[ " $scenarios " == *" arrival "* ]]; then
    echo "== start-up, median of $runs runs"
    printf "%b\n" "$header"
    line="Start-up to first frame (ms)"
    for b in $(seq "$n"); do
        medians "$work"/prof_"$b"_arrival_*.txt > "$work/med_$b.txt"
        value=$(value_of "$work/med_$b.txt" "Start-up to first frame" 2)
        line="$line\t${value:--}"
    done
    printf "%b\n" "$line"
    line="Resident MiB, one-frame run (peak)"
    for b in $(seq "$n"); do
        value=$(cat "$work"/rss_"$b"_*.txt 2>/dev/null | sort -n |
            awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1024 }')
        line="$line\t${value:--}"
    done
    printf "%b\n" "$line"
    line="Catalogue load / bare read"
    for b in $(seq "$n"); do
        value=$(awk -F'\t' '$1 == "Catalogue load" { load = $2 } $1 == "Catalogue bare read" { bare = $2 }
            END { if (bare > 0) printf "%.2f", load / bare }' "$work/med_$b.txt")
        line="$line\t${value:--}"
    done
    printf "%b\n" "$line"
fi

for build in "$@"; do
    scene=$build/tests/test_sdl_effects_scene
    [ -x "$scene" ] || continue
    scene=$(cd "$(dirname "$scene")" && pwd)/$(basename "$scene") # the runs start in $work
    for r in $(seq "$runs"); do
        (cd "$work" && DEEPFIELD_PROFILE=$work/particles_$r.txt bash "$xvfb" "$scene" \
            --gtest_also_run_disabled_tests \
            --gtest_filter='*DISABLED_ProfilesAFullParticlePool' >/dev/null 2>&1)
    done
    echo "== $build: effects scene, 8000 live particles, median of $runs runs (ms per frame)"
    cat "$work"/particles_*.txt 2>/dev/null | awk '
        $1 == "rn_render_scene" || $1 == "rnpt_render_particles" { v[$1] = v[$1] " " $(NF - 1) }
        END { for (k in v) { n = split(v[k], a, " "); for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
              printf "%s\t%s\n", k, n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 } }'
    rm -f "$work"/particles_*.txt
done
