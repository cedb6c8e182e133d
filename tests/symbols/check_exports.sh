#!/usr/bin/env bash
# check_exports.sh LIB ALLOWED REQUIRED
# Every defined dynamic symbol of LIB (demangled) must match a regular expression of
# ALLOWED, and every line of REQUIRED must be exported exactly.
set -euo pipefail
lib=$1 allowed=$2 required=$3
exports=$(nm -D --defined-only -C "$lib" | cut -d' ' -f3- | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u)
patterns=$(grep -v -E '^\s*(#|$)' "$allowed")
status=0
unexpected=$(printf '%s\n' "$exports" | grep -v -E -f <(printf '%s\n' "$patterns") || true)
if [ -n "$unexpected" ]; then
  echo "exported but not part of the interface:"; printf '  %s\n' "$unexpected"; status=1
fi
while IFS= read -r want; do
  case "$want" in ''|'#'*) continue ;; esac
  # A here-string, not a pipe: grep -q stops early, and pipefail would count the writer's SIGPIPE.
  if ! grep -qxF -- "$want" <<< "$exports"; then
    echo "missing export: $want"; status=1
  fi
done < "$required"
exit $status
