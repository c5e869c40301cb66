#!/usr/bin/env bash
# Sets up a Debian 12 machine for the program and builds it.
#   build.sh run    install what is missing, build, start the program
#   build.sh test   install what is missing, build, run every test
#   build.sh web    install what is missing, build the page, serve it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev libgl-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-noto-cjk
    xvfb xauth xdotool x11-utils imagemagick openbox
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file python3 librsvg2-bin locales
    emscripten chromium firefox-esr
)
# Any node with npm serves the page's tests; Debian's only where there is none.
command -v npm >/dev/null || packages+=(nodejs npm)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

case "${1:-}" in
run)
    install_missing
    build default
    exec ./build/pythagoras
    ;;
test)
    install_missing
    build default
    ctest --preset default -j"$(nproc)"
    # Clang must build the same code cleanly with warnings as errors.
    build clang
    build sanitize
    ctest --preset sanitize -j"$(nproc)"
    build fuzz
    bash tests/fuzz/run.sh build-fuzz
    bash packaging/ci-check.sh build
    build web
    npm ci --prefix tests/web --no-audit --no-fund
    ctest --preset web -j"$(nproc)"
    ;;
web)
    install_missing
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
*)
    echo "usage: $0 run|test|web" >&2
    exit 2
    ;;
esac
