#!/bin/bash
# The Wine prefix of one test run, in the build folder, and its server, kept alive from the
# first test to the last so that each program starts in about a second instead of five.
#
#   wineprefix.sh start PREFIX   makes the prefix if needed and starts its persistent server
#   wineprefix.sh stop PREFIX    stops the server and every program still running in it
#
set -euo pipefail

export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $1 in
start)
    # The server and what wineboot starts outlive this script: none may hold its output open,
    # or CTest would wait for them. What they write goes beside the prefix.
    mkdir -p "$WINEPREFIX"
    log=$WINEPREFIX/../wineprefix.log
    # A run stopped short may have left its server behind, which would refuse a second one.
    wineserver -k 2>/dev/null || true
    wineserver -p </dev/null >>"$log" 2>&1
    # A new prefix takes 10 to 20 s to make; one made before takes a second to check.
    started=$SECONDS
    wineboot --init </dev/null >>"$log" 2>&1
    # Wine's desktop process, started by wineboot without a display, would serve every program
    # after it with none, and so would the services started with it: the first program of the
    # run starts them afresh, and each test's first program a desktop on its own X server.
    wineserver -k
    wineserver -w
    wineserver -p </dev/null >>"$log" 2>&1
    echo "Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"
    ;;
stop)
    wineserver -k || true
    wineserver -w || true
    ;;
*)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
