#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program $TICTAC_REAL_PROGRAM, started so that it leaves a process
# running behind it when it exits, as a program that starts a helper and
# forgets it would: a check for left-behind processes must name it.
set -euo pipefail
real=${TICTAC_REAL_PROGRAM:?TICTAC_REAL_PROGRAM names the program}
# Detached from the terminal and the process group, as daemons are; the
# sleep is the program's child once this shell becomes the program.
setsid sleep 600 </dev/null >/dev/null 2>&1 &
exec "$real" "$@"
