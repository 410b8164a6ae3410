#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Station traffic: a system trader comes in near the player, docks at a station (32-36), undocks
# (37, 38), leaves on its out-of-range leg (39), trades and takes the autopilot (13) to its other
# station, where it starts docking again (32). Far from the player its twenty-frame steps must put
# it down at that station rather than carry it back and forth over it.
# ships fields: $1 frame, $3 index, $7 purpose, $8 mode, $35 nearest station, $37 station.
fresh_copy
# Only the ships lines are read: the run draws nothing.
printf '0 mouse 640 512 0\n0 draw off\n' > "$work/game/in.txt"
(cd "$work/game" && DEEPFIELD_FRAMES=2600 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 \
    DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT=in.txt xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "traffic run exited $rc"
cd "$work/game" || exit 1
# Per system trader, its mode changes as "frame:mode@station", the station being where it docks
# (36) or the nearest one (32); then the first trader whose changes hold the whole round.
awk '$2 == "ships" && $7 == 1 {
         if ($8 != last[$3]) {
             at = $8 == 36 ? $37 : $35
             seq[$3] = seq[$3] " " $1 ":" $8 "@" at
             last[$3] = $8
         }
     }
     END { for (i in seq) print i seq[i] }' dump.txt | sort -n > traders.txt
round=$(awk '{
        n = 0; docked = -1
        for (k = 2; k <= NF; k++) {
            split($k, p, "[:@]"); m = p[2]; s = p[3]
            want = n == 0 ? 36 : n == 1 ? 37 : n == 2 ? 38 : n == 3 ? 39 : n == 4 ? 13 : 32
            if (m == want && (n != 5 || s != docked)) {
                if (n == 0) docked = s
                line = line " " $k; n++
                if (n == 6) { print $1 ":" line; exit }
            } else if (n > 0 && n < 5) { n = 0; line = "" }
        }
        line = ""
    }' traders.txt)
echo "system trader round (ship: frame:mode@station): $round"
[ -n "$round" ] || {
    fail "no system trader went 36, 37, 38, 39, 13 and reached 32 at its other station"
    cat traders.txt
}
# Its docking before that: 32 to 36 at the station it then leaves.
ship=${round%%:*}
docking=$(awk -v n="$ship" '$1 == n' traders.txt | grep -o ' [0-9]*:3[2-6]@[0-9]*' | awk -F'[:@]' '{print $2}' |
          tr '\n' ' ')
case "$docking" in
*"32 33 34 35 36 "*) ;;
*) fail "trader $ship did not dock through 32-36 ($docking)" ;;
esac
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: a role met a mode it does not know"

smoke_finish
