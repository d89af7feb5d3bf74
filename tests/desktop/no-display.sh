#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without any display the program says so in one line and exits non-zero,
# rather than aborting inside Qt with a core dump.
set -uo pipefail
program=${1:?usage: $0 PROGRAM}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" 2>"$err" >/dev/null
rc=$?
fail() { echo "FAIL: $*" >&2; cat "$err" >&2; exit 1; }
((rc == 1)) || fail "exit status $rc, expected 1"
(($(wc -l <"$err") == 1)) || fail "expected exactly one line on stderr"
grep -q 'grafische Anzeige' "$err" || fail "the line does not say that a display is needed"
grep -q 'QT_QPA_PLATFORM=offscreen' "$err" || fail "the line does not say how to run headless"
echo "no-display OK: $(cat "$err")"
