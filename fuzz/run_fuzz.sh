#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for SECONDS (default 60), seeded with
# the shipped files and the kept fixtures. Any finding fails: its input is left in build-fuzz/findings.
set -u
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEEPFIELD_FUZZ=ON \
    -DDEEPFIELD_GAME=OFF || exit 1
cmake --build build-fuzz -j "$jobs" --target fuzz_system_file || exit 1

run_target() { # target, seed folders...
    local target=$1
    shift
    local corpus=$PWD/build-fuzz/corpus/$target findings=$PWD/build-fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    for seed in "$@"; do cp -f "$seed"/* "$corpus"/ 2>/dev/null; done
    echo "== fuzzing $target for $seconds seconds"
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:malloc_context_size=5 "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=8192 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
}

rc=0
run_target fuzz_system_file data/galaxy/systems tests/galaxy/fixtures || rc=1
exit $rc
