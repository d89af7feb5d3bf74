# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server for a test: Xvfb on the first free display."""

import os
import select
import subprocess
import time


class XvfbFailure(Exception):
  pass


def start_xvfb(log, screen=(1280, 1024)):
  """Starts Xvfb on the first free display, which it reports through
  -displayfd once it accepts clients; its output goes to `log`. The server
  keeps running when its last client leaves (-noreset), so a test may start
  the program again and again. Returns the process and the display's name;
  raises XvfbFailure if no display is given within 20 s."""
  read_end, write_end = os.pipe()
  proc = subprocess.Popen(
      ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
       "-nolisten", "tcp", "-noreset"],
      pass_fds=(write_end,), stdout=log, stderr=log)
  os.close(write_end)
  number = b""
  deadline = time.monotonic() + 20
  while not number.endswith(b"\n"):
    left = deadline - time.monotonic()
    if left <= 0 or not select.select([read_end], [], [], left)[0]:
      proc.kill()
      raise XvfbFailure("Xvfb gave no display number within 20 s")
    chunk = os.read(read_end, 16)
    if not chunk:
      raise XvfbFailure("Xvfb exited with status %s before giving a display" % proc.wait())
    number += chunk
  os.close(read_end)
  return proc, ":" + number.decode().strip()


def stop(process, grace=10):
  """Asks a process to end, and kills it if it has not within `grace` s."""
  if process is None or process.poll() is not None:
    return
  process.terminate()
  try:
    process.wait(grace)
  except subprocess.TimeoutExpired:
    process.kill()
    process.wait()
