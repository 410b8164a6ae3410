#!/usr/bin/env bash
# The ship advert in the real program, through its dump lines and the profile: the first frame
# copies a fighter into the boards' texture (slot 19), a new one comes every 601 frames and with
# each jump, near a station the picture is rendered anew every frame ("Animated Adverts" is on by
# default), and the pass is timed in every frame. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1. Out in space, far from any station: frames 0 and 601 only; a jump at 650 brings a new ship of
# the new system's race on its next render, which no frame of this run reaches.
# Drawing is off but for the frames the advert renders in: its texture is copied from GL's picture.
printf '0 mouse 640 512 0\n1 draw off\n596 draw on\n602 draw off\n650 jump 59803\n' > "$work/far.txt"
run_fresh far DEEPFIELD_FRAMES=700 DEEPFIELD_INPUT="$work/far.txt" DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=p.txt
cd "$work/far"
frames=$(awk '$2 == "advert" { printf "%s ", $1 }' d.txt)
[ "$frames" = "0 601 " ] || fail "the advert rendered on frames '$frames', not 0 and 601"
# The first copy replaces the picture "textures/advert1.bmp" left in the texture.
awk '$2 == "advert" && $1 == 0 { exit !($6 == 0 && $7 != $8) }' d.txt ||
    fail "frame 0 did not change slot 19: $(grep -m1 ' advert ' d.txt)"
# The fighter follows the start system's race: type 4 for humans, 32 otherwise.
race=$(awk '$2 == "system" && $1 == 0 { print $10 }' d.txt)
want=$([ "$race" = 0 ] && echo 4 || echo 32)
awk -v t="$want" '$2 == "advert" { if ($3 != t) bad = 1 } END { exit bad }' d.txt ||
    fail "the advert ship is not of type $want in a system of race $race"
# Timed in every frame, like the view itself.
slot() { awk -v n="$1" '{ name = $1; for (i = 2; i <= NF - 3; ++i) name = name " " $i } name == n { print $(NF - 2) }' p.txt; }
[ -n "$(slot ad_create_adverts)" ] && [ "$(slot ad_create_adverts)" = "$(slot sc_draw_view)" ] ||
    fail "ad_create_adverts timed in $(slot ad_create_adverts) frames, the view in $(slot sc_draw_view)"
grep -q "Failed to Blit" error_fl.txt 2>/dev/null && fail "error_fl.txt: Failed to Blit"

# 2. Near station 0 from frame 2: a render every frame, the ship turning 3 degrees a frame and the
# texture changing with it; a snapshot of the station with its boards.
printf '0 mouse 640 512 0\n2 near station 0\n40 key DIK_COMMA down\n41 key DIK_COMMA up\n' > "$work/near.txt"
fresh_copy near
mkdir -p "$work/near/snaps"
run_game near DEEPFIELD_FRAMES=60 DEEPFIELD_INPUT="$work/near.txt" DEEPFIELD_DUMP=d.txt
[ $rc -eq 0 ] || fail "the run near station 0 exited $rc"
cd "$work/near"
count=$(awk '$2 == "advert" && $1 >= 3 { n++ } END { print n + 0 }' d.txt)
[ "$count" = 57 ] || fail "$count renders in frames 3-59 near the station, not 57"
awk '$2 == "advert" && $1 >= 3 {
        if (seen && ($5 != (angle + 30) % 3600 || $8 == after)) bad = 1
        if ($6 != 0) bad = 1
        seen = 1; angle = $5; after = $8 }
     END { exit bad || !seen }' d.txt || fail "the advert did not turn and refresh the texture every frame"
[ "$(stat -c %s snaps/screen0.bmp 2>/dev/null)" = $((1280 * 1024 * 3 + 54)) ] || fail "no snapshot near the station"
lit=$(od -An -v -tu1 -w3 -j 54 snaps/screen0.bmp 2>/dev/null | awk '$1 + $2 + $3 > 60 { n++ } END { print n + 0 }')
[ "$lit" -gt 50000 ] || fail "the station close-up is mostly black ($lit lit pixels)"
grep -q "Failed to Blit" error_fl.txt 2>/dev/null && fail "error_fl.txt: Failed to Blit"

smoke_finish
