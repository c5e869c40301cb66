#!/bin/bash
# Runs a test's command on a machine with Wine; without it, the test is skipped (77, as the
# other tool-dependent tests), naming what is missing.
#
#   withwine.sh [--detached | --renewed PREFIX] COMMAND...
#
# --detached: for a Windows console program run under Wine. The services that Wine starts
# with it outlive it, holding its standard output and error: they go to files, shown once the
# command has ended, so that CTest is not left waiting for its pipes to close.
# --renewed PREFIX: for a test that shows windows, which gets a server of its own in the run's
# prefix (wineprefix.sh renew), so that its programs see the test's own screen.
set -euo pipefail
missing=()
for tool in wine wineserver wineboot; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "skipped: missing ${missing[*]}"
    exit 77
fi
if [[ ${1-} == --renewed ]]; then
    bash "$(dirname "$0")/wineprefix.sh" renew "$2"
    shift 2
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
