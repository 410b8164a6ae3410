#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Full screen on an X screen where no window manager runs (a bare X session, every virtual screen
# of the tests): nobody carries out the full-screen request, so the window would stay as it was
# made, 400 x 300 in the middle of the screen, while the game draws as if it had the whole screen.
# Each run below opens the OPTIONS overlay at frame 90, which holds the game still, and takes its
# snapshot at 100; while it stands so, the X screen is grabbed (xwd -root). The same script run
# windowed gives the picture to match: the full-screen run's snapshot must match it, and the grab
# must show it over the whole screen; at 32 bits, and after the VIDEO window's 16-bit APPLY.
command -v xwd > /dev/null || fail "xwd (package x11-apps) is not installed"

# Under the virtual screen, in the run's folder: the game until its snapshot is written, a grab of
# the screen while the overlay holds it still, then the end of the run (held still it would go on
# to its last frame).
cat > "$work/grab.sh" <<'GRAB'
./deepfield &
game=$!
while kill -0 "$game" 2>/dev/null && ! [ -s snaps/screen0.bmp ]; do sleep 0.2; done
sleep 2
kill -0 "$game" 2>/dev/null && xwd -root -silent > root.xwd
kill "$game" 2>/dev/null
wait "$game"
exit 0
GRAB

differing() { # picture picture: the share (per mille) of pixels more than 16 levels apart in a channel
    # Each picture is a snapshot (bottom-up 24-bit BMP) or an xwd grab (a big-endian XWDFileHeader,
    # the window's name, the colour map, then ZPixmap rows of 3 or 4 bytes a pixel in the header's
    # byte order, a byte each for red, green and blue where its masks say). A file that is missing
    # or not such a picture of 1280 x 1024 prints nothing.
    python3 - "$1" "$2" <<'PY'
import struct, sys

def planes(path):  # the red, green and blue bytes, top row first
    try:
        d = open(path, 'rb').read()
    except OSError:
        return None
    if d[:2] == b'BM':
        off = struct.unpack_from('<I', d, 10)[0]
        w, h = struct.unpack_from('<ii', d, 18)
        if (w, h) != (1280, 1024) or len(d) < off + w * h * 3:
            return None
        rows = [d[off + (h - 1 - y) * w * 3:off + (h - y) * w * 3] for y in range(h)]
        return [b''.join(r[c::3] for r in rows) for c in (2, 1, 0)]
    if len(d) < 100:
        return None
    f = struct.unpack_from('>25I', d, 0)
    size, fmt, w, h, order, line, masks, colours = f[0], f[2], f[4], f[5], f[7], f[12], f[14:17], f[19]
    per = line // w if w else 0
    start = size + colours * 12
    if fmt != 2 or (w, h) != (1280, 1024) or per not in (3, 4) or len(d) < start + line * h:
        return None
    rows = [d[start + y * line:start + y * line + w * per] for y in range(h)]
    out = []
    for m in masks:
        shift = (m & -m).bit_length() - 1
        if m >> shift != 255 or shift % 8 or shift // 8 >= per:
            return None
        at = shift // 8 if order == 0 else per - 1 - shift // 8
        out.append(b''.join(r[at::per] for r in rows))
    return out

a, b = planes(sys.argv[1]), planes(sys.argv[2])
if a is None or b is None:
    sys.exit(0)
apart = sum(1 for p in zip(*a, *b) if abs(p[0] - p[3]) > 16 or abs(p[1] - p[4]) > 16 or abs(p[2] - p[5]) > 16)
print(apart * 1000 // (1280 * 1024))
PY
}

match() { # picture picture what: at most 5 per mille of the pixels apart
    local apart
    apart=$(differing "$1" "$2")
    if [ -z "$apart" ]; then
        fail "$3: $1 or $2 is missing or not a 1280 x 1024 picture"
    elif [ "$apart" -gt 5 ]; then
        fail "$3: $apart per mille of the pixels differ"
    fi
}

# The overlay at 90 and the snapshot at 100, after what the run does first.
hold_and_shoot='90 key DIK_ESCAPE down
91 key DIK_ESCAPE up
100 key DIK_PERIOD down
101 key DIK_PERIOD up'
printf '0 mouse 640 512 0\n%s\n' "$hold_and_shoot" > "$work/plain.txt"
# VIDEO, the 16-bit row and APPLY on the OPTIONS overlay, which Escape then closes.
cat > "$work/video.txt" <<SCRIPT
0 mouse 640 512 0
10 key DIK_ESCAPE down
11 key DIK_ESCAPE up
20 pointer 140 90
21 mouse 0 0 1
22 mouse 0 0 0
30 pointer 270 329
31 mouse 0 0 1
32 mouse 0 0 0
35 pointer 138 373
36 mouse 0 0 1
37 mouse 0 0 0
43 pointer 640 512
50 key DIK_ESCAPE down
51 key DIK_ESCAPE up
$hold_and_shoot
SCRIPT

for run in plain video; do
    fresh_copy "$run-window"
    run_game "$run-window" DEEPFIELD_FRAMES=105 DEEPFIELD_INPUT="$work/$run.txt"
    [ $rc -eq 0 ] || fail "windowed $run run exited $rc"
    fresh_copy "$run"
    (cd "$work/$run" && DEEPFIELD_NO_PACING=1 DEEPFIELD_FRAMES=1000000 DEEPFIELD_INPUT="$work/$run.txt" xrun bash "$work/grab.sh")
    cd "$work/$run"
    snaps_written snaps/screen0.bmp ../$run-window/snaps/screen0.bmp
    [ -s root.xwd ] || fail "the $run run wrote no grab of the screen"
    match snaps/screen0.bmp ../$run-window/snaps/screen0.bmp "the $run run's snapshot full screen and windowed"
    match root.xwd ../$run-window/snaps/screen0.bmp "the $run run's screen and the windowed snapshot"
    cd - > /dev/null
done
in_order "$work/video/diag_fl.txt" "Primary Surface             1280 x 1024 : 32" "Primary Surface             1280 x 1024 : 16"

smoke_finish
