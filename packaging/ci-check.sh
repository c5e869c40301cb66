#!/usr/bin/env bash
# Checks what the program brings to a desktop, on a build folder that is already built:
#   ci-check.sh BUILD_DIR
# the icon images are what icon.svg renders to; the Windows resources compile; the
# desktop entry and the metainfo validate, also as installed; the Debian package builds,
# installs, and its program opens its window with its icon under a virtual X server.
# Every process it starts and every file it makes outside BUILD_DIR goes at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: ci-check.sh BUILD_DIR}" && pwd)
title='三角形の辺の上にできる正方形の面積の比較'
app_id=invalid.example.pythagoras

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
work=$(mktemp -d)
program_pid=
xvfb_pid=
installed_here=
cleanup() {
    set +e
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$installed_here" ] && "${sudo[@]}" dpkg --remove pythagoras >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

step() { printf '== %s\n' "$*"; }
fail() { printf 'ci-check: %s\n' "$*" >&2; exit 1; }

step "icon images are current with icon.svg"
bash "$here/make-icons.sh" "$work/icons"
diff -r "$work/icons/icons" "$here/icons" || fail "icons/ differs from what make-icons.sh renders"
cmp "$work/icons/pythagoras.ico" "$here/pythagoras.ico" || fail "pythagoras.ico differs from what make-icons.sh renders"
file "$here/pythagoras.ico" | grep -q '3 icons, 32x32, 2 colors, 32x32, 16 colors, 4 bits/pixel' ||
    fail "pythagoras.ico does not hold the three classic images: $(file -b "$here/pythagoras.ico")"

step "Windows resources compile"
# windres needs only a C preprocessor; the host's does, as the script includes no headers.
x86_64-w64-mingw32-windres --preprocessor=cpp -O res "$here/pythagoras.rc" -o "$work/pythagoras.res"
x86_64-w64-mingw32-windres --preprocessor=cpp -O rc -i "$work/pythagoras.res" -o "$work/pythagoras.decompiled.rc"
for expected in 'LANGUAGE 17, 1' 'Has 3 elements' 'FILEVERSION 1, 0, 0, 0' 'PRODUCTVERSION 1, 0, 0, 0' \
                'BLOCK "041104B0"' 'VALUE "FileVersion", "1.00"' 'VALUE "ProductVersion", "1.00"' \
                'VALUE "Translation", 0x411, 1200' \
                'L"\x4e09\x89d2\x5f62\x306e\x8fba'; do
    grep -qF "$expected" "$work/pythagoras.decompiled.rc" || fail "compiled resources lack: $expected"
done

step "desktop entry and metainfo validate"
desktop-file-validate "$here/pythagoras.desktop"
appstreamcli validate --no-net "$here/pythagoras.metainfo.xml"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
for path in bin/pythagoras share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/scalable/apps/pythagoras.svg \
            share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/pythagoras.png; do
    [ -f "$work/root/usr/$path" ] || fail "not installed: /usr/$path"
done
# As installed, the metainfo's launchable must name the installed desktop entry.
appstreamcli validate-tree --no-net "$work/root"

step "Debian package"
rm -f "$build"/pythagoras_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pythagoras_*.deb)
dpkg-deb -f "$deb" Depends | grep -qF 'fonts-ipafont-gothic | fonts-noto-cjk' || fail "no Japanese font in Depends"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "shared-library dependencies missing"
if dpkg-query -W -f='${Status}' pythagoras 2>/dev/null | grep -q "ok installed"; then
    fail "a pythagoras package is installed already; remove it first"
fi
installed_here=yes
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

step "the installed program opens its window"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
/usr/bin/pythagoras >"$work/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --all --pid "$program_pid" --name "^$title\$" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled $title"
xwininfo -id "$window" | grep -q 'Width: 847' || fail "window not 847 pixels wide"
xwininfo -id "$window" | grep -q 'Height: 630' || fail "window not 630 pixels high"
icons=$(xprop -id "$window" _NET_WM_ICON | { grep -o 'Icon ([0-9]* x [0-9]*)' || true; } | tr '\n' ' ')
# Qt hands the X server the sizes up to 128; the 256 image serves the desktop theme only.
for size in 16 24 32 48 64 128; do
    case "$icons" in *"Icon ($size x $size)"*) ;; *) fail "window icon lacks $size x $size (has: ${icons:-none})" ;; esac
done
echo "window $window: 847 x 630, icons $icons"
echo "ci-check: all passed"
