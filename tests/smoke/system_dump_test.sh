#!/usr/bin/env bash
# The star systems the real program builds, read through its dump file: the start-up system, the
# same system on a second run, scripted jumps, and the system tool's lines against the game's.
set -u
game_dir=$1
sysdump=$2
work=$(mktemp -d /tmp/deepfield_systems_XXXXXX)
xvfb=$(cd "$(dirname "$0")/.." && pwd)/xvfb.sh
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export ALSOFT_DRIVERS=null
run() { # folder, then extra variables
    local folder=$1
    shift
    rm -rf "${work:?}/$folder"
    cp -r "$game_dir" "$work/$folder"
    (cd "$work/$folder" && env DEEPFIELD_FRAMES=30 DEEPFIELD_NO_PACING=1 DEEPFIELD_WINDOWED=1 \
        DEEPFIELD_DUMP=dump.txt "$@" bash "$xvfb" ./deepfield)
    local rc=$?
    [ $rc -eq 0 ] || fail "run $folder exited $rc"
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

# 2. The same run again writes the same dump, byte for byte.
run second
cmp -s "$work/first/dump.txt" "$work/second/dump.txt" || fail "two runs gave different dumps"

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

# 4. The system tool prints the game's start-up lines, frame numbers aside.
cd "$work/first"
"$sysdump" 3821 0 --full > tool.txt || fail "df_sysdump exited $?"
diff <(cut -d' ' -f2- tool.txt) <(cut -d' ' -f2- dump.txt) > /dev/null ||
    fail "df_sysdump 3821 0 --full differs from the game's start-up lines"

[ $failures -eq 0 ] && echo "system dump checks passed"
exit $((failures > 0))
