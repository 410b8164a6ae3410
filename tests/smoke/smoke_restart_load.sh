#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# A ship bought at the yard, then saved and loaded again: RESTART GAME gives back the default ship;
# a load sets the player's ship category from the saved design, which the yard then hands to the
# ship traded in; a load keeps the whole saved inbox and contracts whatever the running game had
# selected, and a wrapped inbox with a message deleted saves and loads whole; a damaged skin path
# in user/user.sav reaches error_fl.txt escaped and cut.
save=game_22_13_20T14_11_23.sav
click() { # frame x y: pointer there, button down, up the next frame
    printf '%d pointer %d %d\n%d mouse 0 0 1\n%d mouse 0 0 0\n' "$1" "$2" "$3" "$1" $(($1 + 1))
}
key() { printf '%d key DIK_%s down\n%d key DIK_%s up\n' "$1" "$2" $(($1 + 1)) "$2"; }
at() { awk -v f="$2" "\$1 == f && ($3)" "$1"; }
fitting() { # dump, frame: the design, its slots and its magazines' places (not the missiles drawn)
    at "$1" "$2" '$2 == "fitting" && $3 != "mag"' | cut -d' ' -f2-
    at "$1" "$2" '$2 == "fitting" && $3 == "mag"' | cut -d' ' -f2-6
}

# 1. Docked at station 0, a ship for sale bought, three contracts, F12; then RESTART GAME from the
# options and docked again. user/user.sav holds a skin path of raw bytes.
{
    printf '0 clock 1700000000\n0 mouse 640 512 0\n5 ship dock 0\n8 forsale 0 2\n10 ship cash 2000000000\n'
    key 12 Y
    click 17 207 220
    click 25 772 610
    printf '30 contract accept 0 0 -1\n31 contract accept 0 0 -1\n32 contract accept 0 0 -1\n'
    key 40 F12
    key 50 ESCAPE
    click 60 292 190
    key 70 ESCAPE
    printf '90 ship dock 0\n'
} > "$work/a.txt"
fresh_copy a
python3 - "$work/a/user/user.sav" <<'PY'
import struct, sys
b = bytearray(320)
struct.pack_into('<I', b, 0, 2)
b[4:204] = bytes(0x07 if i % 3 == 0 else 0xC3 for i in range(200))
struct.pack_into('<ff', b, 204, 10.0, 10.0)
for off, v in ((228, 1000), (240, 1000), (288, 6000)):
    struct.pack_into('<I', b, off, v)
open(sys.argv[1], 'wb').write(b)
PY
run_game a DEEPFIELD_FRAMES=95 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/a.txt"
[ $rc -eq 0 ] || fail "run a exited $rc"
a="$work/a/d.txt"
bought=$(at "$a" 25 '$2 == "fitting" && $3 == "design"')
# Without the purchase's line there is no category, and every later check of it would compare
# empty texts.
[ -n "$bought" ] || fail "no fitting design line at frame 25: the purchase did not happen"
echo "$bought" | grep -q '"Redure"' && fail "the purchase left the player in Redure: $bought"
category=$(echo "$bought" | awk '{print $5}')
[ -f "$work/a/user/saves/$save" ] || fail "F12 wrote no $save"
[ "$(fitting "$a" 90)" = "$(fitting "$a" 5)" ] ||
    fail "after RESTART GAME the player's ship is $(at "$a" 90 '$3 == "design"'), not the start's $(at "$a" 5 '$3 == "design"')"
shown=$(printf '\\\\x07\\\\xC3\\\\xC3%.0s' $(seq 21))'\\x07...'
grep -aq "Invalid setting in user/user.sav at offset 4 : $shown ( default used)" "$work/a/error_fl.txt" ||
    fail "no escaped skin entry: $(grep -a 'offset 4' "$work/a/error_fl.txt" | head -c 300)"
LC_ALL=C grep -aq '[^[:print:][:space:]]' "$work/a/error_fl.txt" && fail "error_fl.txt holds raw bytes"

# 2. Two copies of that save, one with five messages and one with three. A fresh game accepts five
# contracts (the selection stays on the first, the oldest: the fifth row, as the list is newest
# first), loads the five-message copy (three contracts), selects the fifth message, loads the
# three-message copy and saves; then buys the ship for sale.
# Last a third copy with a full inbox whose ring has wrapped (slot 37 the oldest): its newest
# message deleted with DELETE MESSAGE, and saved again.
if [ -f "$work/a/user/saves/$save" ]; then
    fresh_copy b
    python3 - "$work/a/user/saves/$save" "$work/b/user/saves" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
STATUS, MESSAGES, SIZE = 300236, 14073448, 5088
for n, name in ((5, 'five.sav'), (3, 'three.sav')):
    b = bytearray(d)
    b[MESSAGES:MESSAGES + 100 * SIZE] = bytes(100 * SIZE)
    for i in range(n):
        r = MESSAGES + i * SIZE
        b[r:r + 31] = (b'm%d' % (i + 1)).ljust(31, b'\0')
        b[r + 31:r + 62] = b'Harness'.ljust(31, b'\0')
        struct.pack_into('<6I', b, r + 64, 1, 2, 3, 4, 5, 2323)
        b[r + 88:r + 100] = (b'message %03d' % (i + 1)).ljust(12, b'\0')
    struct.pack_into('<II', b, STATUS + 292, n, n)
    open(f'{sys.argv[2]}/{name}', 'wb').write(b)
b = bytearray(d)
for slot in range(100):
    r = MESSAGES + slot * SIZE
    b[r:r + SIZE] = bytes(SIZE)
    b[r:r + 31] = (b'w%d' % ((slot - 37) % 100)).ljust(31, b'\0')
    b[r + 31:r + 62] = b'Harness'.ljust(31, b'\0')
    struct.pack_into('<6I', b, r + 64, 1, 2, 3, 4, 5, 2323)
struct.pack_into('<II', b, STATUS + 292, 100, 37)
open(f'{sys.argv[2]}/full.sav', 'wb').write(b)
PY
    {
        printf '0 clock 1700000000\n0 mouse 640 512 0\n'
        for f in 1 2 3 4 5; do echo "$f contract accept 0 0 -1"; done
        printf '10 load full five.sav\n'
        key 15 M
        click 20 200 264 # the MESSAGES window's fifth line
        printf '25 load full three.sav\n'
        key 26 F12
        printf '35 forsale 0 2\n36 ship cash 2000000000\n'
        click 45 207 220 # the SHIPYARD window, open in the save
        click 50 772 610
        printf '55 load full full.sav\n'
        key 58 M
        click 62 200 620 # DELETE MESSAGE, the newest selected
        printf '64 clock 1700000100\n'
        key 66 F12
    } > "$work/b.txt"
    run_game b DEEPFIELD_FRAMES=70 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/b.txt"
    [ $rc -eq 0 ] || fail "run b exited $rc"
    b="$work/b/d.txt"
    grep -q '^9 contracts held 5 5 4$' "$b" || fail "before the load: $(at "$b" 9 '$3 == "held"')"
    for n in five three; do
        grep -q " load full $n.sav 0 \"\"$" "$b" || fail "$n.sav: $(grep " load full $n" "$b")"
    done
    grep -aq "Damaged" "$work/b/error_fl.txt" && fail "$(grep -a Damaged "$work/b/error_fl.txt")"
    grep -q '^10 contracts held 3 3 0$' "$b" || fail "after the load: $(at "$b" 10 '$3 == "held"')"
    [ "$(at "$b" 10 '$2 == "fitting" && $3 == "design"' | awk '{print $5}')" = "$category" ] ||
        fail "the loaded ship's category: $(at "$b" 10 '$2 == "fitting" && $3 == "design"'), saved $category"
    inbox() { # save file: count, next slot and the subjects of the saved records
        python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
n, nx = struct.unpack_from("<II", d, 300236 + 292)
print(n, nx, *[d[14073448 + 5088 * i:][:31].split(b"\0")[0].decode() for i in range(n)])' "$1"
    }
    [ "$(inbox "$work/b/user/saves/$save")" = "3 3 m1 m2 m3" ] ||
        fail "the inbox saved after the load is not the three loaded messages"
    wrapped=$(ls "$work/b/user/saves" | grep '^game_' | grep -v "$save" | head -1)
    [ "$(inbox "$work/b/user/saves/$wrapped")" = "99 99 $(printf 'w%d ' $(seq 0 98) | sed 's/ $//')" ] ||
        fail "the wrapped inbox saved after DELETE MESSAGE: $(inbox "$work/b/user/saves/$wrapped" | head -c 200)"
    traded=$(at "$b" 52 '$2 == "ships" && $3 > 0 && $6 == 4294967295' | awk '{print $5}')
    [ "$traded" = "$category" ] || fail "the ship traded in has type '$traded', not the loaded design's $category"
fi
smoke_finish
