#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a tight limit on address space the program cannot start the threads
# Qt needs; it must then end with a message and status 1 rather than hang.
# Run inside with-xvfb.sh, so that there is a display to open.
set -uo pipefail
program=${1:?usage: $0 PROGRAM}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
rc=0
(ulimit -v 100000; exec timeout 20 "$program") 2>"$err" >/dev/null || rc=$?
((rc != 124)) || { echo "FAIL: still running after 20 s under ulimit -v 100000" >&2; cat "$err" >&2; exit 1; }
((rc == 1)) || { echo "FAIL: exit status $rc, expected 1" >&2; cat "$err" >&2; exit 1; }
grep -q '^tictactoe: Zu wenig Speicher' "$err" || { echo "FAIL: no message" >&2; cat "$err" >&2; exit 1; }
echo "address limit OK: $(grep '^tictactoe:' "$err")"
