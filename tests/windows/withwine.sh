#!/bin/bash
# Runs a test's command on a machine with Wine; without it, the test is skipped (77, as the
# other tool-dependent tests), naming what is missing.
#
#   withwine.sh [--detached] COMMAND...
#
# --detached: for a Windows console program run under Wine. The services that Wine starts
# with it outlive it, holding its standard output and error: they go to files, shown once the
# command has ended, so that CTest is not left waiting for its pipes to close.
set -euo pipefail
missing=()
for tool in wine wineserver wineboot; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "skipped: missing ${missing[*]}"
    exit 77
fi
if [[ ${1-} != --detached ]]; then
    exec "$@"
fi
shift
output=$(mktemp)
errors=$(mktemp)
status=0
"$@" >"$output" 2>"$errors" </dev/null || status=$?
cat "$output"
cat "$errors" >&2
rm -f "$output" "$errors"
exit "$status"
