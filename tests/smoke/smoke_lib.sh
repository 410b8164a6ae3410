#!/usr/bin/env bash
# Shared by the headless scenarios of the real program (tests/smoke/smoke_*.sh): each is sourced
# with the runtime folder as its argument, works in a folder of its own and ends with smoke_finish.
# Every run gets its own virtual screen, so the scenarios run side by side under ctest -j.
set -u
game_dir=$(cd "$1" && pwd) # copied from after a cd as well
smoke_name=$(basename "$0" .sh)
work=$(mktemp -d "/tmp/deepfield_${smoke_name}_XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The files the build puts in the runtime folder's user/: the hand-written ones of data/user and the
# music settings the build writes (a player's own music.sav survives a rebuild there).
smoke_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
built_settings=("$smoke_source"/data/user/*)
if [ -f "$game_dir/../tools/music/stage/user/music.sav" ]; then
    built_settings+=("$game_dir/../tools/music/stage/user/music.sav")
elif [ -f "$game_dir/user/music.sav" ]; then
    built_settings+=("$game_dir/user/music.sav")
fi

# The small fixture catalogue every scenario runs on: the build converts the real one of 113,631
# stars where stellarium-data is installed (./play.sh installs it), and what the scenarios see
# (the sky in their snapshots, the stars near the start, the catalogue's row count) must not
# depend on which of the two the build made.
fixture_catalogue="$smoke_source/data/galaxy/gal_db_small.txt"

fresh_copy() { # a fresh copy of the runtime folder at $work/FOLDER (default game)
    # The folder as the build made it, wherever a player has played (./play.sh plays in it): no
    # logs, saved or recycled games, snapshots or settings but those the build installs, which
    # come from the build's own copies; and the fixture catalogue whatever the build installed.
    local to="${work:?}/${1:-game}"
    rm -rf "$to"
    cp -r "$game_dir" "$to"
    rm -rf "$to"/*_fl.txt "$to"/user "$to"/snaps
    mkdir -p "$to/user/saves" "$to/user/recycle" "$to/snaps"
    cp -r "${built_settings[@]}" "$to/user/"
    cp "$fixture_catalogue" "$to/galaxy/gal_db.txt"
}

# Sound goes to OpenAL Soft's null output: CI has no audio server. Runs that measure the sound or
# take the device away set their own.
export ALSOFT_DRIVERS=null

# The screen the game's display modes need; plain xvfb-run gives 640x480x8.
xvfb=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/xvfb.sh
xrun() { bash "$xvfb" "$@"; }

run_game() { # folder under $work, VAR=value...: the program windowed and unpaced there; status in $rc
    local folder=$1
    shift
    (cd "$work/$folder" && env DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 "$@" bash "$xvfb" ./deepfield)
    rc=$?
}

run_fresh() { # folder, VAR=value...: run_game in a fresh copy; an exit other than 0 fails
    fresh_copy "$1"
    run_game "$@"
    [ $rc -eq 0 ] || fail "run $1 exited $rc"
}

last_placed() { # the record of the last ship the harness placed, from diag_fl.txt in this folder
    grep -ao 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}' | tail -1
}

starts_with() { # file, expected head (printf escapes)
    local want
    want=$(printf "$2")
    [ "$(head -c ${#want} "$1" 2>/dev/null)" = "$want" ] || fail "$1 does not begin with $2"
}

in_order() { # file, texts (printf escapes) that must appear in this order
    local file=$1 rest needle
    shift
    rest=$(cat "$file"; echo x)
    for needle in "$@"; do
        needle=$(printf "$needle"; echo x)
        needle=${needle%x}
        if [[ "$rest" != *"$needle"* ]]; then
            fail "$file lacks, or has out of order: $needle"
            return
        fi
        rest=${rest#*"$needle"}
    done
}

clockless() { # dump file: its lines but the contract offers, which the wall clock seeds
    grep -Ev '^[0-9]+ contracts offers? ' "$1"
}

count_of() { # file, fixed text: how many lines hold it
    grep -cF -- "$2" "$1" 2>/dev/null
}

contains() { # file, text (printf escapes)
    grep -qF -- "$(printf "$2" | tr -d '\n')" <(tr -d '\n' < "$1") || fail "$1 lacks $2"
}

le32() { for shift in 0 8 16 24; do printf "\\$(printf '%03o' $((($1 >> shift) & 255)))"; done; }

poke() { # file, offset, bytes (printf escapes)
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Every snapshot reader below reads a bottom-up 24-bit BMP of 1280 x 1024 with a 54-byte header.
# A file that is missing, unreadable or of another size must not read as an empty picture (every
# "fewer than N pixels" check would pass on it): the reader prints nothing, says so on stderr,
# notes the file where smoke_finish counts it as a failed check (readers run in command
# substitutions, where fail's count is lost) and returns 1.
snap_bytes=$((54 + 1280 * 1024 * 3))
snap_ok() { # file: a snapshot the readers can read
    local size=0
    [ -f "$1" ] && [ -r "$1" ] && size=$(stat -c %s -- "$1" 2>/dev/null)
    [ "${size:-0}" = "$snap_bytes" ]
}

snap_readable() { # file: snap_ok, or the failure described above
    snap_ok "$1" && return 0
    echo "FAIL: the snapshot $1 is missing, unreadable or not a 1280 x 1024 24-bit picture" >&2
    echo "$1" >> "$work/.unreadable_snapshots"
    return 1
}

snaps_written() { # files: a failed check for each snapshot that was not written or cannot be read
    local f
    for f in "$@"; do
        snap_ok "$f" || fail "the snapshot $f was not written or is not a 1280 x 1024 24-bit picture"
    done
}

bmp_blue_in() { # file x0 y0 x1 y1: clearly blue pixels in the box of a 1280 x 1024 snapshot
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" '{ x = (NR - 1) % 1280 }
            x >= x0 && x <= x1 && $1 > 120 && $1 > $3 + 40 { n++ } END { print n + 0 }'
}

snap_pixel() { # file x y: pixel_at without the check, for readers that made it
    od -An -tu1 -j $((54 + (1023 - $3) * 3840 + $2 * 3)) -N3 "$1" | awk '{print $3, $2, $1}'
}

pixel_at() { # file x y: "r g b" of a bottom-up 24-bit BMP of 1280 x 1024 with a 54-byte header
    snap_readable "$1" || return 1
    snap_pixel "$@"
}

lit_in() { # file x0 y0 x1 y1: succeeds when some pixel of the rectangle is not black
    local x y
    snap_readable "$1" || return 1
    for ((y = $3; y <= $5; y++)); do
        for ((x = $2; x <= $4; x++)); do
            [ "$(snap_pixel "$1" $x $y)" != "0 0 0" ] && return 0
        done
    done
    return 1
}

count_lit() { # file x0 y0 x1 y1 step [min]: sampled pixels of the rectangle with a channel >= min (1)
    # One read per sampled row: a process per pixel took minutes on a busy machine.
    local y n=0 row min=${7:-1}
    snap_readable "$1" || return 1
    for ((y = $3; y <= $5; y += $6)); do
        row=$(od -An -tu1 -v -j $((54 + (1023 - y) * 3840 + $2 * 3)) -N $((($4 - $2 + 1) * 3)) "$1" |
            awk -v step="$6" -v min="$min" '{ for (i = 1; i <= NF; i++) v[k++] = $i }
                END { n = 0; for (p = 0; p * 3 < k; p += step) if (v[p*3] >= min || v[p*3+1] >= min || v[p*3+2] >= min) n++; print n }')
        n=$((n + row))
    done
    echo $n
}

profiled() { # profiler slot: how many frames prof.txt timed it in
    awk -v n="$1" '$1 == n {print $2}' prof.txt
}

box_count() { # file x0 y0 x1 y1 [B G R | -B G R]: pixels of the box of a 1280 x 1024 24-bit snapshot
    # whose bytes (in the file's blue, green, red order, hex) are the colour given; a leading - counts
    # those that are not. One read of the rows the box spans: a process per row took minutes under load.
    local neg=0 b=$6
    [ "${b:0:1}" = - ] && { neg=1; b=${b:1}; }
    snap_readable "$1" || return 1
    od -An -v -tx1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" -v want="$b $7 $8" -v neg=$neg '
            { x = (NR - 1) % 1280; if (x < x0 || x > x1) next
              sub(/^ +/, ""); if (($0 == want) != neg) n++ }
            END { print n + 0 }'
}

bmp_yellow_in() { # file x0 y0 x1 y1: pixels of (255, 255, 0) in the box of a 1280 x 1024 snapshot
    box_count "$1" "$2" "$3" "$4" "$5" 00 ff ff
}

# The failures of the runs the flight scene's renderers log.
scene_errors=("Failed to Clear Back and Z Buffers" "Failed to set Light" "Failed to set Texture"
    "Failed to set World Transformation" "Failed to Copy D3D Vertices"
    "Failed to Draw Index Primitive" "Failed to Render Vertices" "Failed to set Render State"
    "Sprite list full")

smoke_finish() {
    local unreadable
    if [ -s "$work/.unreadable_snapshots" ]; then
        while read -r unreadable; do
            fail "a check read the snapshot $unreadable, which is missing or unreadable"
        done < <(sort -u "$work/.unreadable_snapshots")
    fi
    if [ $failures -eq 0 ]; then
        echo "$smoke_name: all checks passed"
        exit 0
    fi
    echo "$smoke_name: $failures check(s) failed"
    exit 1
}
