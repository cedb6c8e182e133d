#!/usr/bin/env bash
# check_tables.sh DIR: fails when a table that reads against a wire format, under DIR, is
# not laid out one row per line with each row's position: an answer's field list
# (WireField<...> kName[] = {...}), a request line's rows (MakeWireLine<...>(...)) or a
# record layout (LoggedMember<...> kMembers[] = {...}). Each row ends in a comment that
# starts with its position, "// 7", or the range of the fields it takes, "// 25-33"
# (skippedFields<R, 9>, EmptyFields<3>); a row that reads no field of its own (lineStep)
# says "// no field". Positions run 1, 2, 3... from the table's first row.
set -euo pipefail
dir=$1
opening='(WireField|LoggedMember)<[^>]*> +k[A-Za-z0-9_]+\[\] = \{|MakeWireLine<[^>]*>\('
mapfile -t files < <(grep -rlE --include='*.cpp' --include='*.h' "$opening" "$dir" | sort)

# Read twice per file: the first pass collects the file's integer constants, which a
# row may give as its field count; the second checks the tables.
read -r -d '' program <<'AWK' || true
BEGIN { state = "out" }
function fail(message) {
  print FILENAME ":" FNR ": " message
  failures++
}
function trim(text) {
  sub(/^[ \t]+/, "", text)
  sub(/[ \t]+$/, "", text)
  return text
}
# Commas outside brackets, and the bracket balance of the text.
function scan(text,    i, c) {
  commas = 0
  depth = 0
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (c == "(" || c == "<" || c == "{" || c == "[") depth++
    else if (c == ")" || c == ">" || c == "}" || c == "]") depth--
    else if (c == "," && depth == 0) commas++
  }
}
# How many fields a row takes.
function span(row,    count) {
  if (row ~ /^lineStep</) return 0
  count = ""
  if (match(row, /skippedFields<[^,]*, *[A-Za-z0-9_]+>/)) {
    count = substr(row, RSTART, RLENGTH)
    sub(/^[^,]*, */, "", count)
    sub(/>$/, "", count)
  } else if (match(row, /EmptyFields<[A-Za-z0-9_]+>/)) {
    count = substr(row, RSTART + 12, RLENGTH - 13)
  }
  if (count == "") return 1
  if (count ~ /^[0-9]+$/) return count + 0
  if (count in constants) return constants[count]
  fail("the field count " count " is not an integer constant of this file")
  return 1
}
function open_table(rest, closing) {
  tables++
  due = 1
  state = "rows"
  kind = closing
  opened = FILENAME ":" FNR
  if (index(rest, "//")) rest = substr(rest, 1, index(rest, "//") - 1)
  rest = trim(rest)
  if (rest == "") return
  if (kind == "call" && rest == ");") { state = "out"; return }
  fail("rows on the table's opening line")
  state = (kind == "brace" && rest ~ /\};/) || (kind == "call" && rest ~ /\);/) ? "out" : "skip"
}
function check_row(line,    at, code, comment, ends, first, last, n) {
  at = index(line, "//")
  code = trim(at ? substr(line, 1, at - 1) : line)
  comment = at ? trim(substr(line, at + 2)) : ""
  if (code == "") return
  ends = 0
  if (kind == "brace" && code ~ /\};$/) { ends = 1; sub(/\};$/, "", code) }
  if (kind == "call" && code ~ /;$/) {
    sub(/;$/, "", code)
    scan(code)
    if (depth < 0) { ends = 1; sub(/\)$/, "", code) }
  }
  sub(/,$/, "", code)
  code = trim(code)
  if (ends) state = "out"
  if (code == "") return
  scan(code)
  if (commas > 0) { fail("two rows on one line"); due = -1; return }
  n = span(code)
  if (n == 0) {
    if (comment !~ /^no field/) fail("a row that reads no field says \"// no field\"")
    return
  }
  if (!match(comment, /^[0-9]+(-[0-9]+)?([^-0-9]|$)/)) { fail("a row without its position"); due = -1; return }
  first = comment + 0
  last = first
  if (match(comment, /^[0-9]+-[0-9]+/)) last = substr(comment, index(comment, "-") + 1) + 0
  if (due > 0 && first != due) fail("position " first " where " due " was due")
  else if (last - first + 1 != n) fail("position " comment " for a row of " n " field(s)")
  due = first + n
}
function check_closed() {
  if (state != "out") { print opened ": the table does not end"; failures++ }
  state = "out"
}
FNR == 1 {
  check_closed()
  pass = (FILENAME == previous) ? 2 : 1
  previous = FILENAME
  if (pass == 1) delete constants
}
pass == 1 {
  if (match($0, /constexpr int [A-Za-z0-9_]+ = [0-9]+;/)) {
    split(substr($0, RSTART, RLENGTH), word, /[ =;]+/)
    constants[word[3]] = word[4] + 0
  }
  next
}
state == "skip" {
  if ((kind == "brace" && $0 ~ /\};/) || (kind == "call" && $0 ~ /\);/)) state = "out"
  next
}
state == "rows" && kind == "brace" && $0 ~ /^[ \t]*\};/ { state = "out"; next }
state == "rows" { check_row($0); next }
# An opening in code, not in a comment.
$0 ~ /^[ \t]*\/\// { next }
match($0, /(WireField|LoggedMember)<[^>]*> +k[A-Za-z0-9_]+\[\] = \{/) {
  open_table(substr($0, RSTART + RLENGTH), "brace")
  next
}
match($0, /MakeWireLine<[^>]*>\(/) { open_table(substr($0, RSTART + RLENGTH), "call"); next }
END {
  check_closed()
  if (failures > 0) exit 1
  print "table check: " tables " tables, one row per line, each with its position"
}
AWK

[ ${#files[@]} -gt 0 ] || { echo "table check: no table under $dir"; exit 1; }
args=()
for f in "${files[@]}"; do args+=("$f" "$f"); done
awk "$program" "${args[@]}"
