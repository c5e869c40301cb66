#!/bin/bash
# Runs a Windows program under Wine in the build's own prefix, with Wine's own chatter off,
# so that a test reads only what the program writes.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the build folder's Wine prefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
