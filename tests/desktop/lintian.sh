#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own package checker on the upload CHANGES (source and binary
# packages, as `make source-package` builds them): no error and no warning,
# but for the first upload closing no bug report, and of the pedantic
# remarks only the missing home page, as the game has none yet.
# Informational and experimental tags are shown but allowed.
set -uo pipefail
changes=${1:?usage: $0 CHANGES}
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $changes ]] || fail "no $changes"

allowed=(initial-upload-closes-no-bugs no-homepage-field)
rc=0
report=$(timeout 500 lintian --pedantic --display-info --display-experimental --fail-on none \
           "$changes" 2>&1) || rc=$?
# lintian says so when it runs as root, which CI does.
report=$(grep -vxF 'running with root privileges is not recommended!' <<<"$report")
objections=$(grep -E '^[EWP]: ' <<<"$report" | grep -vE ": ($(IFS='|'; echo "${allowed[*]}"))( |$)")
if ((rc != 0)) || [[ -n $objections ]]; then
  fail "lintian --pedantic (exit status $rc):"$'\n'"$report"
fi
echo "lintian OK: $(basename "$changes")"
[[ -z $report ]] || printf '%s\n' "$report"
