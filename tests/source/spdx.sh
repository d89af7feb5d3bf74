#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first lines, so that a file
# taken out of the tree still carries it.
#
#   spdx.sh SOURCE_DIR [BUILD_DIR]
#
# What a build writes is no source, wherever the build is and whatever it
# is called. In a git checkout the sources are the files git tracks or
# would track (build folders are ignored); in an unpacked release, as a
# distribution builds it, everything but BUILD_DIR, any other folder
# holding a CMakeCache.txt (such as debhelper's obj-*), and the folders
# debhelper stages the package in below debian/.
set -euo pipefail
src=${1:?usage: $0 SOURCE_DIR [BUILD_DIR]}
build=${2:-}
cd "$src"

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
     [[ $(git rev-parse --show-toplevel) -ef . ]]; then
    git ls-files -z --cached --others --exclude-standard | sed -z 's:^:./:'
    return
  fi
  local prune=(-path ./.git -o -path ./debian/.debhelper -o -path ./debian/tmp)
  if [[ -f debian/control ]]; then
    while read -r package; do
      prune+=(-o -path "./debian/$package")
    done < <(sed -n 's/^Package: *//p' debian/control)
  fi
  if [[ -n $build && -d $build ]]; then
    local here built
    here=$(pwd -P)
    built=$(cd "$build" && pwd -P)
    [[ $built == "$here"/* ]] && prune+=(-o -path "./${built#"$here"/}")
  fi
  find . -type d \( "${prune[@]}" -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f -print0
}

missing=()
while IFS= read -r -d '' file; do
  [[ -f $file ]] || continue  # tracked, but deleted in the work tree
  case $file in
    *.cpp | *.h | *.c | *.sh | *.py | *.cmake | */CMakeLists.txt | */Makefile | *.desktop | *.xml | \
      *.svg | *.qrc | *.6 | *.supp | ./.ci/* | ./debian/rules | ./debian/tests/* | ./packaging/*) ;;
    *) continue ;;
  esac
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ' || missing+=("$file")
done < <(sources)

if ((${#missing[@]})); then
  printf 'no SPDX-License-Identifier line at the top of %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "every source file names its licence"
