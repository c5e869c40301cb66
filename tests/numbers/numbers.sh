#!/bin/bash
# Runs the numbers harness and checks that it ran through; compares two builds' outputs.
#
#   numbers.sh record OUTPUT COMMAND...             one run, written to OUTPUT
#   numbers.sh compare DIRECTORY NATIVE RUNNER PROGRAM
#                         the native harness and another build's under its runner (the .js one
#                         under node, the .exe under Wine), written to DIRECTORY/numbers_{native,other}.txt
set -euo pipefail

# Far fewer lines than the scenes write means that some of them never ran.
minimumLines=20000

record() {
    local output=$1
    shift
    local status=0
    "$@" >"$output" || status=$?
    # Line endings aside: a Windows program writes CR LF.
    sed -i 's/\r$//' "$output"
    if ((status != 0)); then
        echo "numbers harness: '$*' exited with status $status" >&2
        tail -n 5 "$output" >&2
        return 1
    fi
    # The last line states how many lines came before it: a run whose output was cut short
    # (an exit before the output was flushed) does not pass for a complete one.
    local last lines
    last=$(tail -n 1 "$output")
    lines=$(wc -l <"$output")
    if ! [[ $last =~ ^end\ [0-9]+\ scenes\ [0-9]+\ steps\ [0-9]+\ errors\ ([0-9]+)\ lines$ ]]; then
        echo "numbers harness: '$*' did not end with its summary line; its last line: $last" >&2
        return 1
    fi
    if ((BASH_REMATCH[1] != lines - 1)); then
        echo "numbers harness: '$*' states ${BASH_REMATCH[1]} lines before its summary, wrote $((lines - 1))" >&2
        return 1
    fi
    if ((lines < minimumLines)); then
        echo "numbers harness: '$*' wrote only $lines lines, fewer than $minimumLines" >&2
        return 1
    fi
    echo "$output: $last"
}

compare() {
    local directory=$1 native=$2
    shift 2
    if [[ ! -x $native ]]; then
        echo "numbers harness: no native harness at $native;" \
            "build it first: cmake --build --preset default --target numbers_harness" >&2
        return 1
    fi
    record "$directory/numbers_native.txt" "$native"
    record "$directory/numbers_other.txt" "$@"
    if ! cmp -s "$directory/numbers_native.txt" "$directory/numbers_other.txt"; then
        echo "numbers harness: the native build and '$*' differ; the first differences (< native, > other):" >&2
        diff "$directory/numbers_native.txt" "$directory/numbers_other.txt" | head -n 40 >&2 || true
        echo "differing lines: $(diff "$directory/numbers_native.txt" "$directory/numbers_other.txt" | grep -c '^<' || true)" >&2
        return 1
    fi
    echo "the native build and '$*' agree on every line"
}

case ${1-} in
record)
    shift
    record "$@"
    ;;
compare)
    shift
    compare "$@"
    ;;
*)
    echo "usage: $0 record OUTPUT COMMAND... | compare DIRECTORY NATIVE RUNNER PROGRAM" >&2
    exit 2
    ;;
esac
