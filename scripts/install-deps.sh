#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the build, the show and the tests need, and
# only those that are missing: with apt-get as root, otherwise through sudo.
# With --play only what building and playing the show need (recording
# included). With --web also what the browser build and its tests need:
# emscripten, the three engines the page is tested in (Chromium, Firefox
# ESR, and WebKitGTK's WebDriver, which brings its MiniBrowser), python3
# (the page tests serve the site with its http.server), and the archive's
# source packages (libxmp is built from source for the web).
set -eu

play="g++ cmake make pkg-config libsdl2-dev libxmp-dev libpng-dev ffmpeg console-data"
tests="libopenmpt-dev xvfb xauth xdotool clang-format googletest libgtest-dev libbenchmark-dev \
dpkg-dev desktop-file-utils appstream groff lintian clang libfuzzer-14-dev stress-ng"
packages="$play $tests"
web=false
case "${1:-}" in
  --play) packages="$play" ;;
  --web)
    web=true
    packages="$packages emscripten chromium firefox-esr webkit2gtk-driver python3"
    ;;
esac

if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  run="none"
fi
as_root() {
  if [ "$run" = "none" ]; then
    echo "Cannot run as root (no sudo): $*" >&2
    exit 1
  fi
  $run "$@"
}

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

# apt-get source needs deb-src lines; the project adds its own file for the
# archive the machine already uses, with the same suites and key.
sources_file=/etc/apt/sources.list.d/vantrel-deb-src.sources
need_update=false
if $web && [ ! -e "$sources_file" ]; then
  stanza=$("$(dirname "$0")/deb-src-stanza.sh")
  echo "Adding $sources_file" >&2
  printf '%s\n' "$stanza" | as_root tee "$sources_file" >/dev/null
  need_update=true
fi

if [ -n "$missing" ]; then
  echo "Installing:$missing" >&2
  need_update=true
fi
export DEBIAN_FRONTEND=noninteractive
if $need_update; then as_root apt-get update -q; fi
# shellcheck disable=SC2086
[ -z "$missing" ] || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
