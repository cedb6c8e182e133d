#!/usr/bin/env bash
# check_install.sh BUILD_DIR CXX VERSION_TEXT
# Installs BUILD_DIR into a temporary prefix, then builds and runs a small application
# against that copy through find_package and through pkg-config, for both deliverables,
# and starts the installed simulated front.
set -euo pipefail
build=$1 cxx=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
kill "$sim_pid" 2>/dev/null || true
wait "$sim_pid" || true
listening=$(head -n 1 "$work/sim.out")
case $listening in
  "listening on tcp://127.0.0.1:"[0-9]*) echo "installed korva-sim-front: $listening" ;;
  *) echo "installed korva-sim-front printed '$listening'"; exit 1 ;;
esac
