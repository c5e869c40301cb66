#!/usr/bin/env bash
# The package check on a developer's machine leaves the machine's packages alone, also
# where the program is installed already:
#   packagecheck.sh BUILD_DIR
# runs packaging/ci-check.sh without CI=true, with stand-ins first on PATH for dpkg,
# dpkg-query, apt-get, apt and sudo that pass read-only calls on to the real tools, refuse
# every call that would change the machine's packages, and report pythagoras installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: packagecheck.sh BUILD_DIR}" && pwd)

# What ci-check.sh runs, ondesktop.py included, beyond a build machine's tools; CTest counts
# the exit status 77 as a skip.
missing=$(for tool in rsvg-convert convert file x86_64-w64-mingw32-windres desktop-file-validate appstreamcli \
                      dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian Xvfb openbox xdotool xprop xwininfo \
                      import weston python3; do
              command -v "$tool" >/dev/null || printf '%s, ' "$tool"
          done)
[ -z "$missing" ] || { echo "skipped: missing ${missing%, }"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/standin" <<'SH'
#!/usr/bin/env bash
name=$(basename "$0")
refuse() { printf '%s %s\n' "$name" "$*" >>"$STANDIN_REFUSED"; echo "standin: refused: $name $*" >&2; exit 100; }
case $name in
sudo) refuse "$@" ;;
dpkg-query)
    case " $* " in *" pythagoras "*) echo 'install ok installed'; exit 0 ;; esac ;;
dpkg)
    for word in "$@"; do
        case $word in
        -i | --install | -r | --remove | -P | --purge | --unpack | --configure | --triggers-only | \
        --set-selections | --clear-selections | -B | --auto-deconfigure) refuse "$@" ;;
        esac
    done ;;
apt-get | apt)
    simulated=
    action=
    for word in "$@"; do
        case $word in
        -s | --simulate | --dry-run | --just-print | --no-act | --recon) simulated=yes ;;
        -*) ;;
        *) [ -n "$action" ] || action=$word ;;
        esac
    done
    case $action in
    install | reinstall | remove | purge | upgrade | dist-upgrade | full-upgrade | autoremove | autopurge | \
    build-dep | satisfy | markauto | unmarkauto)
        [ -n "$simulated" ] || refuse "$@" ;;
    esac ;;
esac
exec "$(PATH=$STANDIN_PATH command -v "$name")" "$@"
SH
chmod +x "$work/bin/standin"
for tool in dpkg dpkg-query apt-get apt sudo; do
    ln -s standin "$work/bin/$tool"
done

: >"$work/refused"
status=0
env -u CI STANDIN_PATH="$PATH" STANDIN_REFUSED="$work/refused" PATH="$work/bin:$PATH" \
    bash "$here/../../packaging/ci-check.sh" "$build" >"$work/log" 2>&1 || status=$?
if [ -s "$work/refused" ]; then
    cat "$work/log"
    echo "FAIL: the package check would change the machine's packages:" >&2
    cat "$work/refused" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    cat "$work/log"
    echo "FAIL: the package check failed on a machine where pythagoras is installed" >&2
    exit 1
fi
echo "the package check passed and left the machine's packages alone"
