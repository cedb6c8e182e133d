#!/usr/bin/env bash
# check_install.sh BUILD_DIR CXX VERSION_TEXT
# Runs the README's install lines (a release build of the source tree, installed stripped,
# which must print no compiler warning) with a temporary build folder and prefix, checks
# what they installed, then builds and runs a small application against that copy through
# find_package and through pkg-config, for both deliverables, then builds the installed
# examples against it, with no compiler warning, and runs them against the installed
# simulated front. Last, it runs the README's lines that keep the debug
# information apart on BUILD_DIR, when that is a RelWithDebInfo build.
# KORVA_JOBS (default 2; scripts/test.sh sets it) compile jobs build the release.
set -euo pipefail
build=$1 cxx=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
sim_pid=
stop_sim() { [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid"; } || true; }
trap 'stop_sim; rm -rf "$work"' EXIT
prefix=$work/prefix
doc_dir=$prefix/share/doc/KORVATraderApi

# The ```sh block of README.md between "<!-- NAME: begin -->" and "<!-- NAME: end -->", its
# prefix, build folder and job count replaced by PREFIX, BUILD and the test's own.
readme_lines() {
  local name=$1 to_prefix=$2 to_build=$3 lines
  lines=$(awk -v begin="<!-- $name: begin -->" -v end="<!-- $name: end -->" '
    $0 == end { exit }
    inside && $0 != "```sh" && $0 != "```" { print }
    $0 == begin { inside = 1 }' "$source_dir/README.md")
  case $lines in
    *"/opt/korva"*"build-release"* | *"build-release"*"/opt/korva"*) ;;
    *) echo "README.md has no lines with /opt/korva and build-release between its $name markers" >&2; return 1 ;;
  esac
  sed -e "s|-j[0-9][0-9]*|-j${KORVA_JOBS:-2}|g" -e "s|/opt/korva|$to_prefix|g" -e "s|build-release|$to_build|g" \
    <<<"$lines"
}

run_lines() {  # run_lines LOG: the lines on standard input, in the source tree
  if ! (cd "$source_dir" && bash -euo pipefail) >"$1" 2>&1; then
    cat "$1"; echo "the README's lines above failed"; return 1
  fi
}

# no_warnings LOG WHAT: fails, showing them, when LOG holds compiler warnings; a release
# that warns may be one that the optimiser has miscompiled.
no_warnings() {
  local found
  found=$(grep -F 'warning:' "$1") || return 0
  echo "$found"; echo "$2 printed the compiler warnings above"; return 1
}

# ELF files with a symbol table or debug information left, or missing.
unstripped() {
  local file
  for file in "$@"; do
    if [ ! -f "$file" ] || readelf -S --wide "$file" | grep -qE ' \.(symtab|debug_[a-z_]*) '; then echo "$file"; fi
  done
}

readme_lines install "$prefix" "$work/build-release" | CXX=$cxx run_lines "$work/install.log"
no_warnings "$work/install.log" "the README's install lines"
libraries=("$prefix"/lib*/libKORVATraderApi_EN.so.*.*.*.* "$prefix"/lib*/libKORVATraderApi.so.*.*.*.*)
left=$(unstripped "${libraries[@]}" "$prefix/bin/korva-sim-front")
[ -z "$left" ] || { echo "not installed, or not stripped: $left"; exit 1; }
echo "installed stripped: ${libraries[*]##*/} korva-sim-front"

# The user's documents, as in the sources, and every installed document that a header names.
for doc in README.md CHANGELOG.md docs/USER_GUIDE.md docs/ERROR_CODES.md; do
  cmp -s "$source_dir/$doc" "$doc_dir/$doc" || { echo "$doc is not installed in $doc_dir"; exit 1; }
done
named=$(grep -ohE 'share/doc/KORVATraderApi/[A-Za-z_./]+\.md' "$prefix"/include/KORVATraderApi/*.h | sort -u)
[ -n "$named" ] || { echo "no installed header names an installed document"; exit 1; }
for doc in $named; do
  [ -f "$prefix/$doc" ] || { echo "a header names $doc, which is not installed"; exit 1; }
done
# The examples as they are in the sources. Every relative link of an installed document
# leads to something installed: what is in the sources only (the benchmarks, for one) is
# named, not linked.
diff -r "$source_dir/examples" "$doc_dir/examples" || { echo "examples/ is not installed as it is"; exit 1; }
for doc in $(cd "$doc_dir" && find . -name '*.md'); do
  while read -r target; do
    case $target in *://*) continue ;; esac
    [ -e "$(dirname "$doc_dir/$doc")/$target" ] || { echo "${doc#./} links to $target, which is not installed"; exit 1; }
  done < <(grep -oE '\]\([^)#]+' "$doc_dir/$doc" | cut -c3-)
done

cmake -S "$here/app" -B "$work/cmake-app" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-app" >/dev/null
for deliverable in KORVATraderApi_EN KORVATraderApi; do
  echo "find_package, $deliverable: $("$work/cmake-app/app_$deliverable" "$version")"
done

# Only the library's own .pc files are visible, as on a machine without APR's or
# libcrypto's development files: the application needs neither.
pc_dir=$(dirname "$(find "$prefix" -name KORVATraderApi_EN.pc)")
own_pc() { PKG_CONFIG_LIBDIR=$pc_dir PKG_CONFIG_PATH='' pkg-config "$@"; }
for deliverable in KORVATraderApi_EN KORVATraderApi; do
  cflags=$(own_pc --cflags "$deliverable")
  for word in $cflags; do
    case $word in -I*) ;; *) echo "pkg-config --cflags $deliverable adds '$word'"; exit 1 ;; esac
  done
  own_pc --static --libs "$deliverable" >/dev/null
  flags="$cflags $(own_pc --libs "$deliverable")"
  lib_dir=$(own_pc --variable=libdir "$deliverable")
  # shellcheck disable=SC2086  # the flags are words for the compiler
  "$cxx" -std=c++11 -Wall -Wextra -Werror "$here/app/app.cpp" -o "$work/pc_$deliverable" $flags \
    -Wl,-rpath,"$lib_dir"
  echo "pkg-config, $deliverable: $("$work/pc_$deliverable" "$version")"
done

# The simulated front runs from the installed copy: it carries what it needs (the test
# key that opens the login's terminal record) and reads nothing from the source tree.
sim=$prefix/bin/korva-sim-front
[ -x "$sim" ] || { echo "korva-sim-front is not installed in bin/"; exit 1; }
if readelf -p .rodata "$sim" | grep -qF "$source_dir"; then
  echo "korva-sim-front refers to the source tree $source_dir"; exit 1
fi
"$sim" --port 0 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 300); do  # up to 30 s for a loaded machine
  grep -q '^listening' "$work/sim.out" && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
listening=$(head -n 1 "$work/sim.out")
case $listening in
  "listening on tcp://127.0.0.1:"[0-9]*) echo "installed korva-sim-front: $listening" ;;
  *) echo "installed korva-sim-front printed '$listening'"; exit 1 ;;
esac

# The installed examples are a project of their own that sees the installed package alone;
# the demo among them finds the installed simulated front. Each of the other three runs
# against that front (the conditional-order one through the installed KORVATraderApiEx.h)
# and ends with status 0 once every answer it waits for has come.
front=${listening#listening on }
if ! { cmake -S "$doc_dir/examples" -B "$work/examples" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build "$work/examples"; } >"$work/examples.log" 2>&1; then
  cat "$work/examples.log"; echo "the installed examples do not build"; exit 1
fi
no_warnings "$work/examples.log" "building the installed examples"
[ -x "$work/examples/korva_demo" ] || { echo "the installed examples' korva_demo is not built"; exit 1; }
for example in login_and_order queries conditional_order; do
  if ! timeout 300 "$work/examples/$example" "$front" >"$work/$example.out" 2>&1; then
    echo "example $example failed:"; cat "$work/$example.out"; exit 1
  fi
  echo "example $example: $(tail -n 1 "$work/$example.out")"
done

# The debug information kept apart: each stripped library names its file in lib/.debug/,
# which holds the debug information of that very build (the same build id).
if grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$build/CMakeCache.txt"; then
  debug_prefix=$work/debug-prefix
  cmake --install "$build" --prefix "$debug_prefix" --strip >/dev/null
  readme_lines "debug information" "$debug_prefix" "$build" | run_lines "$work/debug.log"
  build_id() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }
  for lib in "$debug_prefix"/lib*/libKORVATraderApi_EN.so.*.*.*.* "$debug_prefix"/lib*/libKORVATraderApi.so.*.*.*.*; do
    debug_file=$(dirname "$lib")/.debug/$(readelf -p .gnu_debuglink "$lib" | sed -n 's/^ *\[ *0\] *//p')
    [ -f "$debug_file" ] || { echo "${lib##*/} names no debug file in .debug/"; exit 1; }
    readelf -S --wide "$debug_file" | grep -q ' \.debug_info ' || { echo "$debug_file holds no debug information"; exit 1; }
    [ -n "$(build_id "$lib")" ] && [ "$(build_id "$lib")" = "$(build_id "$debug_file")" ] ||
      { echo "$debug_file is not the debug information of ${lib##*/}"; exit 1; }
    [ -z "$(unstripped "$lib")" ] || { echo "${lib##*/} is not stripped"; exit 1; }
  done
  echo "debug information apart: lib/.debug/ of a RelWithDebInfo install"
else
  echo "debug information apart: not tried, $build is no RelWithDebInfo build"
fi
