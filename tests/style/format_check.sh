#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Every C++ source of the tree as its .clang-format writes it.
#   format_check.sh SOURCE_DIR
# Without clang-format nothing is checked: it exits 77, which ctest reports
# as skipped rather than passed.
set -eu
cd "$1"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed: the format is not checked"
  exit 77
fi
bad=$(git ls-files '*.cpp' '*.h' '*.inl' | while read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
done)
[ -z "$bad" ] || { echo "not as .clang-format writes it (run clang-format -i):" $bad >&2; exit 1; }
