#!/bin/sh
# Builds the show for web browsers into build-web/: index.html, the program
# (vantrel.js, vantrel.wasm) and the ten data files. Serve that folder with
# any static file server, e.g. `python3 -m http.server -d build-web`.
# With --serve it then serves it on http://127.0.0.1:8000/ itself.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
out="$top/build-web"
"$top/scripts/install-deps.sh" --web

# The data set and the embedded font come from the native build.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$jobs" --target vantrel_data_set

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

if [ "${1:-}" = "--serve" ]; then
  echo "Serving the show on http://127.0.0.1:8000/ (Ctrl+C ends)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" 8000
fi
