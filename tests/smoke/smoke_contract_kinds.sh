#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# The contract kinds: the offers each kind makes at HIP 3821, the ships three accepted contracts
# bring on the next arrival, a wanted ship destroyed by the player and a clan lost to nobody.
first="0 clock 1700000000\n1 jump 3821\n"
printf "$first" > "$work/short.txt"
run_fresh a DEEPFIELD_FRAMES=3 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/short.txt"
frame1() { awk '$1 == 1 && $2 == "contracts" && ($3 == "offers" || $3 == "offer")' "$1"; }
C=$(awk '$1 == 1 && $2 == "contracts" && $3 == "offers" {print $5}' "$work/a/d.txt")
[ -n "$C" ] || { fail "no frame-1 offers line"; smoke_finish; }
{
    printf "$first"
    printf '300 contract accept 0 0 3821\n301 contract accept 3 1 3821\n302 contract accept 1 0 3821\n'
    printf '310 jump 3821\n320 contract destroy %d 0 0\n' "$C"
    for n in 0 1 2 3 4 5 6; do printf '%d contract destroy %d %d -1\n' $((330 + n)) $((C + 2)) $n; done
} > "$work/in.txt"
run_fresh b DEEPFIELD_FRAMES=345 DEEPFIELD_DUMP=d.txt DEEPFIELD_INPUT="$work/in.txt"
cd "$work/b" || exit 1
grep -aq "Input script line" error_fl.txt && fail "a script line was refused: $(grep -a -m1 'Input script line' error_fl.txt)"
grep -aq "Harness contract refused" error_fl.txt && fail "a harness contract was refused"

# 1. Offers: by kind, the title, rank, points, ship count, duration and reward steps; no purge of
# the current star and none twice to one star; two runs alike.
cmp -s <(frame1 d.txt) <(frame1 ../a/d.txt) || fail "two runs made different frame-1 offers"
current=$(awk '$1 == 1 && $2 == "system" {print $3; exit}' d.txt)
frame1 d.txt | awk -v cur="$current" '$3 == "offer" {
    kind = $6; rank = $8; ships = $13; reward = $14; points = $15; dur = $16; title = $0
    sub(/^[^"]*"/, "", title); sub(/"$/, "", title)
    want_rank = "1 2 3 1 0 1 1"; want_points = "2 3 4 2 1 2 2"
    split(want_rank, r); split(want_points, p)
    bad = ""
    if (rank != r[kind + 1]) bad = bad " rank"
    if (kind == 3 && points != 2 && points != 3) bad = bad " points"
    if (kind != 3 && points != p[kind + 1]) bad = bad " points"
    if (kind == 0 && (ships != 1 || title != "Seek & Destroy" || dur > 7200)) bad = bad " kind0"
    if (kind == 1 && (ships < 3 || ships > 7 || dur > 10800 || (title != "Seek & Destroy Pirate Clan" && title != "Seek & Destroy Alien Tribe"))) bad = bad " kind1"
    if (kind == 2 && (ships < 3 || ships > 7 || reward % 1000 != 0 || reward < 60000 || reward > 89000 || dur < 7200 || dur > 14400 || $11 == cur || seen[$11]++)) bad = bad " kind2"
    if (kind == 3 && (ships != 1 || (title != "Rescue Spacecraft" && title != "Rescue Ship from Alien Space"))) bad = bad " kind3"
    if (kind == 4 && (ships != 0 || title != "Deliver Documents" || reward % 100 != 0 || reward < 1000 || reward > 1900)) bad = bad " kind4"
    if (kind == 5 && (ships != 0 || title != "Reconnoitre System" || (reward - 3000) % 100 != 0)) bad = bad " kind5"
    if (kind == 6 && (ships != 0 || title != "Reconnoitre Planet" || reward % 200 != 0 || reward < 2000 || reward > 5800)) bad = bad " kind6"
    if (bad != "") { print "bad offer (" bad " ): " $0; n++ }
} END { exit n > 0 }' || fail "offers that break their kind's rules (above)"
echo "offers: $C at HIP 3821; kinds $(frame1 d.txt | awk '$3 == "offer" {print $6}' | sort | uniq -c | awk '{printf "%s:%s ", $2, $1}')"

# 2. Accepted, not active before the arrival; the arrival makes their ships.
awk -v c="$C" '$1 >= 303 && $1 < 310 && $3 == "contract" && $5 >= c && $7 != 0 {bad = 1} END {exit bad}' d.txt ||
    fail "a contract was active before the arrival"
link_first() { # CID CE: "frame ship" of the first link line
    awk -v c="$1" -v e="$2" '$2 == "contracts" && $3 == "link" && $5 == c && $6 == e {print $1, $4; exit}' d.txt
}
ship_line() { awk -v f="$1" -v s="$2" '$1 == f && $2 == "ships" && $3 == s' d.txt; }
read -r f s <<< "$(link_first "$C" 0)"
if [ -n "$f" ]; then
    read -r _ _ _ reg _ _ purpose mode _ _ _ target _ <<< "$(ship_line "$f" "$s")"
    want2=$(printf "\\$(printf '%03o' $((65 + C % 26)))\\$(printf '%03o' $((65 + C / 26 % 256)))")
    [ "$purpose $mode $target" = "5 81 0" ] || fail "the wanted ship $s reads purpose $purpose mode $mode target $target"
    [ "${reg:1:2}" = "$want2" ] || fail "the wanted ship's registration $reg does not carry $want2"
else
    fail "no ship carries contract $C"
fi
read -r f s <<< "$(link_first $((C + 1)) 0)"
if [ -n "$f" ]; then
    read -r _ _ _ _ _ _ purpose mode _ _ _ _ _ _ _ _ _ _ speed _ <<< "$(ship_line "$f" "$s")"
    # Made in mode 96; the wreck's own move picks its spin (96-99) on the same frame.
    [ "$purpose $speed" = "6 0" ] && [ "$mode" -ge 96 ] && [ "$mode" -le 99 ] ||
        fail "the rescue ship $s reads purpose $purpose mode $mode speed $speed"
else
    fail "no ship carries contract $((C + 1))"
fi
members=$(awk -v c=$((C + 2)) '$2 == "contracts" && $3 == "link" && $5 == c && !seen[$6]++ {print $1, $4, $6}' d.txt)
n=$(echo "$members" | grep -c .)
[ "$n" -ge 3 ] && [ "$n" -le 7 ] || fail "the clan has $n ships"
while read -r f s e; do
    read -r _ _ _ _ _ _ purpose mode _ <<< "$(ship_line "$f" "$s")"
    [ "$purpose $mode" = "5 81" ] || fail "clan member $e (ship $s) reads purpose $purpose mode $mode"
done <<< "$members"

# 3. The wanted ship destroyed by the player: statement, payment, score.
msg=$(awk '$1 >= 320 && $1 < 330 && $2 == "message"' d.txt)
grep -q '"Contract Statement".*Target Destroyed - Contract Complete' <<< "$msg" || fail "no statement for the wanted ship"
paid=$(grep -o 'credited by \\x[Aa]3[0-9]*' <<< "$msg" | head -1 | sed 's/.*x[Aa]3//')
[ -n "$paid" ] || fail "no credit line for the wanted ship"
cash() { awk -v f="$1" '$1 == f && $3 == "crime" {print $11}' d.txt; }
[ $(( $(cash 329) - $(cash 319) )) -ge "${paid:-1}" ] || fail "cash rose by $(( $(cash 329) - $(cash 319) )), less than $paid"
grep -q '^329 contracts employ 0 2 ' d.txt || fail "frame 329: the police score is not 2"

# 4. The clan lost to nobody: updates, then a statement of 0 with the bonus forfeit.
clan=$(awk '$1 >= 330 && $2 == "message" && $3 == "\"Contract"' d.txt)
updates=$(grep -c '"Contract Update"' <<< "$clan")
[ "$updates" = $((n - 1)) ] || fail "$updates updates for a clan of $n"
last=$(tail -1 <<< "$clan")
grep -q '"Contract Statement".*Contract Complete your account has been credited by \\x[Aa]30\\nBonus is forfeit' <<< "$last" ||
    fail "the clan's last message: $last"
grep -q '^344 contracts employ 0 5 ' d.txt || fail "frame 344: the police score is not 5"

smoke_finish
