#!/usr/bin/env bash
# Takes the picture of the window that the README shows, with all three areas ticked:
#   screenshot.sh BUILD_DIR   writes packaging/screenshot.png
# Runs the built program on a virtual X server under openbox, so that the picture has the
# window's title bar, and ends every process it started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:?usage: screenshot.sh BUILD_DIR}" && pwd)/pythagoras
title='三角形の辺の上にできる正方形の面積の比較'

work=$(mktemp -d)
pids=()
cleanup() {
    set +e
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { printf 'screenshot: %s\n' "$*" >&2; exit 1; }

# until TRIES COMMAND...: runs the command every tenth of a second until it succeeds.
until_ok() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
until_ok 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_ok 100 managed || fail "openbox did not start"

"$program" >"$work/program.log" 2>&1 &
pids+=($!)
find_window() { window=$(xdotool search --onlyvisible --name "^$title\$" | head -n1) && [ -n "$window" ]; }
until_ok 100 find_window || fail "no window titled $title: $(cat "$work/program.log")"
xdotool windowactivate --sync "$window"

# The three check boxes, red, green and blue, at their places in the client area.
for y in 92 124 156; do
    xdotool mousemove --window "$window" 20 "$y" click 1
done
xdotool mousemove --window "$window" 600 40

# openbox puts the client into a frame window; the picture is the frame, title bar and all.
frame=$(xwininfo -id "$window" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
[ -n "$frame" ] && [ "$frame" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ] || frame=$window
# The clicks redraw through the event queue; the picture is done when two takes agree.
take() { import -window "$frame" "$work/$1.png"; }
settled() { take b && cmp -s <(convert "$work/a.png" rgb:-) <(convert "$work/b.png" rgb:-) || { mv "$work/b.png" "$work/a.png"; false; }; }
take a
until_ok 50 settled || fail "the window kept changing"
convert "$work/a.png" -strip "$here/screenshot.png"
echo "wrote $here/screenshot.png ($(identify -format '%wx%h' "$here/screenshot.png"))"
