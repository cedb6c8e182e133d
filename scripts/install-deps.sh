#!/usr/bin/env bash
# install-deps.sh [library|tests]: installs the Debian packages that are missing, for
# building the library and the demo ("library", the default) or for the whole test suite,
# the benchmarks and the sanitizer and fuzz builds as well ("tests").
set -euo pipefail
profile=${1:-library}
library_packages=(g++ make cmake pkg-config libapr1-dev libssl-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev dmidecode smartmontools iproute2 util-linux locales
               clang clang-format libclang-rt-14-dev git)
case "$profile" in
  library) packages=("${library_packages[@]}") ;;
  tests) packages=("${library_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [library|tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root, or install them first)" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
# A comma-decimal locale, so the tests can prove that number parsing ignores the locale.
if [ "$profile" = tests ] && [ "$(id -u)" -eq 0 ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
