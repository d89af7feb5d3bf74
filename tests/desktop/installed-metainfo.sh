#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metadata as installed: appstreamcli finds nothing to report,
# and the installed tree has the launcher entry the metadata points to.
. "$(dirname "$0")/installed-tree.sh"

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || fail "no $app_id.metainfo.xml in share/metainfo"

# --pedantic shows every finding, down to style advice; none is allowed,
# but for one: the metadata names its developer as AppStream 1.0 does
# (<developer id=...>), which replaced <developer_name>; appstreamcli before
# 1.0 (Debian 12's 0.16) does not know the tag yet and says so as an info.
# From 1.0 (Debian 13) on, appstreamcli warns that no home page is named;
# the game has none yet, and none is made up: that one finding is lowered
# to an info.
allowed_summary="✔ Validation was successful: infos: 1"
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if dpkg --compare-versions "$appstream_version" lt 1.0; then
  options=()
  allowed_finding="^ *I: $app_id(\\.metainfo\\.xml)?:[0-9]+: unknown-tag developer\$"
else
  options=(--override=url-homepage-missing=info)
  allowed_finding="^ *I: $app_id:~: url-homepage-missing\$"
fi

check() {  # check NAME COMMAND...
  local name=$1 report rc=0
  shift
  report=$(LC_ALL=C.UTF-8 timeout 60 "$@" 2>&1) || rc=$?
  local unexpected
  unexpected=$(printf '%s\n' "$report" | sed -E \
    -e '/^$/d' \
    -e "/^$app_id\\.metainfo\\.xml\$/d" \
    -e "/^$allowed_summary\$/d" \
    -e "/$allowed_finding/d")
  if ((rc != 0)) || [[ -n $unexpected ]] ||
     ! grep -qxF "$allowed_summary" <<<"$report"; then
    fail "$name (exit status $rc):"$'\n'"$report"
  fi
}

check "appstreamcli validate" appstreamcli validate --no-net --pedantic "${options[@]}" "$metainfo"
# The tree check also finds the launchable desktop id among the installed
# launcher entries.
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net --pedantic "${options[@]}" \
  "$prefix"

# Software centres also find the game by its command, which is installed.
binary=$(sed -n 's:^ *<binary>\(.*\)</binary>$:\1:p' "$metainfo")
[[ -n $binary ]] || fail "the metainfo provides no <binary>"
[[ -x $prefix/$bindir/$binary ]] || fail "<binary>$binary</binary>: $bindir/$binary is not installed"

# Software centres cut a longer summary (Flathub allows 35 characters);
# Debian 12's appstreamcli does not check the length yet.
while IFS= read -r summary; do
  ((${#summary} <= 35)) || fail "the summary \"$summary\" has ${#summary} characters, more than 35"
done < <(LC_ALL=C.UTF-8 sed -n 's:^ *<summary[^>]*>\(.*\)</summary>$:\1:p' "$metainfo")

echo "metainfo OK: $metainfo"
