#!/usr/bin/env bash
# The dock screen of the real program, through its dump, logs, window templates and snapshots: K
# writes the dock's window templates; docked at station 0 by the harness, S opens the stock
# exchange and five clicks buy Food; G shows a cannon turning in its item view; an overfull hold
# refuses U with the error statement, an emptied one undocks at once. Landed at a city, the dock
# trades on the city's market. As a new user would: D docks, Food is bought and sold, U undocks.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

player_at() { awk -v f="$1" '$1 == f && $2 == "player" {print $(NF-3), $(NF-1), $NF}' dump.txt; }
ship_at() { awk -v f="$1" '$1 == f && $2 == "ships" && $3 == 0 {print $8, $37}' dump.txt; }
hold_total() { awk -v f="$1" '$1 == f && $2 == "hold" && $3 == "total" {print $4, $5, $6}' dump.txt; }
# Price and normal stock of one market item: kind (built or dock), P C S, section and row.
priced() { awk -v k="$1" -v key="$2" '$2 == "market" && $3 == k && ($4 " " $5 " " $6 " " $7 " " $8) == key {print $12, $13}' dump.txt | sort -u; }
clicks() { # first frame, x, y: five clicks four frames apart
    for k in 0 1 2 3 4; do
        f=$(($1 + 4 * k))
        printf '%d pointer %d %d\n%d mouse 0 0 1\n%d mouse 0 0 0\n' $f "$2" "$3" $f $((f + 1))
    done
}
view_pixels() { # the item view's pixels (x 430-669, y 181-330) of a 1280 x 1024 snapshot
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - 330) * 3840)) -N $((150 * 3840)) "$1" |
        awk '{x = (NR - 1) % 1280} x >= 430 && x < 670'
}
no_refusals() {
    grep -q "Failed to" error_fl.txt && fail "$1: error_fl.txt has $(grep -m1 'Failed to' error_fl.txt)"
    grep -q "Input script line" error_fl.txt && fail "$1: error_fl.txt: a script line was refused"
    grep -q "Script " error_fl.txt && fail "$1: error_fl.txt: $(grep -m1 'Script ' error_fl.txt)"
}

# 1-5. At station 0.
{
    printf '0 draw off\n5 key DIK_K down\n6 key DIK_K up\n300 ship dock 0\n305 key DIK_S down\n306 key DIK_S up\n'
    clicks 310 427 420
    cat <<'SCRIPT'
340 key DIK_G down
341 key DIK_G up
345 draw on
350 key DIK_PERIOD down
351 key DIK_PERIOD up
360 key DIK_PERIOD down
361 key DIK_PERIOD up
361 draw off
370 ship hold 0 7 9999
375 key DIK_U down
376 key DIK_U up
390 ship hold 0 7 0
395 key DIK_U down
396 key DIK_U up
SCRIPT
} > "$work/station.txt"
fresh_copy station
mkdir -p "$work/station/snaps"
run_game station DEEPFIELD_FRAMES=400 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/station.txt"
[ $rc -eq 0 ] || fail "the station run exited $rc"
cd "$work/station" || exit 1
no_refusals station

# The window templates: the sixteen windows in list order, the menus and their items.
titles=$(grep -A1 '^WINDOW' language/dock_windows.txt | grep '^{' | cut -d'}' -f1 | tr -d '{' | paste -sd '|')
want='|STOCK EXCHANGE|ORDNANCE|LIGHT CANNONS|HEAVY CANNONS|SHIPYARD|WORKSHOP|WEAPON FITTERS SHOP|MISSILE MAGAZINE LOADERS SHOP|EQUIPMENT SHOP|ERROR STATEMENT|MESSAGES|POLICE CONTRACT|ROYAL NAVY CONTRACT|LONG RANGE SCANNERS|CONTRACTS'
[ "$titles" = "$want" ] || fail "dock_windows.txt lists the windows $titles"
in_order language/dock_windows.txt 'MENUBAR_GROUP\n{STOCK}' '{FACILITIES}' '{CONTACTS}' 'MENUBAR\n' \
    '{STOCK EXCHANGE   <S>}' '{EQUIPMENT        <E>}' '{ORDNANCE         <O>}' '{LIGHT CANNONS    <G>}' \
    '{HEAVY CANNONS    <B>}' '{SHIPYARD         <Y>}' '{WORKSHOP         <W>}' '{WEAPON FITTERS   <F>}' \
    '{MISSILE LOADERS  <V>}' '{LONG RANGE SCANNERS    <L>}' '{MESSAGES               <M>}' \
    '{CONTRACTS              <C>}' '{POLICE                 <P>}' '{ROYAL NAVY             <N>}'

# Docked by the harness: mode 36 at station 0, the docked screen under the docking camera, and the
# dock's market lines with station 0's prices and normal stocks.
[ "$(ship_at 300)" = "36 0" ] || fail "frame 300: ship 0 is not docked at station 0 ($(ship_at 300))"
[ "$(player_at 300)" = "36 8 7" ] || fail "frame 300: not mode 36, screen 8, view 7 ($(player_at 300))"
[ "$(count_of dump.txt '300 market dock 1 -1 0 ')" = 71 ] || fail "frame 300 has not 71 market dock lines"
for item in "0 7" "1 2" "4 0"; do
    dock=$(priced dock "1 -1 0 $item")
    [ -n "$dock" ] && [ "$dock" = "$(priced built "1 -1 0 $item")" ] ||
        fail "market dock item $item priced '$dock', built '$(priced built "1 -1 0 $item")'"
done
grep -q '^30[5-9] windows [0-9]* 0 100 150 530 580 [0-9]* 0 0 "STOCK EXCHANGE"$' dump.txt ||
    fail "S shows no STOCK EXCHANGE at (100, 150), 530 x 580"

# Five clicks on Food's "+1": five bought at the station's price, its stock one lower each click.
food=$(priced built "1 -1 0 0 7" | cut -d' ' -f1)
grep -q '^339 hold item 0 7 5$' dump.txt || fail "no hold item 0 7 5 after the clicks"
[ "$(hold_total 339 | cut -d' ' -f1)" = $((10000 - 5 * food)) ] ||
    fail "cash $(hold_total 339) after five Food at $food"
stocks=$(awk '$2 == "market" && $3 == "dock" && $7 == 0 && $8 == 7 {print $1, $14}' dump.txt)
awk 'NR > 1 && $2 != last - 1 {bad = 1} {last = $2} END {exit bad || NR != 6}' <<< "$stocks" ||
    fail "Food's dock stock did not fall by one a click: $(echo $stocks)"

# G: the light cannons over the stock exchange, its view turning over the stars.
grep -q '^34[1-9] windows [0-9]* 0 100 150 600 337 [0-9]* 0 0 "LIGHT CANNONS"$' dump.txt ||
    fail "G shows no LIGHT CANNONS at (100, 150), 600 x 337"
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp; then
    # The model in the view's middle, the six lines below it (window at 100, 150; view at 430, 170).
    lit_in snaps/screen0.bmp 520 230 600 310 || fail "no cannon in the item view"
    lit_in snaps/screen0.bmp 440 375 600 440 || fail "no item lines under the view"
    cmp -s <(view_pixels snaps/screen0.bmp) <(view_pixels snaps/screen1.bmp) &&
        fail "the cannon did not turn between the snapshots"
else
    fail "no snapshots of the light cannons"
fi

# U with an overfull hold: the error statement centred, still docked; emptied, U undocks at once.
grep -q '^37[6-9] windows [0-9]* 0 450 457 380 110 [0-9]* 0 0 "ERROR STATEMENT"$' dump.txt ||
    fail "U over capacity shows no ERROR STATEMENT at (450, 457)"
[ "$(player_at 380 | cut -d' ' -f1)" = 36 ] || fail "U over capacity left mode 36"
[ "$(player_at 395 | cut -d' ' -f1-2)" = "37 0" ] || fail "U did not undock at once ($(player_at 395))"
cd "$work" || exit 1

# 3. Landed at city 0 of planet 1 by the harness: the city's market.
printf '0 draw off\n300 ship city 1 0\n' > "$work/city.txt"
run_fresh city DEEPFIELD_FRAMES=305 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/city.txt"
cd "$work/city" || exit 1
no_refusals city
[ "$(player_at 302 | cut -d' ' -f1-2)" = "55 11" ] || fail "frame 302: not mode 55 on screen 11 ($(player_at 302))"
[ "$(count_of dump.txt '300 market dock 1 0 -1 ')" = 71 ] || fail "frame 300 has not 71 market dock 1 0 -1 lines"
for item in "0 7" "3 2"; do
    [ "$(priced dock "1 0 -1 $item")" = "$(priced built "1 0 -1 $item")" ] ||
        fail "city market dock item $item differs from its built line"
done
cd "$work" || exit 1

# 8. As a new user would: D at station 0, S, five Food bought and sold again, G, U.
{
    printf '0 mouse 640 512 0\n0 draw off\n300 near station 0\n400 key DIK_D down\n401 key DIK_D up\n'
    printf '800 key DIK_S down\n801 key DIK_S up\n'
    clicks 810 427 420
    clicks 840 312 420
    printf '870 key DIK_G down\n871 key DIK_G up\n890 key DIK_U down\n891 key DIK_U up\n'
} > "$work/user.txt"
run_fresh user DEEPFIELD_FRAMES=900 DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$work/user.txt"
cd "$work/user" || exit 1
no_refusals user
[ "$(player_at 799 | cut -d' ' -f1-2)" = "36 8" ] || fail "D did not dock by frame 799 ($(player_at 799))"
grep -q '^83[0-9] hold item 0 7 5$' dump.txt || fail "the new user bought no five Food"
[ "$(hold_total 869 | cut -d' ' -f1)" = 10000 ] || fail "selling the Food again did not restore the cash ($(hold_total 869))"
grep -q '^869 hold item 0 7 ' dump.txt && fail "Food left in the hold after selling it"
grep -q '^8[7-8][0-9] windows [0-9]* 0 100 150 600 337 [0-9]* 0 0 "LIGHT CANNONS"$' dump.txt || fail "G showed no cannons"
[ "$(player_at 892 | cut -d' ' -f1-2)" = "37 0" ] || fail "U did not undock ($(player_at 892))"

smoke_finish
