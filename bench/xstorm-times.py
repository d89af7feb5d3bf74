#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How soon the real program answers under the external X storm, which the
`xstorm` test runs only for faults: the storm as the test drives it
(tests/desktop/xstorm.py, its events and seed), and of every answer

  - ping: from _NET_WM_PING to the program's answer, after a burst of
    events (the goal: within 1 s);
  - display let go: from the window manager's close to the program's last
    window on the display gone, its event loop over and QApplication gone
    (the goal: within 1 s);
  - exit: from the close to the process's exit.

    xstorm-times.py PROGRAM

TICTAC_XSTORM_EVENTS (3000) and TICTAC_XSTORM_SEED as for the test. Prints
median, 99th percentile and min-max of each."""

import os
import shutil
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests",
                                "desktop"))
MISSING = [tool for tool in ("Xvfb", "openbox", "dbus-run-session") if shutil.which(tool) is None]
try:
  import xstorm  # noqa: E402
except ImportError:
  MISSING.append("python3-xlib")


def figures(name, times):
  if not times:
    return "  %-16s none" % name
  ordered = sorted(times)
  p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
  return "  %-16s %5d: median %6.1f ms, 99%% %6.1f ms, min %6.1f ms, max %7.1f ms" % (
      name, len(times), statistics.median(times) * 1000, p99 * 1000, ordered[0] * 1000,
      ordered[-1] * 1000)


def main():
  if MISSING:
    print("xstorm-times: not measured, missing %s ('make test' installs them)" % ", ".join(MISSING))
    return
  storm = xstorm.main()
  print("xstorm-times (%s, %d cores, load %.1f at the end):" % (os.uname().nodename, os.cpu_count(),
                                                              os.getloadavg()[0]))
  print(figures("ping", storm.ping_times))
  print(figures("display let go", storm.disconnect_times))
  print(figures("exit", storm.exit_times))


if __name__ == "__main__":
  main()
