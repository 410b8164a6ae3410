#!/usr/bin/env bash
# Builds Deepfield and runs every test: the Release build with the headless run of the real program,
# and beside it the unit tests and the headless run again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets. A compiler warning fails each of the three
# builds (DEEPFIELD_WERROR). Ends with the wall time of each stage and the five slowest tests of each
# build.
set -u
cd "$(dirname "$0")"
. scripts/deps.sh

stage_names=()
stage_ms=()
stage_began=0
stage_name=""
now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }
stage() { # name of the stage that starts now (none: the last one ends)
    local now
    now=$(now_ms)
    if [ -n "$stage_name" ]; then
        stage_names+=("$stage_name")
        stage_ms+=($((now - stage_began)))
    fi
    stage_name=${1:-}
    stage_began=$now
}
script_began=$(now_ms)
seconds_line() { printf '%-20s %6d.%d s\n' "$1" $(($2 / 1000)) $(($2 % 1000 / 100)); }
print_stage_times() {
    stage
    echo "== wall time per stage"
    local i
    for i in "${!stage_names[@]}"; do
        seconds_line "${stage_names[$i]}" "${stage_ms[$i]}"
    done
    seconds_line total $(($(now_ms) - script_began))
    local folder
    for folder in build-sanitize build; do
        [ -f "$folder/ctest_output.txt" ] || continue
        [ -f "$folder/ctest_ms" ] && seconds_line "  $folder ctest" "$(cat "$folder/ctest_ms")"
        echo "== the five slowest tests of $folder"
        # ctest's result lines: "  3/150 Test  #12: NAME ......   Passed   12.34 sec"
        awk '/ Test +#[0-9]+: / { for (i = NF; i > 0; i--) if ($i == "sec") { print $(i - 1), $4; break } }' \
            "$folder/ctest_output.txt" | sort -rn | head -5 | awk '{ printf "%-32s %8.1f s\n", $2, $1 }'
    done
}
trap print_stage_times EXIT

stage "packages"
deepfield_install_packages "${deepfield_fuzz_packages[@]}" "${deepfield_test_packages[@]}" || exit 1
jobs=$(nproc)

stage "layers"
echo "== includes read one way through the layers"
scripts/check_layers.sh
layers_rc=$?

stage "Release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPFIELD_WERROR=ON || exit 1
cmake --build build -j "$jobs" || exit 1
stage "sanitized build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPFIELD_SANITIZE=ON -DDEEPFIELD_GAME=ON \
    -DDEEPFIELD_WERROR=ON || exit 1
cmake --build build-sanitize -j "$jobs" || exit 1

# The fuzz targets' clang build goes on beside the tests, at a lower priority: the tests' long tail
# leaves processors idle. The fuzz stage then finds it built.
fuzz_build_log=$(mktemp)
(
    CC=clang CXX=clang++ nice -n 10 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDEEPFIELD_FUZZ=ON -DDEEPFIELD_GAME=OFF -DDEEPFIELD_WERROR=ON &&
        nice -n 10 cmake --build build-fuzz -j 2 --target fuzz_targets
) > "$fuzz_build_log" 2>&1 &
fuzz_build=$!

# Both builds' tests in one stage, side by side: each ctest starts its longest scenarios first, and
# the Release tests fill the processors the sanitized ones' tail leaves, so the stage ends near the
# longest sanitized scenario rather than after the two tails one after the other. The Release tests
# take half the slots; their output follows the sanitized tests' when both are done.
stage "tests"
echo "== all tests under the sanitizers, the real program among them; beside them all tests of the"
echo "   Release build, with the real program under Xvfb"
sanitize_log=build-sanitize/ctest_output.txt
release_log=build/ctest_output.txt
test_run() { # folder, log, slots, name, environment...: ctest there; its wall time in FOLDER/ctest_ms
    local folder=$1 log=$2 slots=$3 began run_rc
    shift 3
    began=$(now_ms)
    (cd "$folder" && env "$@" ctest --output-on-failure -j "$slots") > "$log" 2>&1
    run_rc=$?
    echo $(($(now_ms) - began)) > "$folder/ctest_ms"
    return $run_rc
}
test_run build-sanitize "$sanitize_log" "$jobs" ASAN_OPTIONS=detect_leaks=0 &
sanitize_tests=$!
test_run build "$release_log" $(((jobs + 1) / 2)) &
release_tests=$!
wait $sanitize_tests
sanitize_rc=$?
wait $release_tests
rc=$?
echo "== the sanitized tests"
cat "$sanitize_log"
echo "== the Release tests"
cat "$release_log"
[ $sanitize_rc -eq 0 ] || rc=$sanitize_rc
[ $layers_rc -eq 0 ] || rc=$layers_rc
wait $fuzz_build || { cat "$fuzz_build_log"; rc=1; }
rm -f "$fuzz_build_log"
stage "fuzz targets"
echo "== fuzz targets, a minute each where five minutes allow it"
DEEPFIELD_FUZZ_WALL=300 fuzz/run_fuzz.sh 60 || rc=1
exit $rc
