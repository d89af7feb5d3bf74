#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line: --help and --version answer on standard output with
# status 0 with no display anywhere in the environment; a mistake is named
# on standard error with status 1 once Qt has opened its display and taken
# out its own options, which are accepted and left for the window.
set -uo pipefail
program=${1:?usage: $0 PROGRAM VERSION}
version=${2:?usage: $0 PROGRAM VERSION}

work=$(mktemp -d)
lock=
trap 'rm -rf "$work"; [[ -z $lock ]] || rm -f "$lock"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run ARGUMENTS...: sets rc, out and err. With $platform set, the program
# gets that Qt platform and a D-Bus session of its own, as on a desktop, so
# that nothing starts a bus that outlives it.
platform=
run() {
  rc=0
  local session=()
  [[ -z $platform ]] || session=(dbus-run-session --)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${platform:+QT_QPA_PLATFORM=$platform} \
    "${session[@]}" timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" || rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
shown() { printf 'status %s\n--- stdout\n%s\n--- stderr\n%s' "$rc" "$out" "$err"; }

for option in -h --help; do
  run "$option"
  if ((rc != 0)) || [[ -n $err ]]; then
    fail "$option: expected status 0 and nothing on stderr:"$'\n'"$(shown)"
    continue
  fi
  grep -qE '^Aufruf: .*tictactoe \[Optionen\]$' <<<"$out" ||
    fail "$option: no German usage line:"$'\n'"$out"
  for listed in '-h, --help' '-v, --version'; do
    grep -qE "^ +$listed +[[:upper:]]" <<<"$out" || fail "$option: does not list $listed:"$'\n'"$out"
  done
  grep -q -- '-platform' <<<"$out" || fail "$option: does not mention Qt's options:"$'\n'"$out"
done

for option in -v --version; do
  run "$option"
  if ((rc != 0)) || [[ -n $err ]]; then
    fail "$option: expected status 0 and nothing on stderr:"$'\n'"$(shown)"
    continue
  fi
  [[ $(head -n 1 <<<"$out") == "Tic-Tac-Toe $version" ]] ||
    fail "$option: first line is not \"Tic-Tac-Toe $version\":"$'\n'"$out"
  grep -q 'GPLv3+' <<<"$out" || fail "$option: does not name the licence:"$'\n'"$out"
done

command -v dbus-run-session >/dev/null ||
  { echo "FAIL: dbus-run-session is missing; 'make deps' installs it (dbus-daemon)" >&2; exit 1; }

# refused WORD ARGUMENTS...: on the offscreen platform, status 1, nothing on
# stdout, and one complaint on stderr that quotes WORD and points to --help.
refused() {
  local word=$1
  shift
  run "$@"
  local what="$*"
  if ((rc != 1)) || [[ -n $out ]]; then
    fail "$what: expected status 1 and nothing on stdout:"$'\n'"$(shown)"
    return
  fi
  (($(grep -c '^tictactoe: ' <<<"$err") == 1)) ||
    fail "$what: expected one complaint:"$'\n'"$err"
  grep -q "^tictactoe: .*'$word'" <<<"$err" || fail "$what: the complaint does not quote '$word':"$'\n'"$err"
  grep -qF 'tictactoe --help' <<<"$err" || fail "$what: no pointer to --help:"$'\n'"$err"
  ! grep -q 'grafische Anzeige' <<<"$err" || fail "$what: asks for a display instead:"$'\n'"$err"
}
platform=offscreen
refused bogus --bogus
refused x -x
refused hv -hv                 # single-dash words, as Qt's options are
refused stray stray
refused --help -- --help      # after --, not an option
# Qt's options with their values pass; only the unknown one is named.
refused bogus -platform offscreen -style Fusion -reverse --qwindowtitle Titel \
  -style=Fusion -qwindowgeometry 300x300 --bogus
platform=

# A platform given as Qt's option counts as a display: the window starts
# offscreen and runs until it is stopped. It would give up while the
# application object is made, before its event loop runs, so the test waits
# until its main thread waits in that loop (in poll, as /proc tells) and
# then stops it; a minute only catches a start-up that hangs. A window gets
# a D-Bus session of its own, as on a desktop, so that nothing starts a bus
# that outlives it.
command -v dbus-run-session >/dev/null ||
  { echo "FAIL: dbus-run-session is missing; 'make deps' installs it (dbus-daemon)" >&2; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  dbus-run-session -- "$program" -platform offscreen >/dev/null 2>"$work/err" &
session=$!
executable=$(readlink -f "$program")
app= state="still starting after 60 s"
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
  if [[ -z $app ]]; then
    for child in $(cat "/proc/$session/task/$session/children" 2>/dev/null); do
      [[ $(readlink -f "/proc/$child/exe" 2>/dev/null) == "$executable" ]] && app=$child
    done
  fi
  if ! kill -0 "$session" 2>/dev/null; then
    rc=0
    wait "$session" || rc=$?
    state="exited with status $rc instead of running"
    break
  fi
  if [[ -n $app && $(cat "/proc/$app/wchan" 2>/dev/null) == *poll* ]]; then
    state=running
    break
  fi
  sleep 0.05
done
if [[ $state != running ]]; then
  fail "-platform offscreen: $state:"$'\n'"$(cat "$work/err")"
fi
[[ -z $app ]] || kill "$app" 2>/dev/null
kill -0 "$session" 2>/dev/null && { kill "$session" 2>/dev/null; wait "$session" 2>/dev/null; }

# unopenable NAMED ENV... -- ARGUMENTS...: where the display named cannot be
# opened, one German line that names it, status 1, and none of Qt's English
# lines, its advice to reinstall or a core dump.
unopenable() {
  local named=$1
  shift
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "${environment[@]}" \
    timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" || rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  local what="${environment[*]} $*"
  if ((rc != 1)); then
    fail "$what: expected status 1:"$'\n'"$(shown)"
    return
  fi
  (($(wc -l <"$work/err") == 1)) || fail "$what: expected one line on stderr:"$'\n'"$err"
  grep -q '^tictactoe: Keine grafische Anzeige' <<<"$err" || fail "$what: not the German line:"$'\n'"$err"
  grep -qF "„$named“" <<<"$err" || fail "$what: does not name „$named“:"$'\n'"$err"
  ! grep -qi 'reinstall' <<<"$err" || fail "$what: advises reinstalling:"$'\n'"$err"
}
# A display on which no X server listens: a number with neither a socket
# nor a lock file, which is then taken as X servers take theirs (their
# lock, a process id of ten places), so that none starts on it while the
# test runs. Abstract sockets count too, as a server in a chroot with a
# /tmp of its own shows none of its files here.
for ((number = 99; number < 1000; number++)); do
  (set -o noclobber; printf '%10d\n' $$ >"/tmp/.X$number-lock") 2>/dev/null || continue
  lock=/tmp/.X$number-lock
  if [[ ! -e /tmp/.X11-unix/X$number ]] &&
     ! grep -qE "[ @]/tmp/\.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; then
    break
  fi
  rm -f "$lock"
  lock=
done
[[ -n $lock ]] || { echo "FAIL: no free display number from 99 to 999" >&2; exit 1; }
unopenable :$number DISPLAY=:$number --
unopenable no:such:display DISPLAY=no:such:display --
unopenable :$number -- -display :$number
unopenable nonsense QT_QPA_PLATFORM=nonsense --
unopenable nonsense -- -platform nonsense
unopenable -platform -- -platform -platform   # Qt takes the second as the name
# Without Qt's Wayland plugin (qt6-wayland, only recommended) the line names
# the platform that is missing rather than the display.
if compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null; then
  unopenable nowhere WAYLAND_DISPLAY=nowhere --
else
  unopenable wayland WAYLAND_DISPLAY=nowhere --
fi
# -platform xcb with no DISPLAY: nothing to name but the missing variable.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" -platform xcb \
  >"$work/out" 2>"$work/err" || rc=$?
err=$(cat "$work/err")
{ ((rc == 1)) && (($(wc -l <"$work/err") == 1)) && grep -q 'DISPLAY ist nicht gesetzt' <<<"$err"; } ||
  fail "-platform xcb without DISPLAY: expected one German line and status 1:"$'\n'"status $rc"$'\n'"$err"

((failures == 0)) || exit 1
echo "command line OK"
