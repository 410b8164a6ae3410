#!/usr/bin/env bash
# A headless scenario of the real program (see smoke_lib.sh).
. "$(dirname "$0")/smoke_lib.sh" "$1"

# Markets: the start system's planet, city and station markets as built on arrival, their prices
# by the supply-and-demand rules, the drift's round robin every 50 frames, and K writing the goods
# and equipment names. A second run must build the same markets and walk the same rounds.
printf '0 draw off\n5 key DIK_K down\n6 key DIK_K up\n' > "$work/in.txt"
for run in a b; do
    run_fresh "$run" DEEPFIELD_FRAMES=500 DEEPFIELD_DUMP=d.txt DEEPFIELD_PROFILE=p.txt \
        DEEPFIELD_INPUT="$work/in.txt"
done
cd "$work/a" || exit 1

# The start system: its records from the first frame's bodies lines, its stations' planets.
first=$(awk '$2 == "bodies" {print $1; exit}' d.txt)
awk -v f="$first" '$1 == f && $2 == "bodies"' d.txt > bodies.txt
awk -v f="$first" '$1 == f && $2 == "station"' d.txt > stations.txt
records=$(wc -l < bodies.txt)
[ "$records" -gt 1 ] || fail "no bodies lines for the start system"
[ "$(count_of d.txt ' market system ')" = 1 ] || fail "not one market system line"
system=$(grep -m1 ' market system ' d.txt | cut -d' ' -f4-)
[ "$system" = "3821 $records 0" ] || fail "market system line '$system', want '3821 $records 0'"
cities=$(awk '$3 > 0 {n += $25 < 20 ? $25 : 20} END {print n + 0}' bodies.txt)
stations=$(wc -l < stations.txt)
built=$(count_of d.txt ' market built ')
want=$((71 * (records + cities + stations)))
[ "$built" = "$want" ] ||
    fail "$built built lines, want 71 x ($records records + $cities cities + $stations stations)"
echo "markets: $records records, $cities cities, $stations stations, $built built lines"

# Every built line against the rules: record 0 by step 4 with no stock, planets by step 5, cities
# as their planet, stations a tenth off their planet's price by its net.
awk '
function mod32(x) { x = x % 4294967296; return x < 0 ? x + 4294967296 : x }
function s32(x) { x = mod32(x); return x >= 2147483648 ? x - 4294967296 : x }
function half(s, r) { return lo[s, r] < hi[s, r] ? int((hi[s, r] - lo[s, r]) / 2) : 0 }
function sysprice(s, r, P, C,   h) {
    h = half(s, r)
    if (P <= C && C > 0) return s32(lo[s, r] + 2 * h - int(mod32(h * P) / C))
    if (P <= C) return lo[s, r]
    return s32(lo[s, r] + int(mod32(h * C) / P))
}
function planetprice(s, r, S, p, c,   h, rise) {
    h = half(s, r)
    if (p > 0 && c > 0) {
        if (p <= c) return s32(S + int(mod32(h - int(mod32(h * p) / c)) / 10))
        return s32(S - int(mod32(h - int(mod32(h * c) / p)) / 10))
    }
    if (p == 0 && c > 0) {
        rise = int((h - s32(int(mod32(h * c) / 1000))) / 10)
        if (rise > 0) return s32(S + rise)
    }
    return S
}
BEGIN {
    n = split("20 80 30 70 70 150 200 350 220 360 60 120 60 120 20 80 70 160 60 150 40 100 " \
              "30 80 30 80 100 170 200 380 180 250 220 400 230 380", g, " ")
    for (i = 0; i < 18; i++) { lo[0, i] = g[2 * i + 1]; hi[0, i] = g[2 * i + 2] }
    split("100 150 150 200 200 250 250 300 300 400 400 500 500 600 600 750 750 1000", c, " ")
    lo[1, 0] = hi[1, 0] = lo[1, 1] = hi[1, 1] = 0
    for (i = 0; i < 9; i++) {
        lo[1, 2 + i] = lo[1, 11 + i] = c[2 * i + 1]
        hi[1, 2 + i] = hi[1, 11 + i] = c[2 * i + 2]
    }
    split("1000 1500 1500 2000 2000 3000 3000 4500 4500 6000 6000 8000", h, " ")
    for (i = 0; i < 6; i++) { lo[2, i] = h[2 * i + 1]; hi[2, i] = h[2 * i + 2] }
    split("200 250 200 250 100 150 100 150 100 150 150 200 150 200 175 225 200 250 200 250 " \
          "225 300 300 400 300 400 300 400 400 500 400 450 450 550 500 700 500 650 550 800", m, " ")
    for (i = 0; i < 20; i++) { lo[3, i] = m[2 * i + 1]; hi[3, i] = m[2 * i + 2] }
    split("1000 1000 2000 3000 3000 4000 5000 7000 4000 6000 1000 2000 10000 10000", e, " ")
    for (i = 0; i < 7; i++) { lo[4, i] = e[2 * i + 1]; hi[4, i] = e[2 * i + 2] }
}
$2 == "market" && $3 == "built" {
    P = $4; C = $5; S = $6; k = $7 SUBSEP $8
    if (C == -1 && S == -1) {
        prod[P, k] = $9; cons[P, k] = $10; net[P, k] = $11; price[P, k] = $12; normal[P, k] = $13
    }
    line[++lines] = $0
}
END {
    bad = 0
    for (i = 1; i <= lines; i++) {
        split(line[i], f, " ")
        P = f[4]; C = f[5]; S = f[6]; s = f[7]; r = f[8]; k = s SUBSEP r
        if (C == -1 && S == -1 && P == 0) {
            want = sysprice(s, r, f[9], f[10])
            if (f[13] != 0 || f[14] != 0) { print "record 0 holds stock: " line[i]; bad++ }
        } else if (C == -1 && S == -1) {
            want = planetprice(s, r, price[0, k], f[9], f[10])
        } else if (S == -1) {
            want = price[P, k]
            if (f[13] != normal[P, k]) { print "city normal stock not its planet'"'"'s: " line[i]; bad++ }
        } else {
            q = price[P, k]
            want = net[P, k] > 0 ? q + int(q / 10) : q - int(q / 10)
        }
        if (f[12] != want) { print "price " f[12] " want " want ": " line[i]; bad++ }
        if (bad > 10) break
    }
    exit bad > 0
}' d.txt || fail "built lines that break the pricing rules (above)"

# The rounds: 50 frames apart, walking from cursors (0, 0) with the bodies city counts; entering a
# record drifts its station, each city of records 1 and up drifts in its turn, record 0 never.
awk -v records="$records" '
BEGIN { planet = 0; city = 0 }
FILENAME == "bodies.txt" { n[$3] = $25; kind[$3] = $29; next }
FILENAME == "stations.txt" { station[$5] = $3; next }
$2 == "market" && $3 == "round" {
    if (rounds > 0 && $1 - last != 50) { print "round at frame " $1 " after " last; bad++ }
    last = $1; rounds++
    city++
    if (city >= n[planet]) {
        city = 0; planet = (planet + 1) % records
        if (kind[planet] != -1 && (planet in station))
            want[$1] = want[$1] " " planet " -1 " station[planet]
    }
    if (planet != 0 && city < n[planet] && city < 20)
        want[$1] = want[$1] " " planet " " city " -1"
    if ($4 != planet || $5 != city) { print "round " $4 " " $5 " at " $1 ", want " planet " " city; bad++ }
    next
}
$2 == "market" && $3 == "drift" {
    got[$1] = got[$1] " " $4 " " $5 " " $6
    if ($4 == 0) { print "record 0 drifted at " $1; bad++ }
}
END {
    for (f in want) if (got[f] != want[f]) { print "frame " f " drifted" got[f] ", want" want[f]; bad++ }
    for (f in got) if (!(f in want)) { print "frame " f " drifted" got[f] " with no round"; bad++ }
    print rounds " rounds"
    exit bad > 0 || rounds < 5
}' bodies.txt stations.txt d.txt || fail "the drift rounds do not follow the round robin (above)"

grep -q '^ec_update_system_economy ' p.txt || fail "p.txt does not list ec_update_system_economy"
grep -q "Unrecognised Planet Type" error_fl.txt 2>/dev/null && fail "error_fl.txt: Unrecognised Planet Type"

# K: the goods and equipment names as translation templates.
for table in "stock 18 Deuterium Communication Equipment" "equipment 7 Shield Unit Enhanced Trading Computer"; do
    read -r file rows rest <<< "$table"
    lines=$(grep -c '^{' "language/$file.txt" 2>/dev/null)
    [ "$lines" = "$rows" ] || fail "language/$file.txt holds ${lines:-no} template lines, want $rows"
done
[ "$(grep -m1 '^{' language/stock.txt | cut -d'}' -f1)" = "{Deuterium" ] || fail "stock.txt does not open with Deuterium"
[ "$(grep '^{' language/stock.txt | tail -1 | cut -d'}' -f1)" = "{Communication Equipment" ] ||
    fail "stock.txt does not end with Communication Equipment"
[ "$(grep -m1 '^{' language/equipment.txt | cut -d'}' -f1)" = "{Shield Unit" ] ||
    fail "equipment.txt does not open with Shield Unit"

# The second run: the same markets and rounds; the ships the same but for the cargo they loaded
# from drifted stocks.
markets() { grep -E ' market (system|built|round) ' "$1"; }
cmp -s <(markets d.txt) <(markets ../b/d.txt) || fail "the second run built other markets or rounds"
ships() { awk '$2 == "ships" {$41 = ""; print}' "$1"; }
cmp -s <(ships d.txt) <(ships ../b/d.txt) || fail "the second run's ships differ beyond their cargo"

smoke_finish
