#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND when what it needs is there; otherwise says what is missing
# and exits 77, which CTest counts as skipped (SKIP_RETURN_CODE), as a
# distribution's build with only its build dependencies has it.
#
#   requires.sh [--tool NAME]... [--python MODULE]... [--file PATH]...
#               [--missing REASON]... -- COMMAND [ARGUMENTS...]
#
# --tool is a command on PATH, --python a module of Debian's Python
# (/usr/bin/python3), --file a file that must exist, --missing a reason
# known at configure time. With TICTAC_REQUIRE_ALL=1 (`make test`, CI) a
# missing requirement fails the test instead, since everything is installed.
set -uo pipefail
missing=()
while (($#)); do
  case $1 in
    --tool) command -v "$2" >/dev/null 2>&1 || missing+=("the command $2"); shift 2 ;;
    --python)
      [[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c "import $2" >/dev/null 2>&1 ||
        missing+=("the Python module $2")
      shift 2 ;;
    --file) [[ -e $2 ]] || missing+=("$2"); shift 2 ;;
    --missing) missing+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--tool|--python|--file|--missing X]... -- COMMAND..." >&2; exit 2 ;;
  esac
done
(($#)) || { echo "usage: $0 [--tool|--python|--file|--missing X]... -- COMMAND..." >&2; exit 2; }
if ((${#missing[@]})); then
  reason=$(printf '%s, ' "${missing[@]}")
  reason=${reason%, }
  if [[ ${TICTAC_REQUIRE_ALL:-} == 1 ]]; then
    echo "FAIL: missing $reason; 'make deps' installs it" >&2
    exit 1
  fi
  echo "SKIP: missing $reason"
  exit 77
fi
exec "$@"
