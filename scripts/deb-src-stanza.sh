#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Prints an apt sources stanza (deb822) of deb-src lines for the Debian
# archive this machine installs from: the URI, suites, components and key of
# its first "deb" entry, from a .sources file or the one-line format.
set -eu
for file in /etc/apt/sources.list.d/*.sources; do
  [ -e "$file" ] || continue
  case "$file" in */vantrel-deb-src.sources) continue ;; esac
  # The first stanza whose types include deb, with its comment lines dropped.
  stanza=$(awk '
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { if (isdeb && body != "") { printf "%s", body; done = 1; exit } body = ""; isdeb = 0; next }
    /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1; next }
    { body = body $0 "\n" }
    END { if (!done && isdeb && body != "") printf "%s", body }' "$file")
  if [ -n "$stanza" ]; then
    printf 'Types: deb-src\n%s\n' "$stanza"
    exit 0
  fi
done
# One-line format: "deb [options] URI suite component..."
line=$(grep -h '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n 1 || true)
if [ -n "$line" ]; then
  set -- $line
  shift
  options=""
  case "$1" in \[*) while :; do options="$options $1"; case "$1" in *\]) shift; break ;; esac; shift; done ;; esac
  uri=$1 suite=$2
  shift 2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$*"
  case "$options" in *signed-by=*) key=${options#*signed-by=}; printf 'Signed-By: %s\n' "${key%%[] ]*}" ;; esac
  exit 0
fi
echo "No Debian archive found in the apt sources" >&2
exit 1
