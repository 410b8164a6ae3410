#!/usr/bin/env bash
# Lists every #include in src/ that runs from a lower layer up to a higher one; prints nothing and
# exits 0 when there is none. Layers, lowest first; the folders of one line stand side by side and
# may include each other. The game subsystems stand in ordered sub-layers: the window kit, the
# procedural kit, the scene tables the world fills, the designs, the catalogue, the systems, life,
# buildings, surface and trade, the flight simulation, entering a system, the renderer, and the
# screens on top.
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
    "surface trade"
    "ships weapons"
    "world"
    "render"
    "screens"
    "core"
    "app"
)
# Upward includes that must stay for now: "file include", each with its reason.
allowed=(
    # The texture start-up makes its slots' maps with the texture utility.
    "platform/bmp.cpp geometry/geometry.h"
    # The music theme follows the player's situation: docked, attacked, near a surface, among
    # asteroids, or under the options overlay.
    "platform/music_fx.cpp screens/screens.h"
    "platform/music_fx.cpp ships/ships.h"
    "platform/music_fx.cpp surface/surface.h"
    # The player's own sounds follow the player's ship, the missiles aimed at it and the options
    # overlay.
    "platform/sound_fx.cpp screens/screens.h"
    "platform/sound_fx.cpp ships/ships.h"
    "platform/sound_fx.cpp weapons/weapons.h"
    # The galactic map's planet table "GL Planets" is taken with the catalogue's tables, in the
    # order of their start-up log lines, and its records are the system builder's planets.
    "galaxy/galaxy.cpp systems/systems.h"
    # The economy fills and drifts the stations' markets and asks whether the player is docked or
    # landed where a market changed: stations and the player's ship are the flight's records.
    "trade/economy.cpp ships/ships.h"
    # The contracts keep the player's employment and criminal record, make their ships and follow
    # the ships' fates: the ships are the flight's records.
    "trade/mission.cpp ships/ships.h"
    "trade/mission_kinds.cpp ships/ships.h"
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
