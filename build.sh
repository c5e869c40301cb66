#!/usr/bin/env bash
# Sets up a Debian 12 machine for the program and builds it.
#   build.sh run    install what is missing, build, start the program
#   build.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev libgl-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-noto-cjk
    xvfb xauth xdotool x11-utils imagemagick openbox
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file python3 librsvg2-bin
)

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
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
