#!/usr/bin/env bash
# check_install.sh BUILD_DIR CXX VERSION_TEXT
# Installs BUILD_DIR into a temporary prefix, then builds and runs a small application
# against that copy through find_package and through pkg-config, for both deliverables,
# then builds the examples against it and runs them against the installed simulated front.
set -euo pipefail
build=$1 cxx=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
sim_pid=
stop_sim() { [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid"; } || true; }
trap 'stop_sim; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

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

# The examples are a project of their own that sees the installed package alone; each runs
# against the installed simulated front (the conditional-order one through the installed
# KORVATraderApiEx.h) and ends with status 0 once every answer it waits for has come.
front=${listening#listening on }
cmake -S "$source_dir/examples" -B "$work/examples" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$work/examples" >/dev/null
for example in login_and_order queries conditional_order; do
  if ! timeout 300 "$work/examples/$example" "$front" >"$work/$example.out" 2>&1; then
    echo "example $example failed:"; cat "$work/$example.out"; exit 1
  fi
  echo "example $example: $(tail -n 1 "$work/$example.out")"
done
