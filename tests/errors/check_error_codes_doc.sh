#!/usr/bin/env bash
# check_error_codes_doc.sh GENERATOR DOC
# DOC must be exactly what GENERATOR writes from the error table.
set -euo pipefail
generator=$1 doc=$2
generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
"$generator" >"$generated"
if ! diff -u "$doc" "$generated"; then
  echo "$doc differs from the error table; regenerate it: $generator > $doc"
  exit 1
fi
