#!/usr/bin/env bash
# Runs a command on its own virtual screen (SCREEN, default 1280x1024x24). xvfb-run's -a takes the
# first free display number, and runs started at the same moment (ctest -j, or several builds on one
# machine) can pick the same one and fail to start; each run starts its search at a random number.
screen=${SCREEN:-1280x1024x24}
exec xvfb-run -a -n $((100 + RANDOM % 4000)) -s "-screen 0 $screen" "$@"
