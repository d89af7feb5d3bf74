#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own package checker on the upload CHANGES (source and binary
# packages, as `make source-package` builds them): no error and no warning,
# but for the first upload closing no bug report, and of the pedantic
# remarks only the missing home page, as the game has none yet; with
# AppStream 1.0 (Debian 13), whose validator warns of that missing home
# page too, lintian reports it as appstream-metadata-validation-failed,
# allowed when that is all appstreamcli finds. Debian 12's lintian knows
# the policy up to 4.6.2 only and says so of the package's newer
# Standards-Version (newer-standards-version). Informational and
# experimental tags are shown but allowed.
set -uo pipefail
changes=${1:?usage: $0 CHANGES}
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $changes ]] || fail "no $changes"

allowed=(initial-upload-closes-no-bugs no-homepage-field newer-standards-version)
rc=0
report=$(timeout 500 lintian --pedantic --display-info --display-experimental --fail-on none \
           "$changes" 2>&1) || rc=$?
# lintian says so when it runs as root, which CI does.
report=$(grep -vxF 'running with root privileges is not recommended!' <<<"$report")
objections=$(grep -E '^[EWP]: ' <<<"$report" | grep -vE ": ($(IFS='|'; echo "${allowed[*]}"))( |$)")
# What appstreamcli finds in the binary packages' trees, but the home page.
appstream_findings() {
  local deb tree
  tree=$(mktemp -d)
  for deb in "$(dirname "$changes")"/*.deb; do
    dpkg-deb -x "$deb" "$tree"
  done
  LC_ALL=C.UTF-8 appstreamcli validate-tree --no-net "$tree" 2>&1 |
    grep -E '^ *[EW]: ' | grep -vE ': url-homepage-missing$'
  rm -rf "$tree"
}
if grep -qE ': appstream-metadata-validation-failed( |$)' <<<"$objections" &&
   [[ -z $(appstream_findings) ]]; then
  objections=$(grep -vE ': appstream-metadata-validation-failed( |$)' <<<"$objections")
fi
if ((rc != 0)) || [[ -n $objections ]]; then
  fail "lintian --pedantic (exit status $rc):"$'\n'"$report"
fi
echo "lintian OK: $(basename "$changes")"
[[ -z $report ]] || printf '%s\n' "$report"
