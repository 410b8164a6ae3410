#!/usr/bin/env bash
# Prints what keeping the 2-D image in step with the GL picture costs per frame on the sdl display
# (whole read-back, image drawn over GL, a small pane's round trip, flip), measured under Xvfb.
# Needs the Release build: ./test.sh or cmake --build build.
set -u
cd "$(dirname "$0")/.."
binary=build/tests/test_sdl_gfx
[ -x "$binary" ] || { echo "$binary is missing: build first"; exit 1; }
xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --gtest_also_run_disabled_tests \
    --gtest_filter='SdlGfx.DISABLED_MeasuresTwoDimensionalSyncCost' | grep '^2-D sync'
