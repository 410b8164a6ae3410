#!/usr/bin/env bash
# The cheaper drawing paths (shared buffers, batches, GPU-drawn window shading, skipped covered
# passes) draw the same pictures as drawing every object on its own: each benchmark scene's script
# (scripts/bench_scenarios.sh) is played twice, once as it is and once with DEEPFIELD_NO_BATCH=1,
# and the snapshots of its last frames may differ in no more than 0.5 % of the pixels by more than
# 8 levels in a channel (a batch may blend a few edge pixels in another order). GL draws nothing
# until shortly before the snapshot, and each scene runs only as long as it needs to be what the
# benchmark measures. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
. "$smoke_source/scripts/bench_scenarios.sh"

# The frames each scene needs: its script's last event (the battle's first volleys, the first
# jump, the descent's second height) and the frames the surface, city or ring take to build.
check_frames() {
    case $1 in
        arrival | station | solar | design) echo 40 ;;
        shops) echo 40 ;; battle) echo 160 ;; galactic) echo 310 ;; jump) echo 100 ;;
        descent) echo 450 ;; city) echo 460 ;; ring) echo 420 ;; low) echo 460 ;;
    esac
}

# The profile slot a scene must have run before its snapshot, so that the pictures compared hold
# what its batches draw (the city's buildings and the forest stand about 440 frames after the
# approach, when the surface's first cycle ends).
drawn_slot() {
    case $1 in
        city) echo frbd_render_build ;; low) echo frve_render_veg ;;
    esac
}

# Pixels of two snapshots (24-bit BMPs of the same size, 54-byte header) with a channel more than 8
# levels apart: cmp lists only the bytes that differ (offsets from 1, values in octal).
differing_pixels() { # file file
    cmp -l "$1" "$2" | awk '
        function octal(s,    v, i) { v = 0; for (i = 1; i <= length(s); ++i) v = v * 8 + substr(s, i, 1); return v }
        $1 > 54 { d = octal($2) - octal($3)
                  if (d > 8 || d < -8) { p = int(($1 - 55) / 3); if (!(p in seen)) { seen[p] = 1; n++ } } }
        END { print n + 0 }'
}

size=$((1280 * 1024 * 3 + 54))
allowed=$((1280 * 1024 * 5 / 1000))
for s in $bench_scenario_names; do
    frames=$(check_frames "$s")
    started=$SECONDS
    [ -n "$frames" ] || { fail "no frame count for the scene $s"; continue; }
    {
        write_script "$s" /dev/stdout | awk -v last="$frames" '$1 < last - 4'
        echo "1 draw off"
        echo "$((frames - 4)) draw on"
        echo "$((frames - 2)) key DIK_COMMA down"
        echo "$((frames - 1)) key DIK_COMMA up"
    } | sort -n -s -k1,1 > "$work/$s.txt"
    # The two runs side by side, each on its own screen.
    pids=()
    for run in batched single; do
        fresh_copy "$s-$run"
        switch="DEEPFIELD_NO_BATCH=0 DEEPFIELD_PROFILE=$work/$s-prof.txt"
        [ $run = single ] && switch=DEEPFIELD_NO_BATCH=1
        (cd "$work/$s-$run" && env DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 DEEPFIELD_FRAMES="$frames" \
            DEEPFIELD_INPUT="$work/$s.txt" $switch bash "$xvfb" ./deepfield) &
        pids+=($!)
    done
    wait "${pids[0]}" || fail "the $s run exited $?"
    wait "${pids[1]}" || fail "the $s run with DEEPFIELD_NO_BATCH=1 exited $?"
    slot=$(drawn_slot "$s")
    if [ -n "$slot" ] && ! grep -q "^$slot " "$work/$s-prof.txt" 2>/dev/null; then
        fail "$s: $slot never ran: the snapshot holds nothing of what the scene's batches draw"
    fi
    a=$work/$s-batched/snaps/screen0.bmp b=$work/$s-single/snaps/screen0.bmp
    if [ "$(stat -c %s "$a" 2>/dev/null)" != $size ] || [ "$(stat -c %s "$b" 2>/dev/null)" != $size ]; then
        fail "$s: a snapshot is missing"
        continue
    fi
    # A black picture would agree with anything.
    lit=$(tail -c +55 "$a" | tr -d '\000' | wc -c)
    [ "$lit" -gt 30000 ] || fail "$s: the snapshot is nearly black ($lit lit bytes)"
    n=$(differing_pixels "$a" "$b")
    echo "$s: $n pixels differ by more than 8 levels ($((SECONDS - started)) s)"
    [ "$n" -le $allowed ] || fail "$s: $n pixels differ by more than 8 levels (at most $allowed)"
    for e in "${scene_errors[@]}"; do
        grep -q "$e" "$work/$s-batched/error_fl.txt" 2>/dev/null && fail "$s: error_fl.txt: $e"
    done
    rm -rf "${work:?}/$s-batched" "${work:?}/$s-single"
done

smoke_finish
