#!/usr/bin/env bash
# Builds Deepfield and runs every test: the Release build with the headless run of the real program,
# then the unit tests and the headless run again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets.
set -u
cd "$(dirname "$0")"
. scripts/deps.sh
deepfield_install_packages "${deepfield_fuzz_packages[@]}" || exit 1
jobs=$(nproc)

echo "== includes read one way through the layers"
scripts/check_layers.sh
layers_rc=$?

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release || exit 1
cmake --build build -j "$jobs" || exit 1
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPFIELD_SANITIZE=ON -DDEEPFIELD_GAME=ON || exit 1
cmake --build build-sanitize -j "$jobs" || exit 1

echo "== all tests under the sanitizers, the real program among them"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
sanitize_rc=$?
echo "== all tests, with the real program under Xvfb"
(cd build && ctest --output-on-failure -j "$jobs")
rc=$?
[ $sanitize_rc -eq 0 ] || rc=$sanitize_rc
[ $layers_rc -eq 0 ] || rc=$layers_rc
echo "== fuzz targets, one minute each"
fuzz/run_fuzz.sh 60 || rc=1
exit $rc
