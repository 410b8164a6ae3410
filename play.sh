#!/usr/bin/env bash
# Builds Deepfield in Release, assembles the runtime folder build/game (the star catalogue converted
# from stellarium-data among it) and starts the game there.
set -u
cd "$(dirname "$0")"
. scripts/deps.sh
deepfield_install_packages "${deepfield_play_packages[@]}" || exit 1
# Warnings never stop the game from building, even where the test command left build/ set to fail on them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPFIELD_WERROR=OFF || exit 1
cmake --build build -j "$(nproc)" || exit 1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to open the game on. To run it headless under Xvfb:"
    echo "  cd build/game && DEEPFIELD_WINDOWED=1 xvfb-run -a -s \"-screen 0 1280x1024x24\" ./deepfield"
    exit 1
fi
cd build/game && exec ./deepfield
