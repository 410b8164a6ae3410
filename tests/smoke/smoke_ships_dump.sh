#!/usr/bin/env bash
# The ships and the player's flight in the real program, read through its dump and log files: the
# arrival, the throttle and turns, placed ships in their modes, a light jump, a wormhole jump, and
# the same script giving the same dump twice.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script
    run_fresh "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3" DEEPFIELD_PROFILE=prof.txt
}
player() { awk -v f="$1" '$1 == f && $2 == "player" {print $'"$2"'}' dump.txt; }
ship_field() { awk -v i="$1" '$2 == "ships" && $3 == i {print $1, $'"$2"'}' dump.txt; }
# The record of the n-th placed ship: the system's traders come first, so it is read from the log.
placed() { grep '^Placed harness ship ' diag_fl.txt | sed -n "${1}p" | awk '{print $4}'; }

# 1. Flight: the arrival, turning by the pointer, the throttle up, a stop through zero and a
#    reverse; a near and a far placed ship.
cat > "$work/flight.txt" <<'SCRIPT'
0 mouse 640 512 0
205 key DIK_EQUALS down
215 key DIK_EQUALS up
230 key DIK_MINUS down
240 key DIK_PERIOD down
241 key DIK_PERIOD up
250 mouse 100 0 0
270 key DIK_MINUS up
300 mouse -100 0 0
300 place 4 5 0 0 3000 81
300 place 4 5 0 0 6000000 81
320 key DIK_MINUS down
330 key DIK_MINUS up
SCRIPT
run flight 400 "$work/flight.txt"
cd "$work/flight"
# The cockpit camera sits inside the player's ship: facing planet 1, the lower screen shows space,
# not the inside of the ship's own hull. The columns of the TARGET and RADAR windows are left out.
[ "$(stat -c %s snaps/screen0.bmp 2>/dev/null)" = $((1280 * 1024 * 3 + 54)) ] ||
    fail "snaps/screen0.bmp is missing or not a 1280 x 1024 picture"
lit=$(od -An -v -tu1 -w3 -j $((54 + (1023 - 1000) * 3840)) -N $((151 * 3840)) snaps/screen0.bmp |
      awk '{ x = (NR - 1) % 1280 } (x < 28 || x >= 178) && (x < 515 || x >= 765) &&
           ($1 > 25 || $2 > 25 || $3 > 25) { n++ } END { print n + 0 }')
[ "$lit" -lt 10000 ] || fail "the cockpit view shows the player's own hull ($lit lit pixels below)"
# The ship mover and the altitude pass are timed every frame.
awk '$1 == "kz_move_ships" && $2 >= 390 { ok = 1 } END { exit !ok }' prof.txt ||
    fail "prof.txt: kz_move_ships not timed in every frame"
grep -q '^kzsh_det_ship_altitude ' prof.txt || fail "prof.txt: the altitude pass is not timed"
templates=$(ls ship_temps | grep '^sdsh_.*\.temp$' | grep -vx -e sdsh_Temp.temp -e sdsh_train1.temp | wc -l)
[ "$(grep -c '^SHIP [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] ship_temps/sdsh_' diag_fl.txt)" = "$templates" ] ||
    fail "diag_fl.txt: not one SHIP line for each of the $templates templates"
# The skins are listed by the skin window's start-up, the ship types' start-up, the player's skin
# load, and once on each of the two arrivals.
[ "$(grep -c '^SHIP TEXTURES$' diag_fl.txt)" = 5 ] || fail "diag_fl.txt: not five SHIP TEXTURES blocks"
blocks=$(awk '/^SHIP TEXTURES$/ {n = 0; inside = 1; next} inside && /^textures\/ships\// {n++; next}
              inside {print n; inside = 0}' diag_fl.txt | sort -u | tr '\n' ' ')
[ "$blocks" = "14 " ] || fail "diag_fl.txt: texture blocks of $blocks names, not 14"
grep -q "Input script line" error_fl.txt && fail "error_fl.txt: a script line was refused"
grep -q "Unrecognised" error_fl.txt && fail "error_fl.txt: an Unrecognised entry"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: an UNKNOWN MODE entry"
modes=$(ship_field 0 8 | awk '{print $2}' | uniq | tr '\n' ' ')
[ "$modes" = "3 6 0 " ] || fail "the player's modes ran $modes, not 3 6 0"
[ "$(ship_field 0 4 | awk '{print $2}' | sort -u)" = "BSA-021" ] || fail "record 0 is not BSA-021"
# Every ships line has the same columns, an empty registration printed as "-".
widths=$(awk '$2 == "ships" {print NF}' dump.txt | sort -u | tr '\n' ' ')
[ "$widths" = "43 " ] || fail "ships lines of $widths fields, not 43"
first_user=$(ship_field 0 8 | awk '$2 == 0 {print $1; exit}')
[ "$(player $((first_user + 1)) 10)" = 2702 ] || fail "heading after the arrival is not 2702"
angles() { player "$1" 9; player "$1" 10; player "$1" 11; }
[ "$(angles 249)" = "$(angles $((first_user + 1)))" ] || fail "the angles changed before frame 250"
[ "$(angles 299)" != "$(angles 249)" ] || fail "the pointer did not turn the ship in frames 250-299"
for f in 320 360 399; do
    [ "$(angles $f)" = "$(angles 300)" ] || fail "the angles changed after frame 299 (frame $f)"
done
a1=$(player 206 13) a2=$(player 207 13)
awk -v a="$a1" -v b="$a2" 'BEGIN {exit !(b - a > 0.099 && b - a < 0.101)}' ||
    fail "= did not raise the acceleration by 0.1 a frame ($a1 to $a2)"
stopped=$(awk '$2 == "player" && $1 >= 230 && $1 < 270 && $12 == 0 && $13 == 0 {print $1}' dump.txt | head -1)
[ -n "$stopped" ] || fail "- did not stop the ship at exactly 0"
[ -z "$(awk -v s="$stopped" '$2 == "player" && $1 > s && $1 < 270 && ($12 != 0 || $13 != 0)' dump.txt)" ] ||
    fail "the stopped ship moved while - was held"
[ "$(player 329 12 | cut -c1)" = "-" ] || fail "- after the release did not reverse the ship"
p1=$(placed 1) p2=$(placed 2)
[ -n "$p1" ] && [ -n "$p2" ] || fail "diag_fl.txt: not two Placed harness ship lines"
reg=$(ship_field "$p1" 4 | awk 'NR == 1 {print $2}')
[[ "$reg" =~ ^[ACEGIKMOQSUW][A-Z][A-T]-[0-9]{3}$ ]] || fail "placed ship registration $reg"
near=$(awk -v p="$p1" '$2 == "ships" && $3 == p && $1 >= 300 {print $8 ":" $9}' dump.txt | uniq | tr '\n' ' ')
case "$near" in "81:1 "*"81:99 128:100 "*) ;; *) fail "near wormhole ship ran ${near:0:60}...";; esac
far=$(awk -v p="$p2" '$2 == "ships" && $3 == p && $1 >= 300 {print $9}' dump.txt | uniq -c | awk 'NR > 1 && NR < 5 {print $1}' | tr '\n' ' ')
[ "$far" = "10 10 10 " ] || fail "far ship counter did not change every 10th frame: $far"
steps=$(awk -v p="$p2" '$2 == "ships" && $3 == p && $1 >= 300 {print $9}' dump.txt | uniq | awk 'NR > 1 && NR < 5 {print $1 - p} {p = $1}' | sort -u)
[ "$steps" = 20 ] || fail "far ship counter steps were $steps, not 20"

# Stations: each frame one line per station the system line counts; the rings turn a tenth of a
# degree a frame; the six station textures are six different files.
stations=$(awk '$2 == "system" {n = $8} END {print n}' dump.txt)
[ "${stations:-0}" -gt 0 ] || fail "the start system has no stations"
bad=$(awk -v n="$stations" '$2 == "station" {c[$1]++} $2 == "player" {f[$1] = 1}
    END {for (k in f) if (c[k] != n) print k}' dump.txt | head -1)
[ -z "$bad" ] || fail "frame $bad has not $stations station lines"
turn=$(awk '$2 == "station" && $3 == 0 && ($1 == 100 || $1 == 101) {print $20}' dump.txt | tr '\n' ' ')
[ "$turn" = "101 102 " ] || fail "station 0's ring angle ran $turn, not 101 102"
[ "$(grep -c '^Assign : textures/stations/' diag_fl.txt)" = 6 ] || fail "diag_fl.txt: not six Assign lines"
[ "$(grep '^Assign : ' diag_fl.txt | sort -u | wc -l)" = 6 ] || fail "diag_fl.txt: a station texture assigned twice"
[ "$(grep '^sdst_' diag_fl.txt | grep -c ' : NOT USED$')" = 3 ] || fail "diag_fl.txt: not three station pieces NOT USED"

# 2. The same script again writes the same dump, byte for byte.
run again 400 "$work/flight.txt"
cmp -s <(clockless "$work/flight/dump.txt") <(clockless "$work/again/dump.txt") || fail "two runs gave different dumps"

# 3. A placed ship's light jump: 51 frames engaging, then the jump until it leaves the table.
cat > "$work/light.txt" <<'SCRIPT'
0 mouse 640 512 0
210 place 2 1 0 0 4000 2
SCRIPT
run light 830 "$work/light.txt"
cd "$work/light"
p1=$(placed 1)
engage=$(awk -v p="$p1" '$2 == "ships" && $3 == p && $1 >= 210 && $8 == 4 {print $9}' dump.txt | tr '\n' ' ')
[ "$engage" = "$(seq -s ' ' 0 50) " ] || fail "light jump: mode 4 counters were ${engage:0:40}..."
awk -v p="$p1" '$2 == "ships" && $3 == p && $1 >= 210 && $8 == 5' dump.txt | grep -q . || fail "light jump: no mode 5"
[ "$(awk -v p="$p1" '$1 == 829 && $2 == "ships" && $3 == p' dump.txt)" = "" ] || fail "light jump: ship still there"

# 4. A wormhole jump to a selected star: the modes, the arrival logged, earlier ships gone.
cat > "$work/jump.txt" <<'SCRIPT'
0 mouse 640 512 0
250 place 4 5 0 0 3000 81
260 ship select 59803
261 key DIK_W down
262 key DIK_W up
SCRIPT
run jump 500 "$work/jump.txt"
cd "$work/jump"
wormhole=$(awk '$2 == "player" && $1 > 260 {print $16 ":" $17}' dump.txt | uniq | awk -F: '
    {if ($1 != m) {printf "%s%s:%s", (m == "" ? "" : "-" last " "), $1, $2; m = $1} last = $2}
    END {print "-" last}')
case "$wormhole" in "80:1-99 81:0-99 0:"*) ;; *) fail "wormhole modes ran $wormhole";; esac
[ "$(grep -c '^Entering ' diag_fl.txt)" = 2 ] || fail "diag_fl.txt: not two Entering lines"
grep -q '^[0-9]* system [0-9]* 59803 ' dump.txt || fail "the jump did not build HIP 59803"
exit_frame=$(awk '$2 == "player" && $16 == 81 {print $1; exit}' dump.txt)
old=$(awk -v f="$exit_frame" '$2 == "ships" && $1 == f - 2 && $3 != 0 {print $4}' dump.txt | sort)
new=$(awk -v f="$exit_frame" '$2 == "ships" && $1 == f && $3 != 0 {print $4}' dump.txt | sort)
[ -z "$(comm -12 <(echo "$old") <(echo "$new") | grep .)" ] ||
    fail "ships of the old system are still there after the jump"
grep -q "ship select" error_fl.txt && fail "ship select was refused"

smoke_finish
