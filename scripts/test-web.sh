#!/bin/sh
# Builds the web version (scripts/build-web.sh) and tests it in Debian's
# Chromium, headless: the page's frames against the golden list, the live
# page's menu, key and first scene against the native program's dumps.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build-web.sh"
cmake --build "$top/build" -j"${JOBS:-$(nproc)}" --target vantrel
cd "$top/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node page_test.mjs "$top/build-web/site" "$top/build/vantrel" "$top/tests/golden/show-frames.txt.gz"
