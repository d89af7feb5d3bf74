#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from BUILD_DIR into OUT_DIR, once for the tests
# that inspect it (CTest runs this first, as their fixture).
set -euo pipefail
build_dir=${1:?usage: $0 BUILD_DIR OUT_DIR}
out=${2:?usage: $0 BUILD_DIR OUT_DIR}

rm -rf "$out"
mkdir -p "$out"
if ! timeout 300 cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out" \
     >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
ls "$out"/*.deb
