#!/bin/bash
# A second run of df_shiplib writes byte-identical templates, and a damaged design list is refused
# before anything is written.
set -u
tool=$1 designs=$2 game=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

mkdir "$scratch/again"
ln -s "$game/textures" "$scratch/again/textures"
ln -s "$game/objects" "$scratch/again/objects"
if ! "$tool" "$designs" "$scratch/again" > "$scratch/report.txt"; then
    echo "second run failed"; status=1
fi
for f in "$game"/ship_temps/sdsh_*.temp; do
    cmp -s "$f" "$scratch/again/ship_temps/$(basename "$f")" || { echo "differs: $f"; status=1; }
done

# Each damaged list: the line to add or the name to drop, and the refusal it must give.
check_refused() {
    local label=$1 list=$2
    mkdir -p "$scratch/bad"
    if "$tool" "$list" "$scratch/bad" > /dev/null 2> "$scratch/err.txt"; then
        echo "accepted a list with $label"; status=1
    fi
    if [ -e "$scratch/bad/ship_temps" ]; then
        echo "wrote templates from a list with $label"; status=1
    fi
    rm -rf "$scratch/bad"
}
cp "$designs" "$scratch/list.txt"; echo "Dart 0 0 0 5 60 40 40 120" >> "$scratch/list.txt"
check_refused "a name used twice" "$scratch/list.txt"
cp "$designs" "$scratch/list.txt"; echo "Temp 0 0 0 5 60 40 40 120" >> "$scratch/list.txt"
check_refused "the name Temp" "$scratch/list.txt"
cp "$designs" "$scratch/list.txt"; echo "../x 0 0 0 5 60 40 40 120" >> "$scratch/list.txt"
check_refused "a path in a name" "$scratch/list.txt"
cp "$designs" "$scratch/list.txt"; echo "Slow 0 0 0 5 0 40 40 120" >> "$scratch/list.txt"
check_refused "a design that never moves" "$scratch/list.txt"
cp "$designs" "$scratch/list.txt"; echo "Odd 45 0 0 5 60 40 40 120" >> "$scratch/list.txt"
check_refused "an unknown ship type" "$scratch/list.txt"
grep -v '^Redure ' "$designs" > "$scratch/list.txt"
check_refused "no Redure" "$scratch/list.txt"
exit $status
