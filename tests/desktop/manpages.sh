#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed manual pages, German and English: man renders them without
# a single warning at the width Debian checks, their NAME line is one that
# the whatis database can read, the version in their footer is the
# program's, and each option that --help lists is described in them.
. "$(dirname "$0")/installed-tree.sh"
version=${2:?usage: $0 BUILD_DIR VERSION}
program=$prefix/$bindir/tictactoe

help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --help) ||
  fail "tictactoe --help failed"
# Lines such as "  -h, --help     Zeigt diese Hilfe an."
options=$(sed -nE 's/^  (-[^ ]+(, -[^ ]+)*)  .*/\1/p' <<<"$help")
[[ -n $options ]] || fail "found no options in --help:"$'\n'"$help"

for page in share/man/man6/tictactoe.6.gz share/man/de/man6/tictactoe.6.gz; do
  [[ -f $prefix/$page ]] || fail "$page is not installed"
  text=$work/page.txt
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" 2>&1 >"$text") ||
    fail "man cannot render $page:"$'\n'"$warnings"
  [[ -z $warnings ]] || fail "man warns about $page:"$'\n'"$warnings"

  whatis=$(lexgrog "$prefix/$page") || fail "lexgrog finds no NAME line in $page: $whatis"
  [[ $whatis == *'"tictactoe - '?*'"' ]] || fail "$page: whatis entry $whatis"

  footer=$(grep -v '^$' "$text" | tail -n 1)
  [[ $footer == "tictactoe $version "* ]] || fail "$page: footer \"$footer\" lacks the version $version"

  while IFS= read -r option; do
    grep -qxE " +$option" "$text" ||
      fail "$page does not describe \"$option\", which --help lists:"$'\n'"$(cat "$text")"
  done <<<"$options"
done
echo "manual pages OK"
