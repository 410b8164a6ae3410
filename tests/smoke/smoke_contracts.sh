#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Contracts: the offers of a human system, seeded by its catalogue number and the wall clock the
# script fixes, the same again for the same clock and others a second later; the contract clock's
# lines every frame; K writing the rank and employer names as translation templates.
script() { # clock seconds: the script of a run
    printf '0 clock %s\n1 jump 3821\n5 key DIK_K down\n6 key DIK_K up\n' "$1" > "$work/in_$1.txt"
}
script 1700000000
script 1700000001
run_fresh a DEEPFIELD_FRAMES=300 DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=prof.txt DEEPFIELD_INPUT="$work/in_1700000000.txt"
run_fresh b DEEPFIELD_FRAMES=300 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in_1700000000.txt"
run_fresh c DEEPFIELD_FRAMES=300 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in_1700000001.txt"
cd "$work/a" || exit 1

# Frame 1's offers: HIP 3821, some offers, ids 0 to COUNT - 1, kinds 0-6, navy for kinds 5 and 6.
offers=$(awk '$1 == 1 && $2 == "contracts" && $3 == "offers"' d.txt)
[ "$(echo "$offers" | grep -c .)" = 1 ] || fail "not one frame-1 offers line: '$offers'"
read -r _ _ _ hip count near5 near10 near15 <<< "$offers"
[ "$hip" = 3821 ] || fail "the offers line names HIP $hip, want 3821"
[ "${count:-0}" -gt 0 ] || fail "no offers at HIP 3821"
[ "${near5:-0}" -le "${near10:-0}" ] && [ "${near10:-0}" -le "${near15:-0}" ] && [ "${near5:-0}" -ge 1 ] ||
    fail "near-star counts $near5 $near10 $near15 not nested, or the current star not counted"
awk '$1 == 1 && $2 == "contracts" && $3 == "offer"' d.txt > offers.txt
[ "$(wc -l < offers.txt)" = "${count:-0}" ] || fail "$(wc -l < offers.txt) offer lines, want $count"
[ "$(awk '{print $5}' offers.txt | sort -n | tr '\n' ' ')" = "$(seq 0 $((count - 1)) | tr '\n' ' ')" ] ||
    fail "the offers' ids are not 0 to $((count - 1))"
awk '$4 != NR - 1 || $6 > 6 || $7 > 1 || (($6 == 5 || $6 == 6) && $7 != 1) || $16 % 3600 != 0 || $16 < 3600 ||
     $16 > 4 * 3600 || ($10 == -1 && $7 != 1) || $8 > 3 { print "bad offer: " $0; bad++ } END { exit bad > 0 }' offers.txt ||
    fail "offers that break the rules (above)"
echo "offers: $count at HIP $hip, near $near5 $near10 $near15"

# The clock's lines every frame it runs: nothing held, both employment records, the crime line.
held=$(awk '$2 == "contracts" && $3 == "held"' d.txt | wc -l)
[ "$held" -ge 290 ] || fail "only $held held lines in 300 frames"
grep -q '^299 contracts held 0 0 0$' d.txt || fail "frame 299 lacks 'contracts held 0 0 0'"
grep -q '^299 contracts employ 0 0 0 0 0$' d.txt || fail "frame 299 lacks the police record line"
grep -q '^299 contracts employ 1 0 0 0 0$' d.txt || fail "frame 299 lacks the navy record line"
grep -q '^299 contracts crime 0 0 0 0 0 0 0 ' d.txt || fail "frame 299 lacks a clean crime line"

# The allocations, and the arrival's cost in the profile.
in_order diag_fl.txt "\nAllocating Memory : System Missions -> 572000 8ba60" \
    "\nAllocating Memory : User Missions -> 286000 45d30"
grep -q '^mi_create_system_missions ' prof.txt || fail "prof.txt does not time mi_create_system_missions"
grep '^mi_create_system_missions ' prof.txt

# The same clock gives the same offers; a second later others.
frame1() { awk '$1 == 1 && $2 == "contracts" && ($3 == "offers" || $3 == "offer")' "$1"; }
cmp -s <(frame1 d.txt) <(frame1 ../b/d.txt) || fail "the same clock made other offers"
cmp -s <(frame1 d.txt) <(frame1 ../c/d.txt) && fail "a clock a second later made the same offers"

# K: the rank and employer names as templates.
for table in "police_rank None Chief_Commissioner" "navy_rank None Admiral"; do
    read -r file first last <<< "$table"
    last=${last//_/ }
    [ "$(grep -c '^{' "language/$file.txt" 2>/dev/null)" = 10 ] || fail "language/$file.txt lacks 10 template lines"
    [ "$(grep -m1 '^{' "language/$file.txt" | cut -d'}' -f1)" = "{$first" ] || fail "$file.txt does not open with $first"
    [ "$(grep '^{' "language/$file.txt" | tail -1 | cut -d'}' -f1)" = "{$last" ] || fail "$file.txt does not end with $last"
done
grep -q '^{Police}' language/organisation.txt || fail "organisation.txt lacks {Police}"
grep -q '^{Royal Navy}' language/organisation.txt || fail "organisation.txt lacks {Royal Navy}"
for folder in a b c; do
    grep -aq "Unrecognised Mission Type\|Unrecognised Employer\|Unable to find Mission" "../$folder/error_fl.txt" 2>/dev/null &&
        fail "run $folder logged a contract error"
done

# The boards at station 0 (planet 1's): P or N at 270, a click on ACCEPT MISSION at 280.
cd "$work" || exit 1
click() { printf '%d pointer %d %d\n%d mouse 0 0 1\n%d mouse 0 0 0\n' "$1" "$2" "$3" "$1" "$(($1 + 1))"; }
key() { printf '%d key DIK_%s down\n%d key DIK_%s up\n' "$1" "$2" "$(($1 + 1))" "$2"; }
board_run() { # folder, frames, script lines on stdin after the clock and the arrival
    { printf '0 clock 1700000000\n1 jump 3821\n'; cat; } > "$work/in_$1.txt"
    fresh_copy "$1"
    mkdir -p "$work/$1/snaps"
    run_game "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in_$1.txt"
    [ $rc -eq 0 ] || fail "run $1 exited $rc"
}
first_offer() { # dump, employer: the id of the first frame-1 offer of that employer made at planet 1 or the system
    awk -v e="$2" '$1 == 1 && $2 == "contracts" && $3 == "offer" && $7 == e && ($10 == 1 || $10 == -1) {print $5; exit}' "$1"
}
last_held() { awk '$2 == "contracts" && $3 == "held" {h = $4} END {print h}' "$1"; }
held_at() { awk -v f="$2" '$1 == f && $2 == "contracts" && $3 == "held" {print $4}' "$1"; }
crime_at() { awk -v f="$2" '$1 == f && $2 == "contracts" && $3 == "crime" {print $4, $5, $6, $7, $8, $9, $10, $11}' "$1"; }
shown() { # dump, frame, title: the window is drawn and not hidden on that frame
    grep -q "^$2 windows [0-9]* 0 -*[0-9]* -*[0-9]* [0-9]* [0-9]* [0-9]* 0 0 \"$3\"$" "$1"
}
no_script_refusals() {
    grep -aq "Input script line\|Script " "$work/$1/error_fl.txt" 2>/dev/null &&
        fail "run $1: $(grep -a -m1 'Input script line\|Script ' "$work/$1/error_fl.txt")"
}

# 2. Accepting the first police offer made here; C shows it in the dock's CONTRACTS, and F3 then C
# in the information screen's.
{ printf '260 ship dock 0\n'; key 270 P; click 280 212 450; key 290 C; key 295 PERIOD; key 300 F3; key 305 C; key 310 PERIOD; } |
    board_run accept 320
no_script_refusals accept
cd "$work/accept" || exit 1
want=$(first_offer d.txt 0)
[ -n "$want" ] || fail "no police offer at planet 1 or the whole system on frame 1"
shown d.txt 275 "POLICE CONTRACT" || fail "P shows no POLICE CONTRACT"
[ "$(last_held d.txt)" = 1 ] || fail "the last held line shows $(last_held d.txt), want 1"
contract=$(awk '$2 == "contracts" && $3 == "contract"' d.txt)
read -r f1 _ _ _ id _ _ e1 _ year month day hour minute second _ <<< "$(head -1 <<< "$contract")"
read -r f2 _ _ _ _ _ _ e2 _ <<< "$(tail -1 <<< "$contract")"
[ "$id" = "$want" ] || fail "the held contract is id $id, want the first police offer $want"
[ "$year $month $day $hour $minute $second" = "2323 11 14 22 13 20" ] ||
    fail "the contract is dated $year $month $day $hour $minute $second"
[ "${e2:-0}" -gt "${e1:-0}" ] || fail "elapsed did not rise from frame $f1 ($e1) to $f2 ($e2)"
count=$(awk '$1 == 1 && $2 == "contracts" && $3 == "offers" {print $5}' d.txt)
after=$(awk '$1 >= 280 && $2 == "contracts" && $3 == "offers" {print $1, $5; exit}' d.txt)
[ "${after#* }" = $((count - 1)) ] || fail "the acceptance's offers line ($after) does not hold $((count - 1))"
awk -v f="${after% *}" -v id="$want" '$1 == f && $3 == "offer" && $5 == id {bad = 1} END {exit bad}' d.txt ||
    fail "an offer still carries the accepted id $want"
shown d.txt 293 "CONTRACTS" || fail "C shows no CONTRACTS at the dock"
if snap_ok snaps/screen0.bmp; then
    # Window at (120, 170): its row at the top of the list, the text in the pane on the right.
    lit_in snaps/screen0.bmp 150 205 420 225 || fail "the CONTRACTS list shows no row"
    lit_in snaps/screen0.bmp 460 195 840 240 || fail "the CONTRACTS text is empty"
    # The list pane has the window colour (the darkened view), not a flat frame-corner colour.
    [ "$(pixel_at snaps/screen0.bmp 200 500)" != "0 130 160" ] || fail "the CONTRACTS list pane is flat cyan"
else
    fail "no snapshot of the CONTRACTS window"
fi
red_in() { # file x0 y0 x1 y1: clearly red pixels (a selected list row) in the box
    snap_readable "$1" || return 1
    od -An -v -tu1 -w3 -j $((54 + (1023 - $5) * 3840)) -N $((($5 - $3 + 1) * 3840)) "$1" |
        awk -v x0="$2" -v x1="$4" '{ x = (NR - 1) % 1280 } x >= x0 && x <= x1 && $3 > 120 && $3 > $2 + 60 { n++ } END { print n + 0 }'
}
shown d.txt 310 "CONTRACTS" || fail "F3 then C shows no CONTRACTS on the information screen"
if snap_ok snaps/screen1.bmp; then
    # The same place: the held contract's row, selected.
    [ "$(red_in snaps/screen1.bmp 150 205 420 225)" -gt 500 ] || fail "the information screen's CONTRACTS list shows no row"
else
    fail "no snapshot of the information screen's CONTRACTS window"
fi
echo "accepted: id $want of $count offers"
cd "$work" || exit 1

# 3. The criminal record: two assaults and a piracy keep the police contracts away until the
# fines are paid with exactly their total.
{
    printf '250 ship crime 0 2 0 1 0 0\n260 ship dock 0\n'
    key 270 P
    click 280 212 450
    key 285 PERIOD
    printf '290 ship cash 1001000\n'
    click 300 202 554
    key 305 PERIOD
    click 320 212 450
} | board_run crime 330
no_script_refusals crime
cd "$work/crime" || exit 1
[ "$(crime_at d.txt 270 | cut -d' ' -f1-7)" = "0 2 0 1 0 0 4" ] || fail "frame 270 crime reads $(crime_at d.txt 270)"
[ "$(held_at d.txt 295)" = 0 ] || fail "the police took a pirate's acceptance (held $(held_at d.txt 295))"
shown d.txt 285 "ERROR STATEMENT" || fail "the refused acceptance shows no ERROR STATEMENT"
[ "$(crime_at d.txt 310)" = "0 0 0 0 0 0 0 0" ] || fail "after PAY FINES crime reads $(crime_at d.txt 310)"
[ "$(last_held d.txt)" = 1 ] || fail "ACCEPT after paying left held $(last_held d.txt)"
if snap_ok snaps/screen0.bmp && snap_ok snaps/screen1.bmp; then
    # The record's lines (from y 170 + 20 + 289) and PAY FINES show before paying and are gone after.
    rows() { od -An -v -tu1 -w3840 -j $((54 + (1023 - 560) * 3840)) -N $((80 * 3840)) "$1"; }
    lit_in snaps/screen0.bmp 150 480 400 560 || fail "no criminal record on the police board"
    cmp -s <(rows snaps/screen0.bmp) <(rows snaps/screen1.bmp) && fail "paying left the criminal record shown"
else
    fail "no snapshots of the police board"
fi
grep -aq "Unable to find Mission" error_fl.txt && fail "the boards lost an offer: $(grep -a -m1 'Unable to find' error_fl.txt)"
cd "$work" || exit 1

# 7. As a new user would: dock, accept a navy offer, leave, and find it in CONTRACTS on the
# galactic map.
{ printf '260 ship dock 0\n'; key 270 N; click 280 212 450; key 290 U; key 300 F2; key 310 C; } | board_run navy 330
no_script_refusals navy
cd "$work/navy" || exit 1
want=$(first_offer d.txt 1)
if [ -n "$want" ]; then
    shown d.txt 275 "ROYAL NAVY CONTRACT" || fail "N shows no ROYAL NAVY CONTRACT"
    id=$(awk '$2 == "contracts" && $3 == "contract" {print $5}' d.txt | tail -1)
    [ "$id" = "$want" ] || fail "the held contract is '$id', want the first navy offer $want"
    shown d.txt 320 "CONTRACTS" || fail "F2 then C shows no CONTRACTS on the galactic map"
    [ "$(awk '$1 == 320 && $2 == "player" {print $(NF-1)}' d.txt)" = "$(awk '$1 == 299 && $2 == "player" {print $(NF-1)}' d.txt)" ] &&
        fail "F2 did not change the screen"
    echo "navy contract $id held, on screen $(awk '$1 == 320 && $2 == "player" {print $(NF-1)}' d.txt) at frame 320"
else
    echo "no navy offer at planet 1 for this clock: check 7 skipped"
fi

smoke_finish
