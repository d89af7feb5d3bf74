#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own package checker has nothing to object to: no error, no
# warning, and none of the pedantic remarks either. Informational tags are
# shown but allowed.
set -uo pipefail
out=${1:?usage: $0 PACKAGE_DIR VERSION}
version=${2:?usage: $0 PACKAGE_DIR VERSION}
deb=$out/tictactoe_${version}_$(dpkg --print-architecture).deb
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $deb ]] || fail "no $(basename "$deb") in $out"

rc=0
report=$(timeout 500 lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" 2>&1) || rc=$?
# lintian says so when it runs as root, which CI does.
report=$(grep -vxF 'running with root privileges is not recommended!' <<<"$report")
objections=$(grep -E '^[EWP]: ' <<<"$report")
if ((rc != 0)) || [[ -n $objections ]]; then
  fail "lintian --pedantic (exit status $rc):"$'\n'"$report"
fi
echo "lintian OK: $(basename "$deb")"
[[ -z $report ]] || printf '%s\n' "$report"
