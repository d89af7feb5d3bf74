# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of installed files: installs the build given as the
# first argument into a fresh prefix, removed again on exit.
set -euo pipefail
build_dir=${1:?usage: $0 BUILD_DIR}
app_id=de.tictactoe.tictactoe

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
timeout 60 cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }
