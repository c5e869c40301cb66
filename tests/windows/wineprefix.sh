#!/bin/bash
# The Wine prefix of one test run, in the build folder, and its persistent server, so that
# each program starts in about a second instead of five.
#
#   wineprefix.sh start PREFIX   makes the prefix if needed and starts its persistent server
#   wineprefix.sh renew PREFIX   starts the server afresh, for a test that shows windows
#   wineprefix.sh stop PREFIX    stops the server and every program still running in it
#
# Wine enumerates the screens once in a server's life, at its first program with a display,
# and every program after it sees those screens, whatever X server it runs on: the tests
# show windows on screens of different sizes, and each renews the server so that the
# program sees the test's own screen.
#
set -euo pipefail

# The server and what its programs start outlive this script: none may hold its output open,
# or CTest would wait for them. What they write goes beside the prefix.
renew() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p </dev/null >>"$log" 2>&1
}

export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log=$WINEPREFIX/../wineprefix.log
case $1 in
start)
    mkdir -p "$WINEPREFIX"
    # A run stopped short may have left its server behind, which would refuse a second one.
    renew
    # A new prefix takes 10 to 20 s to make; one made before takes a second to check.
    started=$SECONDS
    wineboot --init </dev/null >>"$log" 2>&1
    # Wine's desktop process, started by wineboot without a display, would serve every program
    # after it with none, and so would the services started with it: the first program of the
    # run starts them afresh, and each test's first program a desktop on its own X server.
    renew
    echo "Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"
    ;;
renew)
    renew
    ;;
stop)
    wineserver -k || true
    wineserver -w || true
    ;;
*)
    echo "usage: $0 start|renew|stop PREFIX" >&2
    exit 2
    ;;
esac
