#!/usr/bin/env bash
# The script's `draw off`: the same run with GL drawing nothing in most of its frames gives the same
# game. For one run of each kind — in flight with the start system's traffic, docked at a station
# through the dock screen's windows, and over planet 1 while its surface builds and goes live — the
# dump (every line, the windows' and the draw traces' among them) and the quit's crash-free exit are
# the same with and without the switch (but for the `advert` lines, which sum a texture copied from
# GL's picture); the switched run draws again for a stretch in the middle.
# Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

# kind, frames, script lines (printf escapes)
kinds=(
    "flight 240 0 mouse 640 512 0\n20 mouse 30 10 0\n60 mouse 0 0 0\n80 key DIK_A down\n120 key DIK_A up\n"
    "dock 160 0 mouse 640 512 0\n10 ship dock 0\n40 pointer 200 200\n60 mouse 0 0 1\n61 mouse 0 0 0\n"
    "surface 420 0 mouse 640 512 0\n10 near planet 1 0.06r 0 0\n"
)

run_kind() { # kind, frames, script, draw lines: the run in its own folder, status in FOLDER.rc
    local folder=$1_$4
    printf "$3" > "$work/$folder.txt"
    [ "$4" = switched ] && printf '0 draw off\n100 draw on\n130 draw off\n' >> "$work/$folder.txt"
    sort -n -s -k1,1 -o "$work/$folder.txt" "$work/$folder.txt"
    fresh_copy "$folder"
    run_game "$folder" DEEPFIELD_FRAMES=$2 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/$folder.txt"
    echo $rc > "$work/$folder.rc"
}

# The dump but the lines of GL's pictures: the `advert` line sums the boards' texture, which the
# advert copies from GL's picture, so it needs drawing on in the frames it is checked in.
game_lines() { clockless "$1" | awk '$2 != "advert"'; }

pids=()
for spec in "${kinds[@]}"; do
    read -r kind frames script <<< "$spec"
    for mode in drawn switched; do
        run_kind "$kind" "$frames" "$script" "$mode" &
        pids+=($!)
    done
done
wait "${pids[@]}"

for spec in "${kinds[@]}"; do
    read -r kind frames _ <<< "$spec"
    for mode in drawn switched; do
        [ "$(cat "$work/${kind}_$mode.rc")" = 0 ] || fail "$kind $mode run exited $(cat "$work/${kind}_$mode.rc")"
    done
    a="$work/${kind}_drawn/d.txt" b="$work/${kind}_switched/d.txt"
    [ "$(awk '{print $1}' "$a" | tail -1)" = $((frames - 1)) ] || fail "$kind: the drawn run's dump ends early"
    if ! cmp -s <(game_lines "$a") <(game_lines "$b"); then
        fail "$kind: the dumps differ with drawing switched off"
        diff <(game_lines "$a") <(game_lines "$b") | head -20
    fi
    cmp -s "$work/${kind}_drawn/error_fl.txt" "$work/${kind}_switched/error_fl.txt" ||
        fail "$kind: error_fl.txt differs with drawing switched off"
done
# The switch left GL's picture alone: the dock run drew its windows in the frames it drew.
[ "$(count_of "$work/dock_switched/d.txt" " windows ")" -gt 0 ] || fail "dock: no windows lines"

smoke_finish
