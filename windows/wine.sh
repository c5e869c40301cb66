#!/bin/bash
# Runs a Windows program under Wine in the build's own prefix, with Wine's own chatter off,
# so that a test reads only what the program writes.
set -euo pipefail
: "${WINEPREFIX:?names the Wine prefix of the build folder}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
