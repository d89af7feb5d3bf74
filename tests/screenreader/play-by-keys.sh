#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs play-by-keys.py against PROGRAM in an X server of its own, under a
# window manager (which focuses and closes the window as on a desktop), in
# a D-Bus session of its own, where the accessibility bus starts on demand.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ${1:-} == --inside ]]; then
  program=$2 started=$3
  : >"$started"
  [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "no D-Bus session bus address inside dbus-run-session"
  wm_log=$(mktemp)
  matchbox-window-manager -use_titlebar no >"$wm_log" 2>&1 &
  wm_pid=$!
  trap 'kill "$wm_pid" 2>/dev/null || true; rm -f "$wm_log"' EXIT
  timeout 60 bash -c 'until wmctrl -m >/dev/null 2>&1; do sleep 0.1; done' ||
    fail "the window manager did not start within 60 s: $(cat "$wm_log")"
  /usr/bin/python3 "$here/play-by-keys.py" "$program"
  exit
fi

program=${1:?usage: $0 PROGRAM}
for tool in Xvfb dbus-run-session dbus-daemon xdotool wmctrl matchbox-window-manager; do
  command -v "$tool" >/dev/null || fail "$tool is missing; 'make deps' installs it"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing; 'make deps' installs it"
[[ -x /usr/libexec/at-spi-bus-launcher ]] ||
  fail "at-spi2-core is missing; 'make deps' installs it"

started=$(mktemp)
rm -f "$started"
trap 'rm -f "$started"' EXIT
rc=0
# On a display that the X server picks as free itself.
bash "$here/../desktop/with-xvfb.sh" dbus-run-session -- bash "$0" --inside "$program" "$started" || rc=$?
if [[ ! -e $started ]]; then
  fail "no X server with a D-Bus session could be started (status $rc); nothing was tested"
fi
exit "$rc"
