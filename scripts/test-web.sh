#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the web version (scripts/build-web.sh) and tests it in Debian's
# Chromium, headless: the page's frames against the golden list, the live
# page's menu, key and first scene against the native program's dumps;
# then in each of the three engines, Chromium, Firefox ESR and WebKitGTK
# (under an Xvfb of its own), what every engine must do, and the page's
# layout at phone (upright and on its side) and desktop sizes; the web build's
# install, which is the site folder under share/vantrel/web/; and the
# native program's recordings, which a <video> element must show 4:3; and
# the page's study view against the native program's panels.
# The engines' screenshots go to build-web/shots/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build-web.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$top/build-web" --prefix "$prefix" >/dev/null
if ! diff -r "$top/build-web/site" "$prefix/share/vantrel/web" >/dev/null; then
  echo "FAIL: cmake --install of the web build does not put the site folder under share/vantrel/web" >&2
  exit 1
fi
echo "ok - the web build installs the site folder under share/vantrel/web ($(ls "$prefix/share/vantrel/web" | wc -l) files)"
# The native panels the page's study view is held against come from a
# tool of the tests' build.
cmake -S "$top" -B "$top/build" -DVANTREL_TESTS=ON >/dev/null
cmake --build "$top/build" -j"${JOBS:-$(nproc)}" --target vantrel study_panels_dump
cd "$top/tests/web"
# puppeteer-core downloads no browser; this says so twice.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
golden="$top/tests/golden/show-frames.txt.gz"
status=0
node page_test.mjs "$top/build-web/site" "$top/build/vantrel" "$golden" || status=1
node engines_test.mjs "$top/build-web/site" "$top/build/vantrel" "$golden" "$top/build-web/shots" || status=1
node page_layout_test.mjs "$top/build-web/site" || status=1
node video_shape_test.mjs "$top/build/vantrel" || status=1
node page_study_test.mjs "$top/build-web/site" "$top/build/vantrel" "$top/build-web/shots" || status=1
exit $status
