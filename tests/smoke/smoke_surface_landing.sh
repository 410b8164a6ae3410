#!/usr/bin/env bash
# Landing in play on a live planet surface, and taking off again.
# 1. Planet 1 of the start system is nearly all sea (3772 of its 3840 faces), and every SUN angle
#    the `near planet` placement reaches lies over sea: 3500 up on its noon side the ground under
#    the player is sea, D is refused there and U does nothing.
# 2. A fresh arrival in the same system placed at once near planet 2 loads that planet's surface
#    instead: at SUN 2400 the ground is open, D lands (modes 48 to 54, landed, on the planet
#    surface screen) and U takes off (64 to 67, back to manual flight on the flight screen).
# Neither run writes an error entry. Arguments: the runtime folder. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

alt_at() { awk -v f="$2" '$1 == f && $2 == "surface" && $3 == "alt"' "$1"; }
# The player line ends with the mode, its counter, the screen mode and the view kind.
modes() { # dump file, first frame, last frame: each change of "mode screen" as FRAME:MODE:SCREEN
    awk -v a="$2" -v b="$3" '$2 == "player" && $1 >= a && $1 <= b {
        k = $(NF-3) ":" $(NF-1); if (k != last) printf "%s:%s ", $1, k; last = k }' "$1"
}
# A normal run's entries are the four missing .sav files and the joystick's.
no_new_errors() { [ "$(count_of "$work/$1/error_fl.txt" 'FUNCTION :')" = 5 ] || fail "$1: error_fl.txt holds other entries"; }

cat > "$work/sea.txt" <<'SCRIPT'
0 mouse 640 512 0
0 draw off
200 near planet 1 3500 0 900
320 key DIK_D down
321 key DIK_D up
340 key DIK_U down
341 key DIK_U up
SCRIPT
run_fresh sea DEEPFIELD_FRAMES=360 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/sea.txt"
# Two cycles after the placement the surface measures the player over a face of its mesh.
read -r _ _ _ alt type <<< "$(alt_at "$work/sea/d.txt" 319)"
awk -v a="$alt" 'BEGIN { exit !(a > 3000 && a < 5000) }' || fail "the altitude over the sea is $alt"
[ "$type" = 1 ] || fail "the ground under the player on planet 1 is of type $type, not sea"
[ "$(modes "$work/sea/d.txt" 319 359)" = "319:0:0 " ] || fail "D and U over the sea: $(modes "$work/sea/d.txt" 319 359)"
no_new_errors sea

cat > "$work/land.txt" <<'SCRIPT'
0 mouse 640 512 0
0 draw off
40 jump 3821
40 near planet 2 3500 2400 900
300 key DIK_D down
301 key DIK_D up
450 key DIK_U down
451 key DIK_U up
SCRIPT
run_fresh land DEEPFIELD_FRAMES=600 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/land.txt"
d="$work/land/d.txt"
grep -q '^40 surface load 2 ' "$d" || fail "the arrival near planet 2 loaded no surface of planet 2"
read -r _ _ _ alt type <<< "$(alt_at "$d" 299)"
awk -v a="$alt" 'BEGIN { exit !(a > 3000 && a < 4000) }' || fail "the altitude before D is $alt"
case "$type" in
0 | [3-7] | 1[6-9] | 2[0-3]) ;;
*) fail "the ground under the player on planet 2 is of type $type, not open ground" ;;
esac
# D: the landing runs through its modes to landed, on the planet surface screen.
landing=$(modes "$d" 299 449 | sed 's/[0-9]*:\([0-9]*:[0-9]*\)/\1/g')
[ "$landing" = "0:0 48:10 49:10 50:10 51:10 52:10 53:10 54:10 " ] || fail "D over open ground: $landing"
# U: the take-off runs through its modes back to manual flight on the flight screen.
takeoff=$(modes "$d" 449 599 | sed 's/[0-9]*:\([0-9]*:[0-9]*\)/\1/g')
[ "$takeoff" = "54:10 64:10 65:10 66:10 67:10 0:0 " ] || fail "U after landing: $takeoff"
no_new_errors land

smoke_finish
