#!/bin/bash
# Runs a test's command on a machine with Wine; without it, the test is skipped (77, as the
# other tool-dependent tests), naming what is missing.
set -euo pipefail
missing=()
for tool in wine wineserver wineboot; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "skipped: missing ${missing[*]}"
    exit 77
fi
exec "$@"
