#!/usr/bin/env bash
# The autopilot and the fighting ships in the real program, read through its dump: a run to a
# planet, a cancelled run, a pirate attacking the player, a police ship hunting a pirate with its
# lights turning, and the same script giving the same dump twice.
# See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"

run() { # folder, frames, script
    run_fresh "$1" DEEPFIELD_FRAMES="$2" DEEPFIELD_DUMP=dump.txt DEEPFIELD_INPUT="$3"
}
# ships fields: $1 frame, $3 index, $8 mode, $11 manoeuvre, $12 target, $13-$15 position,
# $19 speed, $25 autopilot step, $26 nav kind, $27 nav index, $28-$30 nav point, $31 arrival
# distance, $32 police light angle.
ships() { awk -v i="$1" '$2 == "ships" && $3 == i' dump.txt; }

# 1. A planet targeted and the autopilot engaged: the run ends near the planet in manual flight.
cat > "$work/autopilot.txt" <<'SCRIPT'
0 mouse 640 512 0
260 key DIK_P down
261 key DIK_P up
262 key DIK_A down
263 key DIK_A up
SCRIPT
run autopilot 1400 "$work/autopilot.txt"
cd "$work/autopilot"
[ -z "$(ships 0 | awk '$1 >= 263 && $1 <= 400 && ($8 != 13 || $26 != 4)')" ] ||
    fail "autopilot: the player's ship is not in mode 13 with nav kind 4 after A"
arrival=$(ships 0 | awk '$1 > 263 && $8 == 0 {dx = $13 - $28; dy = $14 - $29; dz = $15 - $30;
    print $1, sqrt(dx * dx + dy * dy + dz * dz), $31; exit}')
[ -n "$arrival" ] || fail "autopilot: the run did not end in manual flight"
echo "$arrival" | awk '{exit !($2 < 2.5 * $3 || $2 < 14000)}' ||
    fail "autopilot: the run ended away from the planet ($arrival)"

# 2. A cancelled run, a pirate against the player and a police ship against a pirate.
cat > "$work/fight.txt" <<'SCRIPT'
0 mouse 640 512 0
200 place 4 5 0 0 8000 81
200 place 4 7 -1500 0 20000 81
200 place 4 5 1500 0 20000 81
260 key DIK_P down
261 key DIK_P up
262 key DIK_A down
263 key DIK_A up
282 key DIK_A down
283 key DIK_A up
SCRIPT
run fight 900 "$work/fight.txt"
cd "$work/fight"
cancel=$(ships 0 | awk '$1 >= 282 && $1 < 300 {print $8 ":" $19}' | uniq | tr '\n' ' ')
ships 0 | awk '$1 >= 281 && $1 < 300 {if (seen && $8 == 13 && $19 > p) bad = 1; if ($8 == 0 && $19 != 0) bad = 1;
    p = $19; seen = 1} END {exit bad}' || fail "cancel: the speed did not fall to 0: $cancel"
case "$cancel" in *"0:0 ") ;; *) fail "cancel: no stop in manual flight: $cancel";; esac
# The placed ships' records, in placing order: the system's own traffic may hold the first ones.
read -r p1 p2 p3 <<< "$(grep -o 'Placed harness ship [0-9]*' diag_fl.txt | awk '{print $4}' | tr '\n' ' ')"
[ -n "$p3" ] || fail "diag_fl.txt: not three Placed harness ship lines"
modes=$(ships "$p1" | awk '{print $8}' | uniq | tr '\n' ' ')
case "$modes" in "81 128 14 "*) ;; *) fail "pirate modes ran ${modes:0:40}";; esac
[ -z "$(ships "$p1" | awk '$8 == 14 && $12 != 0')" ] || fail "the pirate attacked another than the player"
[ -z "$(ships "$p1" | awk '$8 == 14 && $11 != 1 && $11 != 3 && $11 != 4 && $11 != 5')" ] ||
    fail "the pirate flew a manoeuvre outside 1, 3, 4, 5"
moves=$(ships "$p1" | awk '$8 == 14 {print $11}' | uniq | awk 'NR > 1 {print p "" $1} {p = $1}' | sort -u | tr '\n' ' ')
for m in $moves; do
    case " 13 14 31 34 45 51 " in *" $m "*) ;; *) fail "pirate manoeuvre change $m";; esac
done
[ -n "$moves" ] || fail "the pirate never changed its manoeuvre"
[ "$(ships "$p2" | awk '$8 == 14 {print $12}' | sort -u)" = "$p3" ] || fail "the police ship did not hunt the pirate"
ships "$p2" | awk '$32 != -1 {if (seen && $32 != (p + 100) % 3600) bad = 1; if (!seen && $32 != 0) bad = 1;
    p = $32; seen = 1} END {exit bad || !seen}' || fail "the police lights did not turn by 100 from 0"
grep -q "UNKNOWN MODE" error_fl.txt && fail "error_fl.txt: an UNKNOWN MODE entry"

# 3. The same script again writes the same dump, byte for byte.
run again 900 "$work/fight.txt"
cmp -s <(clockless "$work/fight/dump.txt") <(clockless "$work/again/dump.txt") || fail "two runs gave different dumps"

smoke_finish
