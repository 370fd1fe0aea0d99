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

# check_tree PREFIX: the files of an install under PREFIX.
check_tree() {
  prefix=$1
  for file in bin/vantrel share/man/man6/vantrel.6 share/applications/vantrel.desktop \
      share/metainfo/vantrel.metainfo.xml share/doc/vantrel/copyright; do
    [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
  done
  [ -x "$prefix/bin/vantrel" ] || fail "$prefix/bin/vantrel is not executable"
  for n in 0 1 2 3 4 5 6 7 8 9; do
    [ -s "$prefix/share/vantrel/Vantrel.00$n" ] || fail "data file Vantrel.00$n is missing"
  done
  [ -s "$prefix/share/vantrel/Vantrel.nfo" ] || fail "the info file Vantrel.nfo is missing"
  for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/vantrel.png"
    [ -s "$icon" ] || fail "$icon is missing"
    # The PNG header's width and height: big-endian words at bytes 17 to 24.
    dims=$(od -An -tu1 -j16 -N8 "$icon" |
      awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
    [ "$dims" = "${size}x$size" ] || fail "$icon is $dims, not ${size}x$size"
  done
}

# check_validators PREFIX: the desktop entry, the metainfo and the manual
# page, each with its own checker when that is installed.
check_validators() {
  prefix=$1
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$prefix/share/applications/vantrel.desktop" 2>&1) || fail "desktop entry: $out"
    [ -z "$out" ] || fail "desktop entry: $out"
  else
    echo "desktop-file-validate is not installed: desktop entry not checked"
  fi
  if command -v appstreamcli >/dev/null; then
    # The component id is the program's name: the project has no domain
    # to make a reverse-DNS id from, so that one hint is not a failure.
    out=$(appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
        "$prefix/share/metainfo/vantrel.metainfo.xml" 2>&1) || fail "metainfo: $out"
  else
    echo "appstreamcli is not installed: metainfo not checked"
  fi
  if command -v groff >/dev/null; then
    out=$(groff -man -ww -z "$prefix/share/man/man6/vantrel.6" 2>&1)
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
