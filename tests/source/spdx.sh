#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first lines, so that a file
# taken out of the tree still carries it.
set -euo pipefail
src=${1:?source directory}
cd "$src"

missing=()
while IFS= read -r -d '' file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ' || missing+=("$file")
done < <(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' \
              -o -name 'CMakeLists.txt' -o -name 'Makefile' -o -name '*.desktop' -o -name '*.xml' \
              -o -name '*.svg' -o -name '*.qrc' -o -name '*.6' -o -name '*.supp' -o -path './.ci/*' \) \
           -print0)

if ((${#missing[@]})); then
  printf 'no SPDX-License-Identifier line at the top of %s\n' "${missing[@]}" >&2
  exit 1
fi
