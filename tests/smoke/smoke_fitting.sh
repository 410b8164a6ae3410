#!/usr/bin/env bash
# The fitting shops of the real program, through the dump and a snapshot: docked at station 0, the
# weapon fitters take the start design's plasma cannon out and fit it again; the missile loaders
# empty its magazine and load three MAELSTROM; the workshop repairs random damage with FIX ALL;
# a ship placed for sale is listed by the ship yard and bought. As a new user would: D docks, G
# buys a LASER C-1, F takes the Top Wing's laser out and fits one again, the ship turning with the
# Top Wing highlighted. See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

click() { # frame x y: pointer there, button down, up the next frame
    printf '%d pointer %d %d\n%d mouse 0 0 1\n%d mouse 0 0 0\n' "$1" "$2" "$3" "$1" $(($1 + 1))
}
key() { printf '%d key DIK_%s down\n%d key DIK_%s up\n' "$1" "$2" $(($1 + 1)) "$2"; }
last_before() { # frame, awk condition on a dump line: the last such line of a frame below it
    awk -v f="$1" "\$1 < f && ($2)" dump.txt | tail -1
}
at() { # frame, awk condition: the lines of that frame
    awk -v f="$1" "\$1 == f && ($2)" dump.txt
}
holds_at() { awk -v f="$1" '$1 == f && $2 == "hold" && $3 == "item" {print $4, $5, $6}' dump.txt; }

{
    printf '300 ship dock 0\n'
    # 1. Fitters: row 0, Remove Weapon, two snapshots of the list's preview, FIT WEAPON.
    key 305 F
    click 310 200 250
    click 320 470 520
    key 324 PERIOD
    key 327 PERIOD
    click 330 470 608
    key 335 F
    # 2. Loaders: three MAELSTROM held; row 0; Remove Missile eight times; LOAD MISSILE three times.
    printf '340 ship hold 3 2 3\n'
    key 345 V
    click 350 200 250
    for k in 0 1 2 3 4 5 6 7; do click $((355 + 4 * k)) 580 603; done
    for k in 0 1 2; do click $((387 + 4 * k)) 470 603; done
    key 400 V
    # 3. Workshop: damage, then FIX ALL.
    printf '410 ship cash 1000000\n412 ship damage\n'
    key 414 W
    click 418 560 625
    key 425 W
    # 5. A ship for sale placed at station 0.
    printf '430 forsale 0 2\n'
    # 4. Yard: row 0, BUY.
    printf '440 ship cash 2000000000\n'
    key 445 Y
    click 450 207 220
    click 460 772 610
} > "$work/fitting.txt"
fresh_copy station
mkdir -p "$work/station/snaps"
run_game station DEEPFIELD_FRAMES=470 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/fitting.txt"
[ $rc -eq 0 ] || fail "the run exited $rc"
cd "$work/station" || exit 1
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
grep -q "Script " error_fl.txt && fail "error_fl.txt: $(grep -m1 'Script ' error_fl.txt)"
grep -q "Failed to Clear Back and Z Buffers" error_fl.txt && fail "a ship view failed to clear"

# Docked: the design, slot 0 a Class 2 Plasma Mount with PLASMA CANNON C-2, one magazine of 8.
[ "$(at 300 '$2 == "fitting" && $3 == "design"' | cut -d' ' -f4-5)" = '"Redure" 4' ] ||
    fail "frame 300: $(at 300 '$2 == "fitting" && $3 == "design"')"
[ "$(at 300 '$2 == "fitting" && $3 == "slot" && $4 == 0' | cut -d' ' -f5-6)" = "21 1" ] ||
    fail "frame 300: slot 0 is not a Class 2 Plasma Mount with row 1"
[ "$(at 300 '$2 == "fitting" && $3 == "mag" && $4 == 0' | cut -d' ' -f5,7)" = "8 0" ] ||
    fail "frame 300: magazine 0 is not 8 places on slot 0"

# 1. Remove Weapon: row and damage 65535, the cannon in the hold; FIT WEAPON: row 1, damage 0.
slot0() { at "$1" '$2 == "fitting" && $3 == "slot" && $4 == 0' | cut -d' ' -f6,8; }
[ "$(slot0 320)" = "65535 65535" ] || fail "Remove Weapon left slot 0 at $(slot0 320)"
holds_at 320 | grep -qx "2 1 1" || fail "Remove Weapon put no PLASMA CANNON C-2 in the hold"
[ "$(slot0 330)" = "1 0" ] || fail "FIT WEAPON left slot 0 at $(slot0 330)"
holds_at 331 | grep -q "^2 1 " && fail "FIT WEAPON left the cannon in the hold"
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp; then
    # The ship view (430-825, 170-500) and the cannon preview below it (628-825, 450-620).
    lit_in snaps/screen0.bmp 560 250 700 380 || fail "no ship in the fitters' view"
    [ "$(count_lit snaps/screen0.bmp 640 470 820 600 4 60)" -gt 0 ] || fail "no cannon preview below the ship"
    cmp -s <(od -An -v -j $((54 + 520 * 3840)) -N $((330 * 3840)) snaps/screen0.bmp) \
        <(od -An -v -j $((54 + 520 * 3840)) -N $((330 * 3840)) snaps/screen1.bmp) &&
        fail "the ship did not turn between the snapshots"
else
    fail "no snapshots of the weapon fitters"
fi

# 2. Eight removed, three MAELSTROM loaded into places 0-2; the removed ones in the hold.
want="0 8 3 0 2 2 2 -1 -1 -1 -1 -1 -1 -1"
[ "$(last_before 400 '$2 == "fitting" && $3 == "mag" && $4 == 0' | cut -d' ' -f4-)" = "$want" ] ||
    fail "the loaders left $(last_before 400 '$2 == "fitting" && $3 == "mag"')"
[ "$(holds_at 399 | grep -c '^3 ')" -gt 0 ] || fail "the removed missiles are not in the hold"
holds_at 399 | grep -q '^3 2 ' && fail "MAELSTROM left in the hold after loading all three"

# 3. Damage priced, then FIX ALL: no repair cost left, the cash lower by it.
repair_line=$(at 412 '$2 == "fitting" && $3 == "design"')
repair=$(echo "$repair_line" | awk '{print $NF}')
[ -n "$repair" ] && [ "$repair" -gt 0 ] || fail "ship damage priced no repair ($repair_line)"
fixed=$(awk '$2 == "fitting" && $3 == "design" && $1 >= 418 && $1 < 425 {print $NF}' dump.txt | tail -1)
[ "$fixed" = 0 ] || fail "FIX ALL left a repair cost of $fixed"
cash_before=$(at 417 '$2 == "hold" && $3 == "total"' | awk '{print $4}')
cash_after=$(at 420 '$2 == "hold" && $3 == "total"' | awk '{print $4}')
[ -n "$repair" ] && [ "$cash_after" = $((cash_before - repair)) ] ||
    fail "FIX ALL took the cash from $cash_before to $cash_after, the repair was $repair"

# 5. The placed ship: purpose 4, docked (mode 36) at station 0.
placed=$(last_placed)
[ -n "$placed" ] || fail "forsale placed no ship"
[ "$(at 431 "\$2 == \"ships\" && \$3 == \"$placed\"" | awk '{print $7, $8, $37}')" = "4 36 0" ] ||
    fail "the placed ship $placed is not for sale, docked at station 0"

# 4. BUY: row 0 is the lowest-index ship for sale at station 0.
seller=$(at 459 '$2 == "ships" && $3 > 0 && $7 == 4 && $37 == 0' | head -1)
s=$(echo "$seller" | awk '{print $3}')
[ -n "$s" ] || fail "no ship for sale at station 0 before BUY"
s_before=$(echo "$seller" | awk '{print $5, $6, $38}')
p_before=$(at 459 '$2 == "ships" && $3 == 0' | awk '{print $5, $6, $38}')
s_after=$(at 461 "\$2 == \"ships\" && \$3 == \"$s\"" | awk '{print $5, $6, $7, $38}')
p_after=$(at 461 '$2 == "ships" && $3 == 0' | awk '{print $6, $38}')
set -- $s_before
s_type=$1 s_number=$2 s_port=$3
set -- $p_before
[ "$s_after" = "4 4294967295 4 $3" ] || fail "the traded-in ship $s is '$s_after', not type 4 number -1 for sale at port $3"
[ "$p_after" = "$s_number $s_port" ] || fail "the player has '$p_after', not design number $s_number at port $s_port"
design=$(at 460 '$2 == "fitting" && $3 == "design"')
[ "$(echo "$design" | awk '{print $5}')" = "$s_type" ] || fail "after BUY the category is not $s_type: $design"
echo "$design" | grep -q '"Redure"' && fail "after BUY the player still flies Redure"
at 460 '$2 == "fitting" && $3 == "mag"' | awk '$6 != 0' | grep -q . && fail "a magazine of the bought ship is loaded"
# The hold gained every fitted cannon and loaded missile of the last lines before BUY.
{
    holds_at 459
    last=$(awk '$1 < 460 && $2 == "fitting" && $3 == "design" {f = $1} END {print f}' dump.txt)
    at "$last" '$2 == "fitting" && $3 == "slot" && $6 != 65535' | awk '{print ($5 < 20 ? 1 : 2), $6, 1}'
    at "$last" '$2 == "fitting" && $3 == "mag"' | awk '{for (i = 0; i < $6; i++) print 3, $(8 + i), 1}'
} | awk '{n[$1 " " $2] += $3} END {for (k in n) print k, n[k]}' | sort > want_holds.txt
holds_at 460 | sort > got_holds.txt
cmp -s want_holds.txt got_holds.txt || fail "after BUY the hold is $(paste -sd, got_holds.txt), want $(paste -sd, want_holds.txt)"
cd "$work" || exit 1

# 7. As a new user would.
{
    printf '0 mouse 640 512 0\n300 near station 0\n'
    key 400 D
    key 800 G
    click 810 366 440
    key 815 G
    key 820 F
    click 825 200 270
    click 830 470 520
    click 835 470 608
    key 840 PERIOD
    key 843 PERIOD
} > "$work/user.txt"
fresh_copy user
mkdir -p "$work/user/snaps"
run_game user DEEPFIELD_FRAMES=850 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/user.txt"
[ $rc -eq 0 ] || fail "the user run exited $rc"
cd "$work/user" || exit 1
[ "$(awk '$1 == 799 && $2 == "player" {print $(NF-3)}' dump.txt)" = 36 ] || fail "D did not dock by frame 799"
holds_at 812 | grep -qx "1 11 1" || fail "G bought no LASER C-1"
slot1() { at "$1" '$2 == "fitting" && $3 == "slot" && $4 == 1' | cut -d' ' -f5-8; }
[ "$(slot1 830)" = "0 65535 33 65535" ] || fail "Remove Weapon left the Top Wing's slot at $(slot1 830)"
[ "$(slot1 835)" = "0 11 33 0" ] || fail "FIT WEAPON left the Top Wing's slot at $(slot1 835)"
holds_at 836 | grep -qx "1 11 1" || fail "after fitting the hold has not one laser left"
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp; then
    lit_in snaps/screen0.bmp 560 250 700 380 || fail "no ship in the new user's fitters view"
    cmp -s <(od -An -v -j $((54 + 520 * 3840)) -N $((330 * 3840)) snaps/screen0.bmp) \
        <(od -An -v -j $((54 + 520 * 3840)) -N $((330 * 3840)) snaps/screen1.bmp) &&
        fail "the new user's ship did not turn"
else
    fail "no snapshots of the new user's fitters"
fi

smoke_finish
