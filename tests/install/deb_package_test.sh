#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# cpack -G DEB from the build, its control fields, and the package
# unpacked into a fresh root (dpkg -x) playing the show from another folder.
#   deb_package_test.sh BUILD_DIR SCRATCH_DIR APP_ID
set -eu
. "$(dirname "$0")/installed_tree.sh"
build=$1 scratch=$2 id=$3
fresh_folder "$scratch"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null
set -- "$scratch"/package/vantrel_*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "no package was made"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libxmp4 libpng16-16; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$library " || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = ffmpeg ] || fail "Recommends is not ffmpeg"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
[ "$(dpkg-deb -f "$deb" Package)" = vantrel ] || fail "Package is not vantrel"
[ "vantrel $(dpkg-deb -f "$deb" Version)" = "$("$build/vantrel" --version)" ] ||
  fail "the package's version $(dpkg-deb -f "$deb" Version) is not the program's"

# lintian at its default level has nothing to say; as root it first warns
# that it runs as root, which is not about the package.
if command -v lintian >/dev/null; then
  out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges is not recommended!$' || true)
  [ -z "$out" ] || fail "lintian: $out"
else
  echo "lintian is not installed: package not checked"
fi

dpkg -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr" "$id"
check_validators "$scratch/root/usr" "$id"
check_plays "$scratch/root/usr/games/vantrel" "$scratch" "$("$build/vantrel" --headless)"
echo "package: $(basename "$deb"), $(wc -c <"$deb") bytes"
