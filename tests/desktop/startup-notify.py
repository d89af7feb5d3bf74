#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Startup notification, as a launcher starts the program when the
launcher entry says StartupNotify=true, and the program completes it once
its window is up; otherwise the launcher's busy cursor spins until its
timeout.

  startup-notify.py x11 PROGRAM
    On a private Xvfb: the launcher sets DESKTOP_STARTUP_ID, and the
    program must broadcast "remove: ID=..." on the root window
    (_NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO messages).
  startup-notify.py wayland PROGRAM
    Under a headless sway of its own (weston 10 has no xdg-activation): the
    launcher sets XDG_ACTIVATION_TOKEN, and the program must hand the token
    back with xdg_activation_v1.activate on its window's surface, as the
    protocol log (WAYLAND_DEBUG=client) shows. sway refuses to run as root,
    so as root it runs as the user nobody.

Either runs in a D-Bus session of its own and fails unless the completion
arrives; the limit, a minute, only catches a program that hangs."""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from own_session import in_own_session  # noqa: E402
from private_x import XvfbFailure, start_xvfb, stop  # noqa: E402

from Xlib import X, display  # noqa: E402

HANG = 60.0


def fail(message):
  print("FAIL: " + message, file=sys.stderr, flush=True)
  sys.exit(1)


def messages(d, begin, more, deadline):
  """Yields the startup-notification messages broadcast on the root window
  until the deadline: each begins with a _NET_STARTUP_INFO_BEGIN event and
  goes on in _NET_STARTUP_INFO events, 20 bytes each, up to a NUL byte."""
  partial = None
  while time.monotonic() < deadline:
    if not d.pending_events():
      select.select([d.fileno()], [], [], 0.1)
      continue
    event = d.next_event()
    if event.type != X.ClientMessage or event.client_type not in (begin, more):
      continue
    if event.client_type == begin:
      partial = b""
    if partial is None:
      continue
    chunk = bytes(event.data[1])
    partial += chunk.split(b"\0")[0]
    if b"\0" in chunk:
      yield partial.decode("utf-8", "replace")
      partial = None


def on_x11(program):
  startup_id = "tictactoe-startup-test-%d_TIME0" % os.getpid()
  with tempfile.TemporaryFile() as log:
    try:
      xvfb, name = start_xvfb(log)
    except XvfbFailure as e:
      fail(str(e))
    app = None
    try:
      d = display.Display(name)
      root = d.screen().root
      # The protocol's messages go to the root window with this mask.
      root.change_attributes(event_mask=X.PropertyChangeMask)
      begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
      more = d.intern_atom("_NET_STARTUP_INFO")
      d.sync()
      env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", DESKTOP_STARTUP_ID=startup_id)
      env.pop("WAYLAND_DISPLAY", None)
      app = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
      seen = []
      for message in messages(d, begin, more, time.monotonic() + HANG):
        seen.append(message)
        if message.startswith("remove:") and ("ID=%s" % startup_id) in message.split():
          print("startup notification completed: %s" % message, flush=True)
          break
        if app.poll() is not None:
          break
      else:
        fail("no \"remove: ID=%s\" within %.0f s; messages seen: %s" % (startup_id, HANG, seen or "none"))
      if not seen or not seen[-1].startswith("remove:"):
        status = app.poll()
        fail("the program exited with status %s without completing the startup notification; "
             "messages seen: %s" % (status, seen or "none"))
    finally:
      stop(app)
      stop(xvfb)


def on_wayland(program):
  token = "tictactoe-activation-test-%d" % os.getpid()
  with tempfile.TemporaryDirectory(prefix="sway.") as workdir:
    runtime = os.path.join(workdir, "runtime")
    os.mkdir(runtime, 0o700)
    config = os.path.join(workdir, "config")
    with open(config, "w") as f:
      f.write("xwayland disable\noutput HEADLESS-1 resolution 1280x1024\n")
    os.chmod(workdir, 0o755)
    os.chmod(config, 0o644)
    user = []
    if os.geteuid() == 0:
      import pwd
      nobody = pwd.getpwnam("nobody")
      os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
      user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
              "--clear-groups", "--"]
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": workdir,
           "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
           "WLR_LIBINPUT_NO_DEVICES": "1"}
    sway_log = open(os.path.join(workdir, "sway.log"), "w")
    sway = subprocess.Popen(user + ["sway", "-c", config], env=env, stdin=subprocess.DEVNULL,
                            stdout=sway_log, stderr=sway_log)
    app = None
    try:
      deadline = time.monotonic() + HANG
      sockets = []
      while not sockets:
        if sway.poll() is not None or time.monotonic() > deadline:
          with open(sway_log.name) as f:
            fail("sway did not start (status %s):\n%s" % (sway.poll(), f.read()))
        time.sleep(0.05)
        sockets = [n for n in os.listdir(runtime) if re.fullmatch(r"wayland-\d+", n)]
      env = dict(os.environ, WAYLAND_DISPLAY=os.path.join(runtime, sockets[0]),
                 QT_QPA_PLATFORM="wayland", XDG_ACTIVATION_TOKEN=token, WAYLAND_DEBUG="client")
      env.pop("DISPLAY", None)
      app = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
      # libwayland writes an object's id after "@" up to 1.22 (Debian 12)
      # and after "#" from 1.23 on (Debian 13).
      activate = re.compile(r'-> xdg_activation_v1[@#]\d+\.activate\("%s", wl_surface[@#]\d+\)'
                            % re.escape(token))
      bound = False
      deadline = time.monotonic() + HANG
      fd = app.stderr.fileno()
      buffered = b""
      while time.monotonic() < deadline:
        if not select.select([fd], [], [], 0.1)[0]:
          continue
        chunk = os.read(fd, 65536)
        if not chunk:
          break
        buffered += chunk
        *lines, buffered = buffered.split(b"\n")
        for line in lines:
          text = line.decode("utf-8", "replace")
          bound = bound or '.bind(' in text and '"xdg_activation_v1"' in text
          if activate.search(text):
            print("startup notification completed: %s" % text.strip(), flush=True)
            return
      if not bound:
        fail("the program never bound sway's xdg_activation_v1 (status %s)" % app.poll())
      fail("the program did not activate its window with the token %s within %.0f s "
           "(status %s)" % (token, HANG, app.poll()))
    finally:
      stop(app)
      stop(sway)
      sway_log.close()


def main():
  argv = in_own_session(sys.argv)
  if len(argv) != 3 or argv[1] not in ("x11", "wayland"):
    sys.exit("usage: %s x11|wayland PROGRAM" % argv[0])
  if argv[1] == "x11":
    on_x11(argv[2])
  else:
    on_wayland(argv[2])


if __name__ == "__main__":
  main()
