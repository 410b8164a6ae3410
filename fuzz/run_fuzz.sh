#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs them, as many at once as there are
# processors, each for SECONDS (default 60); with TARGET names (system_file, bmp, ...) only those.
# DEEPFIELD_FUZZ_WALL caps the wall time of the runs in seconds: each target's time is cut so that
# all of them fit (never below 10 s). Seeds are the targets' own (written with the game's writers),
# the shipped files and the test fixtures; the corpora grow in build-fuzz/corpus. Any finding fails
# the script: its input is left in build-fuzz/findings/TARGET and its log in build-fuzz/logs.
set -u
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
jobs=${DEEPFIELD_FUZZ_JOBS:-$(nproc)}
configure_log=$(mktemp)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEEPFIELD_FUZZ=ON \
    -DDEEPFIELD_GAME=OFF > "$configure_log" 2>&1 || { cat "$configure_log"; rm -f "$configure_log"; exit 1; }
rm -f "$configure_log"
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets || exit 1

game=build-fuzz/game
# target, longest input in bytes, seed folders beside the target's own. Targets in `named_only` run
# only when named.
named_only=" "
targets=(
    "system_file 8192 data/galaxy/systems tests/galaxy/fixtures"
    "read_line 4096"
    "load_file 4096"
    "settings 1024 data/user"
    "bmp 16384"
    "wav 8192"
    "midi 8192"
    "music 4600"
    "star_catalogue 8192 data/galaxy"
    "star_construction 8192 tests/galaxy/fixtures"
    "city_names 4096 data/galaxy"
    "inbox 20480"
    "input_script 4096"
    "poly_file 8192"
    "texture_template 6000"
    "ship_template 41600 build-fuzz/game/ship_temps"
    "help_text 32768 data/help/general"
    "saved_game 4096"
    "animation 144100"
)
selected=()
for row in "${targets[@]}"; do
    name=${row%% *}
    if [ $# -eq 0 ]; then
        [[ "$named_only" == *" $name "* ]] || selected+=("$row")
    else
        for wanted in "$@"; do [ "$wanted" = "$name" ] && selected+=("$row"); done
    fi
done
[ ${#selected[@]} -gt 0 ] || { echo "no such fuzz target: $*" >&2; exit 1; }

if [ -n "${DEEPFIELD_FUZZ_WALL:-}" ]; then
    rounds=$(( (${#selected[@]} + jobs - 1) / jobs ))
    fit=$(( DEEPFIELD_FUZZ_WALL / rounds ))
    [ "$fit" -lt 10 ] && fit=10
    [ "$fit" -lt "$seconds" ] && seconds=$fit
fi

rm -rf build-fuzz/logs
mkdir -p build-fuzz/logs
run_target() { # name, longest input, seed folders...
    local name=$1 max_len=$2
    shift 2
    local program=$PWD/build-fuzz/fuzz/fuzz_$name
    local corpus=$PWD/build-fuzz/corpus/$name seeds=$PWD/build-fuzz/seeds/$name
    local findings=$PWD/build-fuzz/findings/$name log=$PWD/build-fuzz/logs/$name.log
    rm -rf "$seeds" "$findings"
    mkdir -p "$corpus" "$seeds" "$findings"
    DEEPFIELD_FUZZ_SEEDS=$seeds "$program" > "$log" 2>&1 || { echo "seed writing failed" >> "$log"; return 1; }
    local dirs=("$corpus" "$seeds")
    for seed in "$@"; do [ -d "$seed" ] && dirs+=("$PWD/$seed"); done
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:malloc_context_size=5 "$program" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "${dirs[@]}" >> "$log" 2>&1
}

echo "== fuzzing ${#selected[@]} targets for $seconds seconds each, $jobs at a time"
for row in "${selected[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    read -r -a fields <<< "$row"
    (run_target "${fields[@]}"; echo $? > "build-fuzz/logs/${fields[0]}.rc") &
done
wait

rc=0
printf '%-18s %8s %10s %8s  %s\n' target result execs/s coverage log
for row in "${selected[@]}"; do
    name=${row%% *}
    log=build-fuzz/logs/$name.log
    if [ "$(cat "build-fuzz/logs/$name.rc" 2>/dev/null)" = 0 ]; then result=clean; else result=FAULT; rc=1; fi
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-18s %8s %10s %8s  %s\n' "$name" "$result" "${speed:--}" "${cover:--}" "$log"
done
if [ $rc -ne 0 ]; then
    echo "== fuzz findings (inputs in build-fuzz/findings):"
    for row in "${selected[@]}"; do
        name=${row%% *}
        ls build-fuzz/findings/$name/* 2>/dev/null
        grep -m1 -A12 -E 'ERROR: (AddressSanitizer|libFuzzer)|runtime error' build-fuzz/logs/$name.log
    done
fi
exit $rc
