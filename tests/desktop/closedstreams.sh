#!/usr/bin/env bash
# Starts the program as a launcher or a kiosk's start script may: with standard error closed,
# or all three standard streams, and no XDG_RUNTIME_DIR, whose warning Qt writes to standard
# error. Each time its window must appear and take a drag.
#   closedstreams.sh PROGRAM
set -euo pipefail
program=${1:?usage: closedstreams.sh PROGRAM}
title='三角形の辺の上にできる正方形の面積の比較'
# CTest counts the exit status 77 as a skip.
missing=$(for tool in Xvfb xdotool import convert; do command -v "$tool" >/dev/null || printf '%s, ' "$tool"; done)
[ -z "$missing" ] || { echo "skipped: missing ${missing%, }"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { printf 'closedstreams: %s\n' "$*" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# World to client pixels at the designed 847 x 630: 847 / 30 pixels a unit, y from 11.157 down.
pixel() { awk -v x="$1" -v y="$2" 'BEGIN { u = 847 / 30; printf "%d %d", (x + 15) * u, (11.157024 - y) * u }'; }
colour_at() {
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
# shows X Y COLOUR: whether the pixel takes that colour within 5 s. The window is found once
# it is mapped, which may come before its first paint, and a drag is drawn when it is handled.
shows() {
    for _ in $(seq 50); do
        [ "$(colour_at "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

# The program started with the streams that the case names closed, then a drag of vertex 1
# from (-4, 3) to (-2, 3), which paints the middle of side 1-2, inside the triangle before.
check_case() {
    case $1 in
    "standard error closed") env -u XDG_RUNTIME_DIR HOME="$work" QT_QPA_PLATFORM=xcb "$program" 2>&- & ;;
    "all three closed") env -u XDG_RUNTIME_DIR HOME="$work" QT_QPA_PLATFORM=xcb "$program" 0<&- 1>&- 2>&- & ;;
    esac
    local program_pid=$!
    pids+=("$program_pid")
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --all --pid "$program_pid" --name "^$title\$" 2>/dev/null | head -n1) && [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || fail "$1: the program ended"
        sleep 0.1
    done
    [ -n "$window" ] || fail "$1: no window within 10 s"

    local mx my vx vy tx ty
    read -r mx my <<<"$(pixel -3 0.5)"
    shows "$mx" "$my" 255,255,255 || fail "$1: the figure is not drawn as at start: $(colour_at "$mx" "$my")"
    read -r vx vy <<<"$(pixel -4 3)"
    read -r tx ty <<<"$(pixel -2 3)"
    xdotool mousemove --window "$window" "$vx" "$vy" mousedown 1
    xdotool mousemove --window "$window" $(((vx + tx) / 2)) "$vy"
    xdotool mousemove --window "$window" "$tx" "$ty" mouseup 1
    shows "$mx" "$my" 0,255,0 || fail "$1: the drag did not move vertex 1: $(colour_at "$mx" "$my") at the middle of side 1-2"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
}

for case_name in "standard error closed" "all three closed"; do
    check_case "$case_name"
    echo "closedstreams: $case_name: the window appeared and took a drag"
done
