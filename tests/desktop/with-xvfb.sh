#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND with DISPLAY on an X server of its own:
#
#   with-xvfb.sh [-s WIDTHxHEIGHT] COMMAND [ARGUMENTS...]
#
# Xvfb picks the display number itself (-displayfd) and tells it once it
# accepts clients, so tests started at the same moment, and X servers
# already running on the machine (another user's, `xvfb-run -a`'s :99),
# never get the same number; xvfb-run -a looks for a free number first and
# starts the server later, and two started at once take the same one. The
# server keeps running when its last client leaves (-noreset) and ends
# with the command, whose status is the script's.
set -uo pipefail
size=1280x1024
if [[ ${1:-} == -s ]]; then
  size=$2
  shift 2
fi
(($# > 0)) || { echo "usage: $0 [-s WIDTHxHEIGHT] COMMAND [ARGUMENTS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is missing; 'make deps' installs it (xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
# The number arrives once the server accepts clients; 60 s only catch a
# server that hangs.
number=
read -r -t 60 number <"$work/display"
if [[ ! $number =~ ^[0-9]+$ ]]; then
  echo "FAIL: Xvfb gave no display number:"$'\n'"$(cat "$work/xvfb.log")" >&2
  exit 1
fi
rc=0
DISPLAY=:$number "$@" || rc=$?
exit "$rc"
