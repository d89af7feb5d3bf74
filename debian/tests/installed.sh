# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests: the installed program as a player starts it, by
# its name on a player's PATH (which holds /usr/games), and its upstream
# version.
set -euo pipefail
PATH=$PATH:/usr/games
program=$(command -v tictactoe) || { echo "FAIL: tictactoe is not on PATH ($PATH)" >&2; exit 1; }
version=$(dpkg-query -W -f '${Version}' tictactoe)
version=${version%-*}
