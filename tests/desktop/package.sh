#!/usr/bin/env bash
# The Debian package: cpack builds it from the build directory; it holds the
# program and its desktop files under /usr, declares the Qt libraries it
# needs and the games section; and the program unpacked from it starts,
# shows its window and exits cleanly when the window is closed.
set -euo pipefail
build_dir=${1:?usage: $0 BUILD_DIR VERSION}
version=${2:?usage: $0 BUILD_DIR VERSION}
here=$(cd "$(dirname "$0")" && pwd)
app_id=de.tictactoe.tictactoe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! timeout 300 cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" \
     >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi

# The README names this file; `make package` writes it into the build dir.
deb=$work/out/tictactoe_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/out")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/tictactoe \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            ./usr/share/metainfo/$app_id.metainfo.xml; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path; it holds:"$'\n'"$contents"
done

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tictactoe ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"<"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
# A synopsis, then a long description of its own. CMake list syntax that
# leaks into it shows as semicolons where quotes or spaces were meant.
description=$(field Description)
synopsis=$(head -n 1 <<<"$description")
long=$(tail -n +2 <<<"$description")
[[ -n $synopsis && -n $long ]] || fail "Description lacks a synopsis or a long text: $description"
! grep -qxF " $synopsis" <<<"$long" || fail "the long description repeats the synopsis"
[[ $long != *";"* ]] || fail "the long description contains CMake list separators: $long"

# Package names only, without version constraints or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$depends" || fail "Depends lacks $lib: $(field Depends)"
done

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/tictactoe
[[ -x $program ]] || fail "unpacked usr/bin/tictactoe is not executable"
# The program uses only system libraries: a search path of its own would
# make it pick up whatever lies in /usr/lib's neighbourhood first.
if readelf -d "$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
  fail "usr/bin/tictactoe carries a library search path: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
fi

wm_class=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$app_id.desktop")

# No LD_LIBRARY_PATH: the unpacked program must find everything it links
# among the installed system packages, as it will once installed.
timeout 120 env -u LD_LIBRARY_PATH xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash "$here/close-window.sh" "$program" "$wm_class"

echo "package OK: $(basename "$deb")"
