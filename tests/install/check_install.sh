#!/usr/bin/env bash
# check_install.sh BUILD_DIR CXX VERSION_TEXT
# Installs BUILD_DIR into a temporary prefix, then builds and runs a small application
# against that copy through find_package and through pkg-config, for both deliverables.
set -euo pipefail
build=$1 cxx=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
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
