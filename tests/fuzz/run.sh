#!/usr/bin/env bash
# Runs the fuzz target for a bounded time from a copy of the seed corpus; fails on a crash.
#   run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus" "$work/corpus"
mkdir "$work/artifacts"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
# A leak scan after every input would take most of the time, so leaks are left to the
# sanitizer build of the test suite and to the scan at exit.
"$build/tests/fuzz/fuzz_eventstream" -max_total_time="$seconds" -max_len=512 -timeout=30 -detect_leaks=0 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" 2>"$work/log" || status=$?
grep '^stat::' "$work/log" || true
if [ "$status" -ne 0 ] || compgen -G "$work/artifacts/*" >/dev/null; then
    tail -60 "$work/log" >&2
    for artifact in "$work/artifacts"/*; do
        [ -e "$artifact" ] && cp "$artifact" "$build/" && echo "failing input kept as $build/$(basename "$artifact")" >&2
    done
    exit 1
fi
