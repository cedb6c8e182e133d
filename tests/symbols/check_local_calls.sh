#!/usr/bin/env bash
# check_local_calls.sh LIB
# The library's own calls bind inside it: LIB has no PLT call or jump to a function that
# it defines itself, and no PLT slot for one. Such a call would reach an application's
# function of the same name (an application's LOG(int, const char*, ...), for one).
set -euo pipefail
lib=$1
defined=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort -u)
# Instruction lines only ("  addr:\t..."), not the PLT's own labels.
plt_calls=$(objdump -d --no-show-raw-insn "$lib" | sed -nE 's/^ +[0-9a-f]+:.*<([^<>@]+)@plt>.*/\1/p')
plt_slots=$(readelf -rW "$lib" | awk '$3 ~ /JUMP_SLOT$/ {print $5}')
status=0
# Prints, with their counts, the names among $2 that LIB defines.
report() {
  local what=$1 names=$2 captured
  captured=$(printf '%s\n' "$names" | sort | uniq -c | awk 'NR == FNR {defined[$1]; next} $2 in defined' \
    <(printf '%s\n' "$defined") - | c++filt)
  if [ -n "$captured" ]; then
    echo "$what to functions that $lib defines:"; printf '%s\n' "$captured"; status=1
  fi
}
report "PLT calls and jumps" "$plt_calls"
report "PLT slots" "$plt_slots"
exit $status
