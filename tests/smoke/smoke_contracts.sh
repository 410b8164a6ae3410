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
awk '$4 != NR - 1 || $6 > 6 || $7 > 1 || (($6 == 5 || $6 == 6) && $7 != 1) || $6 == 2 || $16 != 3600 ||
     ($10 == -1 && $7 != 1) { print "bad offer: " $0; bad++ } END { exit bad > 0 }' offers.txt ||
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

smoke_finish
