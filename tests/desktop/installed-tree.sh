# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of installed files. The first argument is a build
# folder, installed here into a fresh prefix that is removed again on exit,
# or a tree already installed (such as a package's files under /usr, copied
# out). The program lies in $bindir below the prefix: TICTAC_INSTALL_BINDIR,
# the build's CMAKE_INSTALL_BINDIR, bin unless said otherwise.
set -euo pipefail
tree=${1:?usage: $0 BUILD_DIR|PREFIX}
app_id=de.tictactoe.tictactoe
bindir=${TICTAC_INSTALL_BINDIR:-bin}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Scratch space for the checks, removed on exit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -f $tree/CMakeCache.txt ]]; then
  prefix=$work/prefix
  timeout 60 cmake --install "$tree" --prefix "$prefix" >"$work/install.log"
else
  [[ -d $tree ]] || fail "$tree is neither a build folder nor an installed tree"
  prefix=$(cd "$tree" && pwd)
fi
