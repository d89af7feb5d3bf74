# SPDX-License-Identifier: GPL-3.0-or-later
"""A D-Bus session of the test's own, as a desktop gives every program."""

import os
import shutil
import sys


def in_own_session(argv):
  """Runs the rest of the calling script under dbus-run-session, so the
  program it starts finds a session bus of its own. Without one, Qt's
  accessibility bridge has libdbus start a bus by itself (dbus-launch,
  where dbus-x11 is installed) whose daemon outlives the program, or use
  the bus of whoever runs the test. Returns the script's own arguments."""
  if argv[1:2] == ["--in-session"]:
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
      sys.exit("FAIL: no D-Bus session bus address inside dbus-run-session")
    return argv[:1] + argv[2:]
  if shutil.which("dbus-run-session") is None:
    sys.exit("FAIL: dbus-run-session is missing; 'make deps' installs it (dbus-daemon)")
  os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable,
                                 os.path.abspath(argv[0]), "--in-session"] + argv[1:])
  raise AssertionError("unreachable")
