#!/usr/bin/env bash
# Runs a command on its own virtual screen (SCREEN, default 1280x1024x24). The server chooses a free
# display number itself and says which (-displayfd), so runs started at the same moment (ctest -j,
# several builds on one machine) never share one; xvfb-run's search could hand two of them the same.
screen=${SCREEN:-1280x1024x24}
dir=$(mktemp -d /tmp/deepfield_xvfb_XXXXXX)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$dir/display" 2> "$dir/log" &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
for _ in $(seq 1 600); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display=$(head -n 1 "$dir/display" 2>/dev/null)
if [ -z "$display" ]; then
    echo "xvfb.sh: the virtual screen did not start" >&2
    cat "$dir/log" >&2
    exit 1
fi
DISPLAY=:$display "$@"
