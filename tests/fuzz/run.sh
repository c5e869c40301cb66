#!/usr/bin/env bash
# Runs both fuzz targets side by side for a bounded time, each from a copy of its seed corpus,
# and prints what each did: executions per second and the coverage reached. Fails on a crash.
#   run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# fuzz NAME OPTION...: fuzz_NAME from corpus/NAME, its log and failing inputs kept under $work/NAME.
fuzz() {
    local name=$1
    shift
    mkdir -p "$work/$name/artifacts"
    cp -r "$here/corpus/$name" "$work/$name/corpus"
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -artifact_prefix="$work/$name/artifacts/" \
        -print_final_stats=1 "$@" "$work/$name/corpus" >"$work/$name/log" 2>&1
}

declare -A pids
# Streams of hundreds of events from the start: the states worth exploring lie deep in a
# stream, and an input costs about a millisecond even so.
fuzz core -max_len=1024 -len_control=0 -timeout=10 &
pids[core]=$!
# A window per input, 64 events at most. A leak scan after every input would take most of the
# time, so leaks are left to the sanitizer build of the test suite and to the scan at exit.
fuzz eventstream -max_len=512 -timeout=30 -detect_leaks=0 &
pids[eventstream]=$!

failed=0
for name in core eventstream; do
    status=0
    wait "${pids[$name]}" || status=$?
    echo "fuzz_$name:"
    grep -E '^#[0-9]+.*cov:' "$work/$name/log" | tail -1 || true
    grep '^stat::' "$work/$name/log" || true
    if [ "$status" -ne 0 ] || compgen -G "$work/$name/artifacts/*" >/dev/null; then
        failed=1
        tail -60 "$work/$name/log" >&2
        for artifact in "$work/$name/artifacts"/*; do
            [ -e "$artifact" ] || continue
            kept="$build/fuzz_$name-$(basename "$artifact")"
            cp "$artifact" "$kept"
            echo "failing input kept as $kept" >&2
        done
    fi
done
exit "$failed"
