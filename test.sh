#!/usr/bin/env bash
# Builds Deepfield and runs every test: the Release build with the headless run of the real program,
# then the unit tests and the headless run again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets. Ends with the wall time of each stage.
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
}
trap print_stage_times EXIT

stage "packages"
deepfield_install_packages "${deepfield_fuzz_packages[@]}" || exit 1
jobs=$(nproc)

stage "layers"
echo "== includes read one way through the layers"
scripts/check_layers.sh
layers_rc=$?

stage "Release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release || exit 1
cmake --build build -j "$jobs" || exit 1
stage "sanitized build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPFIELD_SANITIZE=ON -DDEEPFIELD_GAME=ON || exit 1
cmake --build build-sanitize -j "$jobs" || exit 1

stage "sanitized tests"
echo "== all tests under the sanitizers, the real program among them"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
sanitize_rc=$?
stage "Release tests"
echo "== all tests, with the real program under Xvfb"
(cd build && ctest --output-on-failure -j "$jobs")
rc=$?
[ $sanitize_rc -eq 0 ] || rc=$sanitize_rc
[ $layers_rc -eq 0 ] || rc=$layers_rc
stage "fuzz targets"
echo "== fuzz targets, a minute each where five minutes allow it"
DEEPFIELD_FUZZ_WALL=300 fuzz/run_fuzz.sh 60 || rc=1
exit $rc
