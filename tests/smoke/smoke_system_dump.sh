#!/usr/bin/env bash
# The star systems the real program builds, read through its dump file: the start-up system, the
# same system on a second run, scripted jumps, and the system tool's lines against the game's.
# Arguments: the runtime folder, the system tool (df_sysdump). See smoke_lib.sh.
. "$(dirname "$0")/smoke_lib.sh" "$1"
sysdump=$2

run() { # folder, then extra variables
    local folder=$1
    shift
    run_fresh "$folder" DEEPFIELD_FRAMES=30 DEEPFIELD_DUMP=dump.txt "$@"
}

# 1. The start-up system: one system line for HIP 3821 and a bodies line per record in use.
run first
cd "$work/first"
[ "$(grep -c '^[0-9]* system ' dump.txt)" = 1 ] || fail "start-up: not exactly one system line"
read -r frame tag star hip time mains moons rest < <(grep '^[0-9]* system ' dump.txt)
[ "$frame $hip" = "0 3821" ] || fail "start-up system is not HIP 3821 on frame 0: $frame $hip"
records=$((mains + moons + 1))
[ "$(grep -c '^0 bodies ' dump.txt)" = "$records" ] || fail "start-up: not $records bodies lines"
[ "$(grep -c '^----------------------------------------------------------$' diag_fl.txt)" = 2 ] ||
    fail "diag_fl.txt: the start-up jump's separator is not there twice"
[ "$(grep -A1 '^----------------------------------------------------------$' diag_fl.txt | sed -n 2p | cut -c1-9)" = "Entering " ] ||
    fail "diag_fl.txt: no Entering line after the first separator"
grep -q "Unrecognised Planet Type" error_fl.txt && fail "a planet type outside the table"
# Every body is textured: the texture hash (the field before the name) is never 0.
untextured=$(awk '$2 == "bodies" && $34 == "00000000" {print $3}' dump.txt | tr '\n' ' ')
[ -z "$untextured" ] || fail "start-up: bodies without a texture: $untextured"

# 2. The same run again writes the same dump, byte for byte.
run second
cmp -s <(clockless "$work/first/dump.txt") <(clockless "$work/second/dump.txt") || fail "two runs gave different dumps"

# 3. Scripted jumps: three stars in order; a number out of range refused, a missing star an error.
cat > "$work/script.txt" <<'SCRIPT'
5 jump 0
10 jump 59803
15 jump 32349
20 jump 999999
20 jump 129999
SCRIPT
run jumps DEEPFIELD_INPUT="$work/script.txt"
cd "$work/jumps"
got=$(grep '^[0-9]* system ' dump.txt | cut -d' ' -f1,4 | tr '\n' ' ')
[ "$got" = "0 3821 5 0 10 59803 15 32349 " ] || fail "jumps: systems were $got"
[ "$(grep -c 'jump 999999' error_fl.txt)" = 1 ] || fail "jumps: 999999 was not refused as a bad line"
[ "$(grep -c 'no star has catalogue number 129999' error_fl.txt)" = 1 ] ||
    fail "jumps: 129999 did not give one error entry"

# 4. The system tool prints the game's start-up lines, frame numbers aside: the system, its bodies
# and the markets built on arrival (the surface loads of the jump have their own scenario).
cd "$work/first"
mkdir -p bmp_a bmp_b
"$sysdump" 3821 0 --full --bmp bmp_a > tool.txt 2> near_a.txt || fail "df_sysdump exited $?"
diff <(clockless tool.txt | grep -Ev '^[0-9]+ surface ' | cut -d' ' -f2-) <(grep -E '^[0-9]+ (system|bodies|market) ' dump.txt | cut -d' ' -f2-) > /dev/null ||
    fail "df_sysdump 3821 0 --full differs from the game's start-up lines"

# 5. The tool's textures: one BMP per body, the ring, atmosphere, nebula and near-planet images,
# each with structure, and the same files from a second run.
distinct() { tail -c +55 "$1" | od -An -v -tx1 -w3 | sort -u | wc -l; }
"$sysdump" 3821 0 --full --bmp bmp_b > /dev/null 2> near_b.txt || fail "df_sysdump --bmp exited $?"
grep -q "^near planet [0-9]*: [0-9]* calls of 5000 texels$" near_a.txt || fail "--bmp: no near-planet call count"
expected="ring.bmp nebula.bmp near_planet.bmp"
for k in 0 1 2 3 4 5; do expected="$expected atmos_$k.bmp"; done
for ((n = 0; n < records; n++)); do expected="$expected $(printf 'body_%02d.bmp' "$n")"; done
for f in $expected; do
    if [ ! -s "bmp_a/$f" ]; then
        fail "--bmp: no $f"
        continue
    fi
    [ "$(distinct "bmp_a/$f")" -gt 8 ] || fail "--bmp: $f is flat"
    cmp -s "bmp_a/$f" "bmp_b/$f" || fail "--bmp: $f differs between two runs"
done
[ "$(od -An -tu4 -j18 -N8 bmp_a/ring.bmp | tr -s ' ')" = " 256 256" ] || fail "--bmp: ring.bmp is not 256 x 256"

# 6. The tool starts up as the game does, so its ships are built from the part profiles, wing
# templates and vertex buffers the game loads: in a fresh folder its only error entries are the
# four settings files a first run lacks. A picture it cannot write fails the run.
fresh_copy tool
cd "$work/tool"
"$sysdump" 3821 0 --full > tool.txt 2> /dev/null || fail "df_sysdump in a fresh folder exited $?"
cmp -s <(clockless tool.txt) <(clockless "$work/first/tool.txt") || fail "df_sysdump in a fresh folder printed other lines"
entries=$(grep -A1 '^FUNCTION :' error_fl.txt 2>/dev/null | grep -v -e '^FUNCTION :' -e '^--$' |
          grep -vx -e 'Unable to open File user/video.sav' -e 'Unable to open File user/input.sav' \
                   -e 'Unable to open File user/window.sav' -e 'Unable to open File user/user.sav' |
          sort | uniq -c | sort -rn | head -3 | tr -s ' ' | tr '\n' ';')
[ -z "$entries" ] || fail "df_sysdump --full wrote error entries: $entries"
"$sysdump" 3821 0 --full --bmp no_such_folder > /dev/null 2> missing.txt &&
    fail "df_sysdump --bmp into a missing folder exited 0"
grep -q "pictures not written" missing.txt || fail "df_sysdump --bmp into a missing folder did not say so"

smoke_finish
