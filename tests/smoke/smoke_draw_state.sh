#!/usr/bin/env bash
# The display sends GL only what changed between draws. The same scripted run, once so and once
# with DEEPFIELD_GL_RESEND=1 (every draw sends its whole set-up again), must give the same pictures: a
# station close-up with ships around, shots and a missile, the design screen, the galactic map and
# the solar map, each snapshotted. The profile shows what the bookkeeping saves, and that only the
# snapshots and the ship advert read the picture back: the advert copies its 250 x 188 corner into
# the boards' texture on the first frame and, "Animated Adverts" being on, every frame near the
# station. The scenes' shaded pixels are counted alike either way. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

{
    echo "0 mouse 640 512 0"
    echo "2 near station 0"
    for k in 0 1 2 3 4 5; do
        echo "3 place $((k % 2 ? 2 : 4)) 2 $(((k - 3) * 160)) $(((k % 2) * 140 - 70)) $((300 + k * 90))"
    done
    echo "30 key DIK_COMMA down"
    echo "31 key DIK_COMMA up"
    echo "40 mouse 0 0 1"
    echo "50 key DIK_1 down"
    echo "51 key DIK_1 up"
    echo "70 mouse 0 0 0"
    echo "75 key DIK_COMMA down"
    echo "76 key DIK_COMMA up"
    echo "90 key DIK_F6 down"
    echo "91 key DIK_F6 up"
    echo "120 key DIK_COMMA down"
    echo "121 key DIK_COMMA up"
    echo "130 key DIK_F2 down"
    echo "131 key DIK_F2 up"
    echo "140 pointer 500 400"
    echo "165 key DIK_COMMA down"
    echo "166 key DIK_COMMA up"
    echo "175 key DIK_F1 down"
    echo "176 key DIK_F1 up"
    echo "205 key DIK_COMMA down"
    echo "206 key DIK_COMMA up"
} > "$work/script.txt"

for run in kept resent; do
    fresh_copy $run
    mkdir -p "$work/$run/snaps"
    extra=()
    [ $run = resent ] && extra=(DEEPFIELD_GL_RESEND=1)
    run_game $run DEEPFIELD_FRAMES=215 DEEPFIELD_INPUT="$work/script.txt" \
        DEEPFIELD_PROFILE=prof.txt DEEPFIELD_PIXELS_SHADED=1 "${extra[@]}"
    [ $rc -eq 0 ] || fail "the $run run exited $rc"
done

# The same five pictures, byte for byte.
for n in 0 1 2 3 4; do
    shot=snaps/screen$n.bmp
    [ "$(stat -c %s "$work/kept/$shot" 2>/dev/null)" = $((1280 * 1024 * 3 + 54)) ] ||
        { fail "kept/$shot is missing"; continue; }
    cmp -s "$work/kept/$shot" "$work/resent/$shot" || fail "$shot differs when everything is sent again"
done
[ -e "$work/kept/snaps/screen5.bmp" ] && fail "more than five snapshots"
# The scene is there to be compared: ships and station lit, windows drawn.
lit=$(od -An -v -tu1 -w3 -j 54 "$work/kept/snaps/screen0.bmp" |
    awk '$1 + $2 + $3 > 60 { n++ } END { print n + 0 }')
[ "$lit" -gt 50000 ] || fail "the station close-up is mostly black ($lit lit pixels)"

# The profile: name, frames, mean, maximum per frame.
figure() { # folder, name, column (3 mean, 4 maximum)
    awk -v n="$2" -v c="$3" '{ name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i }
        name == n { print $(NF - 4 + c) }' "$work/$1/prof.txt"
}
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'; }
for name in "Host state changes"; do
    kept=$(figure kept "$name" 3) resent=$(figure resent "$name" 3)
    [ -n "$kept" ] && [ -n "$resent" ] || { fail "prof.txt lacks $name"; continue; }
    less_than "$kept" "$resent" || fail "$name: $kept per frame kept, $resent sent again"
done
# The scenes' samples that passed the depth test are counted (a station close-up fills much of the
# screen), and sending everything again changes none of them.
kept=$(figure kept "Host pixels shaded" 3) resent=$(figure resent "Host pixels shaded" 3)
awk -v a="$kept" -v b="$resent" 'BEGIN { exit !(a + 0 > 100000 && a - b < a / 100 && b - a < a / 100) }' ||
    fail "pixels shaded per frame: $kept kept, $resent sent again"
# Only the five snapshots read the picture back, each the whole screen once, beside the advert's
# corner (250 x 188) on the frames that render it.
advert=$((250 * 188))
most=$(figure kept "Host pixels read back" 4)
awk -v a="$most" -v s=$((1280 * 1024)) -v c=$advert 'BEGIN { exit !(a + 0 == s || a + 0 == s + c) }' ||
    fail "a frame read back $most pixels"
total=$(awk '{ name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i }
    name == "Host pixels read back" { printf "%.0f", $(NF - 2) * $(NF - 1) }' "$work/kept/prof.txt")
rest=$((total - 5 * 1280 * 1024))
[ $rest -gt 0 ] && [ $((rest % advert)) -eq 0 ] ||
    fail "$total pixels read back in the run, not five screens and the advert's corners"
for e in "${scene_errors[@]}"; do
    grep -q "$e" "$work/kept/error_fl.txt" 2>/dev/null && fail "error_fl.txt: $e"
done

smoke_finish
