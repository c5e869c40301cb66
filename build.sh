#!/usr/bin/env bash
# Sets up a Debian 12 machine for the program and builds it.
#   build.sh run    install what the program needs, build it alone, start it
#   build.sh test   install the whole test toolchain too, build everything, run every test
#   build.sh web    install what the page needs, build it, serve it on 127.0.0.1
#   build.sh windows  install what the Windows program needs, cross-build build-windows/pythagoras.exe,
#                     its zip and its MSI
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs.
program_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libfontconfig-dev woff2)
# What cross-building the Windows program and its packages needs.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 woff2 python3 wixl msitools)
# What the tests, the benchmarks, the package check, the page and the Windows program add.
test_packages=(
    clang libclang-rt-14-dev libbenchmark-dev fonts-noto-cjk
    xvfb xauth xdotool x11-utils imagemagick openbox weston qt6-wayland
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file lintian python3 librsvg2-bin locales
    python3-fonttools python3-brotli
    emscripten chromium firefox-esr webkit2gtk-driver python3-pyqt5.qtwebengine poppler-utils
    at-spi2-core python3-pyatspi dbus-daemon dbus-bin
    "${windows_packages[@]}" wine wine64
)
# Any node with npm serves the page's tests; Debian's only where there is none.
command -v npm >/dev/null || test_packages+=(nodejs npm)

# install_missing [PACKAGE...]: installs those of the packages given, or of all the
# packages above, that are not installed yet.
install_missing() {
    [ $# -gt 0 ] || set -- "${program_packages[@]}" "${test_packages[@]}"
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [CACHE_SETTING...]
build() {
    local preset=$1
    shift
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset"
}

# run_tests PRESET: runs a preset's tests. A test that finds a tool missing, or a Qt Test
# program of which a case skipped, reports itself skipped; here every tool was installed, so
# a skip is a failure.
run_tests() {
    local log skipped
    log=$(mktemp)
    ctest --preset "$1" -j"$(nproc)" | tee "$log"
    skipped=$(grep -F '***Skipped' "$log" || true)
    rm -f "$log"
    if [ -n "$skipped" ]; then
        printf 'build.sh: tests skipped although their tools were installed:\n%s\n' "$skipped" >&2
        printf 'build.sh: ctest --preset %s -V -R NAME shows the reason a test gives\n' "$1" >&2
        return 1
    fi
}

case "${1:-}" in
run)
    install_missing "${program_packages[@]}"
    # The program alone, in a folder of its own: the tests and benchmarks need the test
    # toolchain, and build/ keeps them.
    build program
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "build.sh: built build-program/pythagoras; it needs a graphical session (X11 or Wayland) to start" >&2
        exit 1
    fi
    exec ./build-program/pythagoras
    ;;
test)
    install_missing
    # With GCC, the tests and the benchmarks, whatever build/ was configured with before.
    build default -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTING=ON -DPYTHAGORAS_BENCHMARKS=ON
    run_tests default
    # A short soak of the real program: bursts of drags and box presses, paced moves, resizes.
    python3 bench/soak.py build 20000
    # Clang must build the same code cleanly with warnings as errors.
    build clang
    build sanitize
    run_tests sanitize
    build fuzz
    bash tests/fuzz/run.sh build-fuzz
    bash packaging/ci-check.sh build
    build web
    npm ci --prefix tests/web --no-audit --no-fund
    run_tests web
    # The Windows program, its numbers compared with the native build's, its windows under Wine.
    build windows
    run_tests windows
    ;;
web)
    install_missing cmake ninja-build emscripten python3
    build web
    # A port the system picks, so that a second look never fails on a port in use.
    exec python3 -c '
import functools, http.server
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory="build-web")
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(f"The page: http://127.0.0.1:{server.server_port}/pythagoras.html (Ctrl+C ends)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass'
    ;;
windows)
    install_missing "${windows_packages[@]}"
    build windows
    ;;
*)
    echo "usage: $0 run|test|web|windows" >&2
    exit 2
    ;;
esac
