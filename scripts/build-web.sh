#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the show for web browsers. What is to be published, and nothing
# else, goes into build-web/site/: the page, the program (vantrel.js,
# vantrel.wasm), the ten data files, the info file, the manual as text, the
# icons and the timeline. Publish that folder on any static host, e.g.
# `python3 -m http.server -d build-web/site`.
# With --serve [PORT] it then serves it on http://127.0.0.1:PORT/ (8000).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
out="$top/build-web"
"$top/scripts/install-deps.sh" --web

serve=false port=8000
if [ "${1:-}" = "--serve" ]; then
  serve=true
  port=${2:-8000}
  case $port in
    ''|*[!0-9]*) echo "build-web.sh: --serve wants a port number, not '$port'" >&2; exit 2 ;;
  esac
fi

# The data set, the embedded font, the icons, the manual and the timeline
# (the native program's own report of where each phase begins) come from
# the native build.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$jobs" --target vantrel_data_set vantrel vantrel-data-builder vantrel_man_page_file

# libxmp from Debian's source package, the version the native build links.
xmp_version=$(dpkg-query -W -f='${source:Version}' libxmp4)
xmp_dir="$out/libxmp-$xmp_version"
if [ ! -e "$xmp_dir/src/Makefile" ]; then
  rm -rf "$out/libxmp-source"
  mkdir -p "$out/libxmp-source"
  (cd "$out/libxmp-source" && apt-get source -q --download-only "libxmp=$xmp_version" >/dev/null 2>&1 &&
    dpkg-source -q -x libxmp_*.dsc unpacked >/dev/null)
  mv "$out/libxmp-source/unpacked" "$xmp_dir"
  rm -rf "$out/libxmp-source"
fi

# Debian's node is not the one on PATH here; emcc needs Debian's modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_XMP_SOURCE_DIR="$xmp_dir" -DVANTREL_NATIVE_BUILD="$top/build" >/dev/null
cmake --build "$out" -j"$jobs"

if $serve; then
  echo "Serving the show on http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out/site" "$port"
fi
