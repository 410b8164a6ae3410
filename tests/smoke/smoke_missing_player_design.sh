#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# 1h. Without the player's design the start-up logs it and still runs.
fresh_copy
rm -f "$work/game/ship_temps/sdsh_Redure.temp"
(cd "$work/game" && DEEPFIELD_FRAMES=5 DEEPFIELD_WINDOWED=1 DEEPFIELD_NO_PACING=1 xrun ./deepfield)
rc=$?
[ $rc -eq 0 ] || fail "run without ship_temps/sdsh_Redure.temp exited $rc"
contains "$work/game/error_fl.txt" 'Unable to open File ship_temps/sdsh_Redure.temp'

# A full load whose player's design comes from a template with another design's name inside: the
# saved design list names "Temp" (a file the start-up's template list leaves out) for the player's
# and the spare design, its design is "Redure", and ship_temps/sdsh_Redure.temp is missing. The
# load reads the player's category from the template of the design's own name once, so it logs
# that file one entry more than the start-up.
missing='Unable to open File ship_temps/sdsh_Redure.temp'
printf '0 clock 1700000000\n0 mouse 640 512 0\n3 key DIK_F12 down\n4 key DIK_F12 up\n' > "$work/save.txt"
run_fresh saved DEEPFIELD_FRAMES=10 DEEPFIELD_INPUT="$work/save.txt"
save=$(ls "$work/saved/user/saves" | head -1)
if [ -z "$save" ]; then
    fail "F12 wrote no save"
else
    fresh_copy loaded
    mv "$work/loaded/ship_temps/sdsh_Redure.temp" "$work/loaded/ship_temps/sdsh_Temp.temp"
    python3 - "$work/saved/user/saves/$save" "$work/loaded/user/saves/$save" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
for name in (300608 + 57, 300608 + 89): # the player's and the spare design in the saved design list
    assert d[name:name + 7] == b'Redure\0', d[name:name + 31]
    d[name:name + 31] = b'Temp'.ljust(31, b'\0')
open(sys.argv[2], 'wb').write(d)
PY
    printf '0 clock 1700000000\n0 mouse 640 512 0\n3 load full %s\n' "$save" > "$work/load.txt"
    run_game loaded DEEPFIELD_FRAMES=5 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/load.txt"
    [ $rc -eq 0 ] || fail "the load run exited $rc"
    grep -q "^3 load full $save 0 " "$work/loaded/d.txt" || fail "the load failed: $(grep ' load ' "$work/loaded/d.txt")"
    grep -qF "Unable to open File ship_temps/sdsh_Temp.temp" "$work/loaded/error_fl.txt" &&
        fail "the load did not find the player's design in ship_temps/sdsh_Temp.temp"
    logged=$(($(count_of "$work/loaded/error_fl.txt" "$missing") - $(count_of "$work/game/error_fl.txt" "$missing")))
    [ "$logged" = 1 ] || fail "the load logged \"$missing\" $logged times, not once"
fi

smoke_finish
