#!/usr/bin/env bash
# Checks what the program brings to a desktop, on a build folder that is already built:
#   ci-check.sh BUILD_DIR
# the icon images are what icon.svg renders to; the Windows resources compile; the
# desktop entry and the metainfo validate; LICENSE, the copyright file and the metainfo
# name the same licence; the Debian package builds, passes lintian and holds what it
# should, and its program, as the package puts it, opens its window with its icon on
# X11 and on Wayland, matched to its desktop entry and within the screen.
#
# With CI=true (a fresh CI machine) the package is installed with apt-get and purged at
# the end; a pythagoras package installed already is an error. Anywhere else the
# machine's packages are never touched: apt-get only simulates the installation, to show
# that the package's dependencies resolve, and the program runs from the package unpacked
# into a temporary folder.
# Every process it starts and every file it makes outside BUILD_DIR goes at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=$(cd "${1:?usage: ci-check.sh BUILD_DIR}" && pwd)
app_id=invalid.example.pythagoras
# Where the build writes the version record, the metainfo, the changelog and the copyright
# file from their templates.
written=$build/packaging

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
work=$(mktemp -d)
installed_here=
cleanup() {
    set +e
    [ -n "$installed_here" ] && "${sudo[@]}" dpkg --purge pythagoras >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

step() { printf '== %s\n' "$*"; }
fail() { printf 'ci-check: %s\n' "$*" >&2; exit 1; }

step "icon images are current with icon.svg"
icon=$top/assets/icon
bash "$icon/make-icons.sh" "$work/icons"
diff -r "$work/icons/images" "$icon/images" || fail "assets/icon/images/ differs from what make-icons.sh renders"
cmp "$work/icons/pythagoras.ico" "$icon/pythagoras.ico" || fail "pythagoras.ico differs from what make-icons.sh renders"
file "$icon/pythagoras.ico" | grep -q '3 icons, 32x32, 2 colors, 32x32, 16 colors, 4 bits/pixel' ||
    fail "pythagoras.ico does not hold the three classic images: $(file -b "$icon/pythagoras.ico")"

step "the face holds every character the program shows"
bash "$top/assets/face/make-subset.sh" --check

step "Windows resources compile"
# windres needs only a C preprocessor; the host's does, as the script includes no headers.
x86_64-w64-mingw32-windres --preprocessor=cpp -O res "$written/pythagoras.rc" -o "$work/pythagoras.res"
x86_64-w64-mingw32-windres --preprocessor=cpp -O rc -i "$work/pythagoras.res" -o "$work/pythagoras.decompiled.rc"
for expected in 'LANGUAGE 17, 1' 'Has 3 elements' 'FILEVERSION 1, 0, 0, 0' 'PRODUCTVERSION 1, 0, 0, 0' \
                'BLOCK "041104B0"' 'VALUE "FileVersion", "1.00"' 'VALUE "ProductVersion", "1.00"' \
                'VALUE "Translation", 0x411, 1200' \
                'VALUE "LegalCopyright", "Copyright (c) 2026 The pythagoras developers"' \
                'L"\x4e09\x89d2\x5f62\x306e\x8fba'; do
    grep -qF "$expected" "$work/pythagoras.decompiled.rc" || fail "compiled resources lack: $expected"
done

step "desktop entry and metainfo validate"
desktop-file-validate "$here/pythagoras.desktop"
appstreamcli validate --no-net "$written/pythagoras.metainfo.xml"
metainfo_has() { grep -qF "$1" "$written/pythagoras.metainfo.xml" || fail "the metainfo lacks $1"; }
metainfo_has '<developer_name>The pythagoras developers</developer_name>'
metainfo_has '<url type="homepage">https://pythagoras.example.invalid/</url>'
# The screenshot's address is where the repository serves packaging/screenshot.png.
metainfo_has '/raw/main/packaging/screenshot.png</image>'
[ -f "$here/screenshot.png" ] || fail "no packaging/screenshot.png for the metainfo's screenshot"

step "one licence: LICENSE, the copyright file, the metainfo"
copyright=$written/copyright
grep -qx 'Copyright (c) 2026 The pythagoras developers' "$top/LICENSE" || fail "LICENSE names no copyright holder"
metainfo_has '<project_license>MIT</project_license>'
# The files of the program are MIT, under the holder that LICENSE names, in LICENSE's words.
sed -n '/^Files: \*$/,/^$/p' "$copyright" | grep -qx 'Copyright: 2026 The pythagoras developers' ||
    fail "the copyright file's Files: * stanza names another holder than LICENSE"
sed -n '/^Files: \*$/,/^$/p' "$copyright" | grep -qx 'License: MIT' || fail "the copyright file's Files: * are not MIT"
diff <(sed -n '/^License: MIT$/,/^$/{/^License: MIT$/d;/^$/d;s/^ //;s/^\.$//;p}' "$copyright") \
     <(sed -n '/^Permission/,$p' "$top/LICENSE") || fail "the copyright file's MIT text is not LICENSE's"
# The face in the program's resources goes with its licence in full.
diff <(sed -n '/^License: IPA$/,/^$/{/^License: IPA$/d;/^$/d;s/^ //;s/^\.$//;p}' "$copyright") \
     <(sed -e '/^[[:space:]]*$/s/.*//' "$top/assets/face/LICENSE") ||
    fail "the copyright file's IPA Font License is not assets/face/LICENSE"

step "Debian package"
rm -f "$build"/pythagoras_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pythagoras_*.deb)
# The window's face is in the program: no font package is needed.
if dpkg-deb -f "$deb" Depends | grep -q 'fonts-'; then fail "a font package in Depends: $(dpkg-deb -f "$deb" Depends)"; fi
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "shared-library dependencies missing"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends is not qt6-wayland"
[ "$(dpkg-parsechangelog -l "$written/debian/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's last version is not the package's"
# Errors and warnings fail; the infos and pedantic hints are shown.
lintian --pedantic --display-info --fail-on error,warning "$deb"

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
# The theme images at every size that make-icons.sh renders.
theme_images=()
for image in "$icon"/images/pythagoras-*.png; do
    size=${image##*-}
    size=${size%.png}
    theme_images+=("share/icons/hicolor/${size}x${size}/apps/pythagoras.png")
done
for path in bin/pythagoras share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/doc/pythagoras/copyright share/doc/pythagoras/changelog.gz share/man/man1/pythagoras.1.gz \
            share/icons/hicolor/scalable/apps/pythagoras.svg "${theme_images[@]}"; do
    [ -f "$unpacked/usr/$path" ] || fail "not in the package: /usr/$path"
done
# As installed, the metainfo's launchable must name the installed desktop entry.
appstreamcli validate-tree --no-net "$unpacked"

if [ "${CI:-}" = true ]; then
    step "the package installs"
    if dpkg-query -W -f='${Status}' pythagoras 2>/dev/null | grep -q "ok installed"; then
        fail "a pythagoras package is installed already; CI installs the built one on a machine without it"
    fi
    installed_here=yes
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
    root=/
else
    step "the package's dependencies resolve (a simulation: this machine's packages stay as they are)"
    apt-get install --simulate -qq --no-install-recommends "$deb" >"$work/simulation.log" 2>&1 ||
        fail "apt-get cannot install the package here: $(cat "$work/simulation.log")"
    root=$unpacked
fi

step "the program, as the package puts it, on X11 and on Wayland"
python3 "$top/tests/desktop/ondesktop.py" "$root"
echo "ci-check: all passed"
