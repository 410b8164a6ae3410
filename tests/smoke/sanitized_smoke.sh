#!/usr/bin/env bash
# A headless scenario run with the real program built with AddressSanitizer and
# UndefinedBehaviorSanitizer: the same checks, and any sanitizer report fails it, also from the runs
# that must end in failure. Arguments: the runtime folder, the scenario script, then the scenario's
# own further arguments.
set -u
game_dir=$1
scenario=$2
reports=$(mktemp -d /tmp/deepfield_sanitizer_XXXXXX)
trap 'rm -rf "$reports"' EXIT
# The system's sound and GL libraries keep memory to the end of the process: leaks are not checked.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
bash "$scenario" "$game_dir" "${@:3}"
rc=$?
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    echo "FAIL: sanitizer report $(basename "$report")"
    cat "$report"
    rc=1
done
exit $rc
