#!/usr/bin/env bash
# check_format.sh SOURCE_DIR: fails when a C++ file of the tree is not as .clang-format
# formats it. Skipped (77) without git or without the clang-format that formatted the tree:
# another major version lays some lines out differently.
set -euo pipefail
cd "$1"
expected_major=14
command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout"; exit 77; }
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }
major=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
[ "$major" = "$expected_major" ] || { echo "clang-format $major, the tree follows $expected_major"; exit 77; }
# The layer check's fixtures hold include spellings on purpose, the table check's packed
# and misnumbered tables.
git ls-files -z '*.cpp' '*.h' ':!tests/layers/fixture/*' ':!tests/format/fixture/*' | xargs -0 clang-format --dry-run -Werror
