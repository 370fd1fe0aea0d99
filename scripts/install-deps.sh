#!/bin/sh
# Installs the Debian packages the build, the show and the tests need, and
# only those that are missing: with apt-get as root, otherwise through sudo.
set -eu

packages="g++ cmake make pkg-config libsdl2-dev libxmp-dev libopenmpt-dev libpng-dev \
console-data xvfb xauth ffmpeg googletest libgtest-dev libbenchmark-dev \
dpkg-dev desktop-file-utils appstream groff"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing" >&2
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "These Debian packages are missing and there is no sudo to install them:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -q
# shellcheck disable=SC2086
$run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
