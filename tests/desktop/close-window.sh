#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside an X server: starts PROGRAM (with any further ARGUMENTS) under
# a window manager, waits for its top-level window "Tic-Tac-Toe", asks the
# window manager to close it, and expects the program to exit with status 0.
# How soon it exits is measured in bench/xstorm-times.py; here a limit of
# a minute only catches a program that hangs.
#
# The window manager is there because closing is its job: wmctrl asks it
# with _NET_CLOSE_WINDOW, and it sends the window WM_DELETE_WINDOW, which is
# what a click on the close button does. Without one, nothing answers.
#
# All of it runs in a D-Bus session of its own, as on a desktop: without a
# session bus, Qt's accessibility bridge has libdbus start one by itself
# (dbus-launch, where dbus-x11 is installed), which outlives the program;
# and a test run from a desktop must not talk to the desktop's own bus.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ${1:-} != --in-session ]]; then
  command -v dbus-run-session >/dev/null ||
    fail "dbus-run-session is missing; 'make deps' installs it (dbus-daemon)"
  exec dbus-run-session -- bash "$0" --in-session "$@"
fi
shift
[[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "no D-Bus session bus address inside dbus-run-session"

program=${1:?usage: $0 PROGRAM WM_CLASS [ARGUMENTS...]}
wm_class=${2:?usage: $0 PROGRAM WM_CLASS [ARGUMENTS...]}
shift 2
title=Tic-Tac-Toe

wm_pid= app_pid= wm_log=
cleanup() {
  [[ -z $app_pid ]] || kill -KILL "$app_pid" 2>/dev/null || true
  [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null || true
  [[ -z $wm_log ]] || rm -f "$wm_log"
}
trap cleanup EXIT

wm_log=$(mktemp)
matchbox-window-manager -use_titlebar no >"$wm_log" 2>&1 &
wm_pid=$!
if ! timeout 60 bash -c 'until wmctrl -m >/dev/null 2>&1; do sleep 0.1; done'; then
  kill -0 "$wm_pid" 2>/dev/null && state="still runs" || state="has exited"
  fail "the window manager did not start within 60 s ($state):"$'\n'"$(cat "$wm_log")"
fi

QT_QPA_PLATFORM=xcb "$program" "$@" &
app_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
if [[ -z $window ]]; then
  if ! kill -0 "$app_pid" 2>/dev/null; then
    rc=0
    wait "$app_pid" || rc=$?
    app_pid=
    fail "the program exited with status $rc before showing a window \"$title\""
  fi
  fail "no window \"$title\" appeared within 60 s"
fi

# The window manager lists it as a top-level window; its class is what the
# launcher entry's StartupWMClass promises ("instance.Class" in wmctrl -lx).
listed=$(wmctrl -lx | awk -v id="$(printf '0x%08x' "$window")" '$1 == id {print $3}')
[[ -n $listed ]] || fail "window $window is not managed as a top-level window: $(wmctrl -lx)"
[[ ".$listed." == *".$wm_class."* ]] ||
  fail "window class $listed does not match StartupWMClass=$wm_class"

wmctrl -i -c "$window"

deadline=$((SECONDS + 60))
while kill -0 "$app_pid" 2>/dev/null && ((SECONDS < deadline)); do
  sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 60 s after its window was closed"
rc=0
wait "$app_pid" || rc=$?
app_pid=
((rc == 0)) || fail "the program exited with status $rc after its window was closed"
echo "window \"$title\" ($listed) closed, program exited with status 0"
