#!/usr/bin/env bash
# check_generated.sh GENERATOR FORM FILE
# FILE must be exactly what GENERATOR writes from the error table in FORM (doc or header).
set -euo pipefail
generator=$1 form=$2 file=$3
generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
"$generator" "$form" >"$generated"
if ! diff -u "$file" "$generated"; then
  echo "$file differs from the error table; regenerate it: $generator $form > $file"
  exit 1
fi
