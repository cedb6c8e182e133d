#!/usr/bin/env bash
# reached_ids.sh FUZZER [libFuzzer arguments...]: runs the dispatch fuzzer with the given
# arguments and prints the command ids whose handlers the run entered, read from the
# fuzzer's own coverage at exit, then how many of the dispatch table's ids that is.
#   10 minutes from the starting inputs (folders as in the ctest run):
#     reached_ids.sh build-fuzz/tests/fuzz/dispatch_fuzzer -max_total_time=600 \
#       -dict=tests/fuzz/dispatch.dict FOUND build-fuzz/tests/fuzz/seeds tests/fuzz/corpus
#   What saved inputs reach, without mutating them: -runs=0 and the folders.
set -euo pipefail
src=$(cd "$(dirname "$0")/../../src" && pwd)
fuzzer=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "constant id" (a constant named after another one takes its id) and "constant handler"
# per row of the dispatch table, joined to "handler id".
ids=$src/port/command_ids.h
sed -n 's/^constexpr int \(k[A-Za-z]*\) = \([0-9]*\);.*/\1 \2/p' "$ids" | sort >"$work/numbers"
sed -n 's/^constexpr int \(k[A-Za-z]*\) = \(k[A-Za-z]*\);.*/\2 \1/p' "$ids" | sort >"$work/aliases"
{ cat "$work/numbers"; join "$work/aliases" "$work/numbers" | awk '{ print $2, $3 }'; } | sort >"$work/ids"
sed -n 's/.*{command::\(k[A-Za-z]*\), &CRecvTask::\([A-Za-z]*\)}.*/\1 \2/p' "$src/session/dispatch_table.cpp" |
  sort >"$work/rows"
join "$work/rows" "$work/ids" | awk '{ print $2, $3 }' | sort >"$work/table"

if ! "$fuzzer" -print_coverage=1 "$@" >"$work/log" 2>&1; then
  tail -n 40 "$work/log" >&2
  exit 1
fi
grep '^COVERED_FUNC: ' "$work/log" | sed -n 's/.* CRecvTask::\([A-Za-z]*\)(.*/\1/p' | sort -u >"$work/entered"
join "$work/table" "$work/entered" | awk '{ print $2, $1 }' | sort -n >"$work/reached"
cat "$work/reached"
grep '^#[0-9]*[[:space:]]*DONE' "$work/log" || true
echo "reached $(wc -l <"$work/reached") of $(wc -l <"$work/table") command ids"
