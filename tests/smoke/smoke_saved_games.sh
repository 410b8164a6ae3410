#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Saved games: F12 writes the fixed-size image with its thumbnail; a full load of it restores the
# game; damaged copies are refused whole with one error entry each; a jump load of a docked save
# arrives out of a wormhole; a crash in the frame writes a CRASH save that loads again.
save=game_22_13_20T14_11_23.sav
head2='0 clock 1700000000\n0 mouse 640 512 0\n'
u32() { # file offset: the little-endian word there
    od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '
}

# 1. F12 at frame 250.
printf "${head2}250 key DIK_F12 down\n251 key DIK_F12 up\n" > "$work/in1.txt"
run_fresh a DEEPFIELD_FRAMES=270 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in1.txt"
file="$work/a/user/saves/$save"
if [ ! -f "$file" ]; then
    fail "F12 wrote no $save: $(ls "$work/a/user/saves")"
else
    [ "$(stat -c %s "$file")" = 16843848 ] || fail "the save is $(stat -c %s "$file") bytes"
    [ "$(u32 "$file" 0)" = 2 ] || fail "version word $(u32 "$file" 0)"
    [ "$(u32 "$file" 40)" = 164 ] || fail "directory offset $(u32 "$file" 40)"
    [ "$(u32 "$file" 164)" = 236 ] || fail "first directory word $(u32 "$file" 164)"
    [ "$(u32 "$file" 212)" = 16323848 ] || fail "last directory word $(u32 "$file" 212)"
    [ "$(head -c 238 "$file" | tail -c 2)" = BM ] || fail "no BM at 236"
    [ "$(u32 "$file" 260)" = 204 ] || fail "thumbnail height $(u32 "$file" 260)"
    [ "$(u32 "$file" 300256)" = 30 ] || fail "station count $(u32 "$file" 300256)"
    nonzero=$(tail -c +291 "$file" | head -c 156672 | tr -d '\000' | wc -c)
    [ "$nonzero" -gt 1000 ] || fail "the thumbnail is black ($nonzero non-zero bytes)"
    # Status offset 32: the path of the player's skin, a file of the runtime folder.
    skin=$(tail -c +300269 "$file" | head -c 200 | tr -d '\000')
    [ -n "$skin" ] && [ -f "$work/a/$skin" ] || fail "the skin path is \"$skin\""
    # The five window sets, the information screen's (set 4) among them.
    [ "$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
n = struct.unpack_from("<I", d, 300552)[0]
print(sorted({struct.unpack_from("<I", d, 16299848 + 120 * i)[0] for i in range(n)}))' "$file")" = "[0, 1, 2, 3, 4]" ] ||
        fail "not all five window sets are saved"
fi
[ "$(ls "$work/a/user/saves" | wc -l)" = 1 ] || fail "saves folder: $(ls "$work/a/user/saves")"

# 2. Round trip: the full load, then F12 (a key of frame N is read before that frame's verbs, so
# the save comes one frame after the load). The information screen's CARGO MANIFEST is moved in the
# file first, so its placement must come from the file.
fresh_copy b
python3 - "$file" "$work/moved.sav" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
for i in range(struct.unpack_from('<I', d, 300552)[0]):
    r = 16299848 + 120 * i
    if struct.unpack_from('<I', d, r)[0] == 4 and d[r + 4:r + 84].split(b'\0')[0] == b'CARGO MANIFEST':
        struct.pack_into('<ii', d, r + 84, 333, 222)
open(sys.argv[2], 'wb').write(d)
PY
cp "$work/moved.sav" "$work/b/user/saves/$save"
printf "${head2}5 load full $save\n6 key DIK_F12 down\n7 key DIK_F12 up\n" > "$work/in2.txt"
run_game b DEEPFIELD_FRAMES=20 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in2.txt"
[ $rc -eq 0 ] || fail "the load run exited $rc"
grep -q "^5 load full $save 0 \"\"$" "$work/b/d.txt" || fail "no sound load line: $(grep ' load ' "$work/b/d.txt")"
second="$work/b/user/saves/$save"
# What one frame of flight does not change comes back byte for byte: the design list, markets,
# inbox, contracts, squadron, window placements (and their count) and exploration; and the number
# of ships.
for range in "300608 8440" "5098248 8975200" "14073448 2226400" "300552 4" "16299848 24000" "16323848 520000"; do
    set -- $range
    cmp -s <(tail -c +$(($1 + 1)) "$work/moved.sav" | head -c "$2") \
        <(tail -c +$(($1 + 1)) "$second" | head -c "$2") || fail "the section at $1 differs after the round trip"
done
[ "$(u32 "$file" 300248)" = "$(u32 "$second" 300248)" ] || fail "ship count $(u32 "$file" 300248) -> $(u32 "$second" 300248)"

# 2b. A save made on the ship information screen (status word 28 = 3) loads back onto that screen,
# not the ship's default one.
fresh_copy h
python3 - "$file" "$work/h/user/saves/info.sav" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
struct.pack_into('<I', d, 300236 + 28, 3)
open(sys.argv[2], 'wb').write(d)
PY
printf "${head2}5 load full info.sav\n" > "$work/in2b.txt"
run_game h DEEPFIELD_FRAMES=8 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in2b.txt"
grep -q '^5 load full info.sav 0 ""$' "$work/h/d.txt" || fail "info.sav: $(grep ' load ' "$work/h/d.txt")"
awk '$1 == 5 && $2 == "player" { found = 1; screen = $18 } END { exit !(found && screen == 3) }' "$work/h/d.txt" ||
    fail "the info-screen save loaded onto screen $(awk '$1 == 5 && $2 == "player" { print $18 }' "$work/h/d.txt")"

# 3. Damaged copies, all loaded in one run: each refused, the game untouched.
fresh_copy c
python3 - "$file" "$work/c/user/saves" <<'PY'
import math, struct, sys
src, out = sys.argv[1], sys.argv[2]
d = bytearray(open(src, 'rb').read())
SHIP = 309048
def put(b, off, v, fmt='<I'):
    struct.pack_into(fmt, b, off, v)
def copy(name, *edits):
    b = bytearray(d)
    for off, val, fmt in edits:
        if fmt == 'raw':
            b[off:off + len(val)] = val
        else:
            put(b, off, val, fmt)
    open(f'{out}/{name}.sav', 'wb').write(b)
copy('dir', (164 + 8, 300612, '<I'))
copy('port', (SHIP + 2564, 36, '<I'))
copy('purpose', (SHIP + 2428, 21, '<I'))
copy('skin', (SHIP + 52, 250, '<I'))
copy('magcap', (SHIP + 872, 1, '<I'), (SHIP + 1156, 20, '<H'), (SHIP + 876, 11, '<I'))
copy('misrow', (300236 + 16, 1, '<I'), (4645048 + 16, 1.0, '<f'), (4645048 + 108, 20, '<I'))
copy('angle', (SHIP + 2592, 3600, '<I'))
copy('nan', (SHIP + 2576, float('nan'), '<f'))
copy('unterm', (300608 + 57, b'A' * 31, 'raw'))
copy('dotdot', (300608 + 57, b'../x' + b'\0' * 27, 'raw'))
copy('kind7', (300236 + 300, 1, '<I'), (300236 + 304, 1, '<I'), (14582248, 7, '<I'))
copy('squad', (300236 + 312, 1, '<I'), (16298248, 500, '<I'))
copy('winset', (16299848, 5, '<I'))
copy('skinpath', (300236 + 32, b'A' * 200, 'raw'))
copy('planets', (300236 + 24, struct.unpack_from('<I', d, 300236 + 24)[0] - 1, '<I'))
open(f'{out}/short.sav', 'wb').write(d[:-1])
open(f'{out}/long.sav', 'wb').write(d + b'\0')
b = bytearray(d); put(b, 0, 3); open(f'{out}/v3.sav', 'wb').write(b)
PY
damaged="dir port purpose skin magcap misrow angle nan unterm dotdot kind7 squad winset skinpath planets"
{
    printf "$head2"
    frame=5
    for n in $damaged short long v3; do
        echo "$frame load full $n.sav"
        frame=$((frame + 1))
    done
} > "$work/in3.txt"
run_game c DEEPFIELD_FRAMES=30 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in3.txt"
[ $rc -eq 0 ] || fail "the damaged-load run exited $rc"
for n in $damaged; do
    grep -q " load full $n.sav 1 \"Damaged Save Game File\"$" "$work/c/d.txt" || fail "$n.sav not refused as damaged"
    [ "$(grep -ac "Damaged Save Game File user/saves/$n.sav : " "$work/c/error_fl.txt")" = 1 ] ||
        fail "$n.sav: not one error entry"
done
for n in short long; do
    grep -q " load full $n.sav 1 \"Error Loading File\"$" "$work/c/d.txt" || fail "$n.sav not refused by size"
done
grep -q ' load full v3.sav 1 "Incompatible Save Game Version"$' "$work/c/d.txt" || fail "version 3 not refused"
# The refused loads changed nothing: the player and ships lines are those of a run without them.
printf "$head2" > "$work/in3b.txt"
run_fresh c2 DEEPFIELD_FRAMES=30 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in3b.txt"
cmp -s <(awk '$2 == "player" || $2 == "ships"' "$work/c/d.txt") \
    <(awk '$2 == "player" || $2 == "ships"' "$work/c2/d.txt") || fail "refused loads changed the game"

# 4. A save made docked, then a jump load of it: out of a wormhole in flight.
printf "${head2}200 near station 0\n201 key DIK_D down\n202 key DIK_D up\n450 key DIK_F12 down\n451 key DIK_F12 up\n" > "$work/in4.txt"
run_fresh d DEEPFIELD_FRAMES=460 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in4.txt"
docked=$(ls "$work/d/user/saves" | head -1)
if [ -z "$docked" ]; then
    fail "no docked save"
else
    fresh_copy e
    cp "$work/d/user/saves/$docked" "$work/e/user/saves/"
    printf "${head2}5 load jump $docked\n" > "$work/in5.txt"
    run_game e DEEPFIELD_FRAMES=8 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in5.txt"
    grep -q "^5 load jump $docked 0 \"\"$" "$work/e/d.txt" || fail "jump load: $(grep ' load ' "$work/e/d.txt")"
    awk '$1 == 5 && $2 == "player" { found = 1; mode = $16 } END { exit !(found && mode == 81) }' "$work/e/d.txt" ||
        fail "the jump load did not end in mode 81: $(awk '$1 == 5 && $2 == "player"' "$work/e/d.txt")"
fi

# 5. A crash in the frame: exit 2 and one CRASH save, which loads again.
fresh_copy f
run_game f DEEPFIELD_FRAMES=400 DEEPFIELD_FAULT_AT=300 DEEPFIELD_INPUT="$work/in3b.txt"
[ $rc -eq 2 ] || fail "the crash run exited $rc"
crash=$(ls "$work/f/user/saves" | grep '^CRASH.*\.sav$')
[ "$(echo "$crash" | grep -c .)" = 1 ] || fail "not one crash save: $(ls "$work/f/user/saves")"
if [ -n "$crash" ]; then
    [ "$(stat -c %s "$work/f/user/saves/$crash")" = 16843848 ] || fail "the crash save's size"
    fresh_copy g
    cp "$work/f/user/saves/$crash" "$work/g/user/saves/"
    printf "${head2}5 load full $crash\n" > "$work/in6.txt"
    run_game g DEEPFIELD_FRAMES=8 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in6.txt"
    grep -q "^5 load full $crash 0 " "$work/g/d.txt" || fail "crash save: $(grep ' load ' "$work/g/d.txt")"
fi
smoke_finish
