#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# cmake --install into a fresh prefix (with a space in its name), then the
# installed program plays the show from another folder; a copy of the
# program away from its data finds it through $XDG_DATA_DIRS, and without
# it names every folder it searched.
#   install_tree_test.sh BUILD_DIR SCRATCH_DIR APP_ID
set -eu
. "$(dirname "$0")/installed_tree.sh"
build=$1 scratch=$2 id=$3
fresh_folder "$scratch"
prefix="$scratch/the prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix" "$id"
check_validators "$prefix" "$id"
reference=$("$build/vantrel" --headless)
check_plays "$prefix/games/vantrel" "$scratch" "$reference"

mkdir -p "$scratch/lone"
cp "$prefix/games/vantrel" "$scratch/lone/vantrel"
out=$(cd "$scratch" && XDG_DATA_DIRS="/nonexistent:$prefix/share" "$scratch/lone/vantrel" --headless) ||
  fail "the copy did not find the data through XDG_DATA_DIRS"
[ "$out" = "$reference" ] || fail "the copy printed something else: $out"

status=0
err=$(cd "$scratch" && XDG_DATA_DIRS=/nonexistent "$scratch/lone/vantrel" --headless 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || fail "without data the status is $status, not 1"
expected="vantrel: Vantrel.004: File not found (searched $scratch/lone, $scratch/share/vantrel, /nonexistent/vantrel)"
[ "$err" = "$expected" ] || fail "without data: $err"
echo "installed tree: $(du -sk "$prefix" | cut -f1) KiB"
