#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher entry as installed: desktop-file-validate has nothing to say
# about it (not even a hint, which it reports with exit status 0), and the
# program and icon it names are installed where a desktop looks for them.
. "$(dirname "$0")/installed-tree.sh"

entry=$prefix/share/applications/$app_id.desktop
[[ -f $entry ]] || fail "no $app_id.desktop in share/applications"

if ! report=$(timeout 30 desktop-file-validate "$entry" 2>&1); then
  fail "desktop-file-validate rejects the entry:"$'\n'"$report"
fi
[[ -z $report ]] || fail "desktop-file-validate reports:"$'\n'"$report"

key() { sed -n "s/^$1=//p" "$entry"; }

exec_line=$(key Exec)
[[ $exec_line != */* ]] || fail "Exec=$exec_line: a path breaks when installed to another prefix"
program=${exec_line%% *}
[[ -x $prefix/$bindir/$program ]] || fail "Exec=$exec_line: $bindir/$program is not installed"

icon=$(key Icon)
[[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
  fail "Icon=$icon: no hicolor/scalable/apps/$icon.svg installed"

# The README sends players to the Games menu, which lists the Game category.
[[ ";$(key Categories)" == *";Game;"* ]] || fail "Categories=$(key Categories) lacks Game"

# Docks match running windows to their launcher by the X11 class; Qt uses
# the executable's name as the instance part.
[[ $(key StartupWMClass) == "$program" ]] ||
  fail "StartupWMClass=$(key StartupWMClass) is not the program's name $program"

# The untranslated texts are English, as desktops expect; the game speaks
# German, so each has its German translation beside it.
for translated in GenericName Comment Keywords; do
  [[ -n $(key "$translated") ]] || fail "the entry has no $translated"
  [[ -n $(key "$translated\[de\]") ]] || fail "$translated=$(key "$translated") has no German $translated[de]"
  [[ $(key "$translated") != "$(key "$translated\[de\]")" ]] ||
    fail "$translated is no other than its German translation: $(key "$translated")"
done

echo "desktop entry OK: $entry"
