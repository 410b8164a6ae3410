# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Sourced by play.sh and test.sh.
deepfield_packages=(
    cmake ninja-build g++ pkg-config ccache
    libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri
    libopenal-dev libfluidsynth-dev timgm6mb-soundfont
    libgtest-dev
    xvfb xauth x11-utils
)

# The test command installs these for the fuzz targets: clang and its fuzzer runtime.
deepfield_fuzz_packages=(clang libclang-rt-14-dev)

# And these for the scenarios: xwd grabs the X screen.
deepfield_test_packages=(x11-apps)

# Only the play command installs these: the star catalogue is converted at build time from
# stellarium-data (GPL-2+). Without it the build installs the small fixture catalogue instead.
deepfield_play_packages=(stellarium-data)

deepfield_install_packages() {
    local missing=()
    local pkg
    for pkg in "${deepfield_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo > /dev/null; then
            sudo=sudo
        else
            echo "These Debian packages are missing and there is no sudo: ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
