# SPDX-License-Identifier: GPL-2.0-or-later
# Checks shared by the install tests, sourced by them: what an installed
# tree holds, that its desktop files and manual page pass their validators
# (where those are installed), and that its program plays the show to the
# end from another folder, finding its data without being told where.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
}

# check_tree PREFIX ID: the files of an install under PREFIX, with the
# desktop files and icons named ID.
check_tree() {
  prefix=$1 id=$2
  for file in games/vantrel share/man/man6/vantrel.6.gz share/applications/$id.desktop \
      share/metainfo/$id.metainfo.xml share/doc/vantrel/copyright share/doc/vantrel/changelog.gz \
      share/icons/hicolor/scalable/apps/$id.svg; do
    [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
  done
  [ -x "$prefix/games/vantrel" ] || fail "$prefix/games/vantrel is not executable"
  for n in 0 1 2 3 4 5 6 7 8 9; do
    [ -s "$prefix/share/vantrel/Vantrel.00$n" ] || fail "data file Vantrel.00$n is missing"
  done
  [ -s "$prefix/share/vantrel/Vantrel.nfo" ] || fail "the info file Vantrel.nfo is missing"
  for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ -s "$icon" ] || fail "$icon is missing"
    # The PNG header's width and height: big-endian words at bytes 17 to 24.
    dims=$(od -An -tu1 -j16 -N8 "$icon" |
      awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
    [ "$dims" = "${size}x$size" ] || fail "$icon is $dims, not ${size}x$size"
  done
}

# check_validators PREFIX ID: the desktop entry, the metainfo and the
# manual page, each with its own checker when that is installed; the
# metainfo's newest release is the program's version.
check_validators() {
  prefix=$1 id=$2
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "desktop entry: $out"
    [ -z "$out" ] || fail "desktop entry: $out"
  else
    echo "desktop-file-validate is not installed: desktop entry not checked"
  fi
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "metainfo: $out"
  else
    echo "appstreamcli is not installed: metainfo not checked"
  fi
  release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
  [ "vantrel $release" = "$("$prefix/games/vantrel" --version)" ] ||
    fail "the metainfo's newest release $release is not the version of $("$prefix/games/vantrel" --version)"
  if command -v groff >/dev/null; then
    out=$(gzip -dc "$prefix/share/man/man6/vantrel.6.gz" | groff -man -ww -z 2>&1)
    [ -z "$out" ] || fail "manual page: $out"
  else
    echo "groff is not installed: manual page not checked"
  fi
}

# check_plays PROGRAM SCRATCH REFERENCE: PROGRAM, started in a fresh folder
# under SCRATCH with no usable $XDG_DATA_DIRS, plays the show headless to
# its end screen: status 0 and the text the built program prints.
check_plays() {
  program=$1
  elsewhere="$2/elsewhere"
  mkdir -p "$elsewhere"
  out=$(cd "$elsewhere" && XDG_DATA_DIRS=/nonexistent "$program" --headless 2>"$elsewhere/err") ||
    fail "$program --headless ended with status $?: $(cat "$elsewhere/err")"
  [ "$out" = "$3" ] || fail "$program --headless printed something else: $out"
  [ ! -s "$elsewhere/err" ] || fail "$program --headless wrote to standard error: $(cat "$elsewhere/err")"
  [ -z "$(ls -A "$elsewhere" | grep -v '^err$')" ] || fail "$program left files in the folder it ran in"
  info=$(cd "$elsewhere" && XDG_DATA_DIRS=/nonexistent "$program" --info) || fail "$program --info failed"
  [ "$info" = "$(cat "$(dirname "$program")/../share/vantrel/Vantrel.nfo")" ] ||
    fail "$program --info printed something else than the installed Vantrel.nfo"
}
