#!/usr/bin/env bash
# Lists every #include in src/ that runs from a lower layer up to a higher one; prints nothing and
# exits 0 when there is none. Layers, lowest first; the folders of one line stand side by side and
# may include each other. The game subsystems stand in ordered sub-layers: the window kit, the
# procedural kit, the scene tables the world fills, the designs, the catalogue, the systems, life,
# buildings, surface, the flight simulation with trade beside it (the ships dock, trade and carry
# contracts; the economy and the contracts work on the stations and ships), entering a system with
# the game's side of the sound, the renderer, and the screens on top.
layers=(
    "host"
    "base"
    "platform"
    "ui"
    "geometry"
    "scene"
    "shipdesign"
    "galaxy"
    "systems"
    "life"
    "buildings"
    "surface"
    "ships weapons trade"
    "world"
    "render"
    "screens"
    "core"
    "app"
)
# Upward includes that must stay: "file include", each with the reason it cannot go.
allowed=(
    # The texture start-up makes its slots' maps with the texture generator's map maker, which
    # gives the designer's slots the generator's largest size and texel width: that sizing rule is
    # the generator's, and a copy below it would drift from it.
    "platform/bmp.cpp geometry/geometry.h"
    # The galactic map's planet table "GL Planets" is taken with the catalogue's tables, in the
    # order of their start-up log lines (which the diagnostics file shows), and its records are the
    # system builder's planets: taken anywhere else, the log's order changes.
    "galaxy/galaxy.cpp systems/systems.h"
)

cd "$(dirname "$0")/../src" || exit 2
declare -A level allowed_set
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        level[$folder]=$i
    done
done
for pair in "${allowed[@]}"; do
    allowed_set[$pair]=1
done

status=0
pattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"(([^/"]+)/[^"]*)"'
while IFS= read -r match; do
    [[ $match =~ $pattern ]] || continue
    file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]}
    included=${BASH_REMATCH[3]} target=${BASH_REMATCH[4]}
    from=${file%%/*}
    if [ -z "${level[$from]+x}" ]; then
        echo "src/$file: the folder $from has no layer"
        status=1
        continue
    fi
    [ -n "${level[$target]+x}" ] || continue
    if [ "${level[$target]}" -gt "${level[$from]}" ] && [ -z "${allowed_set[$file $included]+x}" ]; then
        echo "src/$file:$line: includes $included"
        status=1
    fi
done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
         sed 's|^\./||' | LC_ALL=C sort)
exit $status
