#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package DEB as dpkg-buildpackage built it (`make package`): it
# holds the program in /usr/games as Debian's games do, its desktop files,
# manual pages, copyright and changelog under /usr; declares the Qt
# libraries and translations it needs and the games section; and the
# program unpacked from it starts, shows its window and exits cleanly when
# the window is closed. VERSION is the upstream version.
set -euo pipefail
deb=${1:?usage: $0 DEB VERSION}
version=${2:?usage: $0 DEB VERSION}
here=$(cd "$(dirname "$0")" && pwd)
app_id=de.tictactoe.tictactoe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f $deb ]] || fail "no package $deb"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/games/tictactoe \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/man/man6/tictactoe.6.gz \
            ./usr/share/man/de/man6/tictactoe.6.gz \
            ./usr/share/doc/tictactoe/copyright \
            ./usr/share/doc/tictactoe/changelog.Debian.gz; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path; it holds:"$'\n'"$contents"
done
! grep -q '^\./usr/bin/' <<<"$contents" || fail "the program belongs in /usr/games, not /usr/bin:"$'\n'"$contents"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tictactoe ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version"-* ]] || fail "Version: $(field Version), not a revision of $version"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"<"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
# A synopsis, then a long description of its own, which tells that the
# game speaks German.
description=$(field Description)
synopsis=$(head -n 1 <<<"$description")
long=$(tail -n +2 <<<"$description")
[[ -n $synopsis && -n $long ]] || fail "Description lacks a synopsis or a long text: $description"
! grep -qxF " $synopsis" <<<"$long" || fail "the long description repeats the synopsis"
grep -q German <<<"$long" || fail "the long description does not say the game is in German: $long"

# Package names only, without version constraints or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 qt6-translations-l10n fonts-dejavu-core \
           libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$depends" || fail "Depends lacks $lib: $(field Depends)"
done
[[ $(field Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/games/tictactoe
[[ -x $program ]] || fail "unpacked usr/games/tictactoe is not executable"
# The launcher entry starts the program by name, and /usr/games is on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/$app_id.desktop")
[[ ${exec_line%% *} == tictactoe ]] || fail "the launcher entry runs $exec_line, not tictactoe"

# The changelog's newest entry is this very version, in a form dpkg reads.
gzip -dc "$work/root/usr/share/doc/tictactoe/changelog.Debian.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
  fail "dpkg-parsechangelog cannot read the changelog"
[[ $logged == "$(field Version)" ]] || fail "the changelog's newest entry is $logged, the package $(field Version)"

# Every file dated by the changelog, not by the build.
epoch=$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp)
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
later=$(TZ=UTC dpkg-deb -c "$deb" | awk -v s="$stamp" '$4 " " $5 != s {print $NF " " $4 " " $5}')
[[ -z $later ]] || fail "files not dated $stamp, the changelog's time:"$'\n'"$later"

# The program uses only system libraries: a search path of its own would
# make it pick up whatever lies in /usr/lib's neighbourhood first.
if readelf -d "$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
  fail "usr/games/tictactoe carries a library search path: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
fi

wm_class=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$app_id.desktop")

# No LD_LIBRARY_PATH: the unpacked program must find everything it links
# among the installed system packages, as it will once installed.
timeout 120 env -u LD_LIBRARY_PATH xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash "$here/close-window.sh" "$program" "$wm_class"

echo "package OK: $(basename "$deb")"
