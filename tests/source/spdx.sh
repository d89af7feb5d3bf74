#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first lines, so that a file
# taken out of the tree still carries it.
#
#   spdx.sh SOURCE_DIR [BUILD_DIR]
#
# What a build writes is no source, wherever the build is and whatever it
# is called: BUILD_DIR, any folder holding a CMakeCache.txt (another
# build's, or debhelper's obj-*), and the folders debhelper stages the
# package in below debian/.
set -euo pipefail
src=${1:?usage: $0 SOURCE_DIR [BUILD_DIR]}
build=${2:-}
cd "$src"

prune=(-path ./.git -o -path ./debian/.debhelper -o -path ./debian/tmp)
if [[ -f debian/control ]]; then
  while read -r package; do
    prune+=(-o -path "./debian/$package")
  done < <(sed -n 's/^Package: *//p' debian/control)
fi
if [[ -n $build && -d $build ]]; then
  build=$(cd "$build" && pwd -P)
  here=$(pwd -P)
  [[ $build == "$here"/* ]] && prune+=(-o -path "./${build#"$here"/}")
fi

missing=()
while IFS= read -r -d '' file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ' || missing+=("$file")
done < <(find . -type d \( "${prune[@]}" -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' \
              -o -name 'CMakeLists.txt' -o -name 'Makefile' -o -name '*.desktop' -o -name '*.xml' \
              -o -name '*.svg' -o -name '*.qrc' -o -name '*.6' -o -name '*.supp' -o -path './.ci/*' \
              -o -path './debian/rules' -o -path './debian/tests/*' -o -path './packaging/*' \) \
           -print0)

if ((${#missing[@]})); then
  printf 'no SPDX-License-Identifier line at the top of %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "every source file names its licence"
