#!/usr/bin/env bash
# The benchmark: the real program headless under Xvfb at 1280 x 1024, a fixed scripted flight (for
# now the empty view the game starts in) with DEEPFIELD_PROFILE, windowed and full screen, three
# runs each. Prints per profiler slot the median of the runs' mean milliseconds per frame, then the
# start-up time to the first frame and the catalogue load beside a bare read of the same file in
# the same run, as a ratio.
#   scripts/bench.sh                 the Release build in build/
#   scripts/bench.sh OLD/build build two builds side by side in one run (before and after)
# Then, where the build has it, the effects-scene program with all 8000 particles live: the median
# of its rn_render_scene and rnpt_render_particles figures.
# Environment: BENCH_FRAMES (default 300), BENCH_RUNS (default 3).
set -u
cd "$(dirname "$0")/.."
frames=${BENCH_FRAMES:-300}
runs=${BENCH_RUNS:-3}
[ $# -gt 0 ] || set -- build
export ALSOFT_DRIVERS=null
work=$(mktemp -d /tmp/deepfield_bench_XXXXXX)
trap 'rm -rf "$work"' EXIT

n=0
for build in "$@"; do
    [ -x "$build/game/deepfield" ] || { echo "$build/game/deepfield is missing: build first"; exit 1; }
    n=$((n + 1))
    cp -r "$build/game" "$work/game$n"
done

# One run: its profile file, or nothing when the run failed.
run() { # build number, mode, run number
    local dir=$work/game$1 out=$work/prof_$1_$2_$3.txt windowed=1
    [ "$2" = full ] && windowed=0
    (cd "$dir" && rm -f user/*.sav.tmp &&
        DEEPFIELD_FRAMES=$frames DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=$windowed \
        DEEPFIELD_PROFILE=$out xvfb-run -a -s "-screen 0 1280x1024x24" ./deepfield >/dev/null 2>&1) ||
        echo "run $3 of build $1 ($2) exited $?" >&2
}

# The builds take turns, so a change in the machine's load falls on all of them alike.
for mode in windowed full; do
    for r in $(seq "$runs"); do
        for b in $(seq "$n"); do run "$b" "$mode" "$r"; done
    done
done

# Median of the mean column per name; a name may hold blanks, the last three fields are numbers.
medians() { # build number, mode
    cat "$work"/prof_"$1"_"$2"_*.txt 2>/dev/null | awk '
        { mean = $(NF - 1); name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i
          if (!(name in count)) order[++names] = name
          values[name, ++count[name]] = mean }
        END { for (k = 1; k <= names; ++k) { name = order[k]; c = count[name]
                for (i = 1; i <= c; ++i) v[i] = values[name, i]
                for (i = 2; i <= c; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
                    t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
                m = c % 2 ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
                printf "%s\t%.3f\n", name, m } }'
}

for mode in windowed full; do
    echo "== $mode, ${frames} frames, median of $runs runs (ms per frame; one-off figures in ms)"
    for b in $(seq "$n"); do medians "$b" "$mode" > "$work/med_${b}_$mode.txt"; done
    header="slot"
    for b in $(seq "$n"); do header="$header\t${!b}"; done
    printf "%b\n" "$header"
    # Rows in the order the builds first name them, one column per build.
    cat "$work"/med_*_"$mode".txt | cut -f1 | awk '!seen[$0]++' | while IFS= read -r name; do
        line="$name"
        for b in $(seq "$n"); do
            value=$(awk -F'\t' -v k="$name" '$1 == k { print $2 }' "$work/med_${b}_$mode.txt")
            line="$line\t${value:--}"
        done
        printf "%b\n" "$line"
    done
    for b in $(seq "$n"); do
        awk -F'\t' -v build="${!b}" '
            $1 == "Catalogue load" { load = $2 } $1 == "Catalogue bare read" { bare = $2 }
            END { if (bare > 0) printf "catalogue load / bare read (%s): %.2f\n", build, load / bare }' \
            "$work/med_${b}_$mode.txt"
    done
done

for build in "$@"; do
    scene=$build/tests/test_sdl_effects_scene
    [ -x "$scene" ] || continue
    for r in $(seq "$runs"); do
        (cd "$work" && DEEPFIELD_PROFILE=$work/particles_$r.txt xvfb-run -a \
            -s "-screen 0 1280x1024x24" "$scene" --gtest_also_run_disabled_tests \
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
