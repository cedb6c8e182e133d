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

pc_dir=$(dirname "$(find "$prefix" -name KORVATraderApi_EN.pc)")
for deliverable in KORVATraderApi_EN KORVATraderApi; do
  flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs "$deliverable")
  lib_dir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir "$deliverable")
  # shellcheck disable=SC2086  # the flags are words for the compiler
  "$cxx" -std=c++11 -Wall -Wextra -Werror "$here/app/app.cpp" -o "$work/pc_$deliverable" $flags \
    -Wl,-rpath,"$lib_dir"
  echo "pkg-config, $deliverable: $("$work/pc_$deliverable" "$version")"
done
