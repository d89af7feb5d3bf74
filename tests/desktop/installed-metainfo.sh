#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metadata as installed: appstreamcli finds nothing to report,
# and the installed tree has the launcher entry the metadata points to.
. "$(dirname "$0")/installed-tree.sh"

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || fail "no $app_id.metainfo.xml in share/metainfo"

# --pedantic shows every finding, down to style advice; none is allowed.
allowed_summary="✔ Validation was successful."

check() {  # check NAME COMMAND...
  local name=$1 report rc=0
  shift
  report=$(LC_ALL=C.UTF-8 timeout 60 "$@" 2>&1) || rc=$?
  local unexpected
  unexpected=$(printf '%s\n' "$report" | sed -E \
    -e '/^$/d' \
    -e "/^$app_id\\.metainfo\\.xml\$/d" \
    -e "/^$allowed_summary\$/d")
  if ((rc != 0)) || [[ -n $unexpected ]] ||
     ! grep -qxF "$allowed_summary" <<<"$report"; then
    fail "$name (exit status $rc):"$'\n'"$report"
  fi
}

check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$metainfo"
# The tree check also finds the launchable desktop id among the installed
# launcher entries.
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net --pedantic "$prefix"

# Software centres also find the game by its command, which is installed.
binary=$(sed -n 's:^ *<binary>\(.*\)</binary>$:\1:p' "$metainfo")
[[ -n $binary ]] || fail "the metainfo provides no <binary>"
[[ -x $prefix/$bindir/$binary ]] || fail "<binary>$binary</binary>: $bindir/$binary is not installed"

echo "metainfo OK: $metainfo"
