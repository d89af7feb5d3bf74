# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the real program opens under a real window manager on a screen too
small for its window: once the window manager has framed it, the frame lies
wholly on the screen's free area, centred, and as large as fits (it spans
the area in the direction the screen is too small in).

  placement.py WINDOW_MANAGER WIDTHxHEIGHT[@SCALE] [--no-monitor] PROGRAM

SCALE runs the program with QT_SCREEN_SCALE_FACTORS. --no-monitor starts it
while the X server's only monitor is off (Qt 6.4 then has a screen of
0 x 0 pixels), and turns the monitor on once the program has made its
window. (Under icewm, Qt 6.4 keeps the whole screen as the free area of
the screen that then comes, so icewm's task bar is not known to it.)
Everything waits for the state it expects; the timeouts only catch hangs.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import own_session  # noqa: E402
import private_x  # noqa: E402
from Xlib import X, display  # noqa: E402
from Xlib.ext import randr  # noqa: E402

HANG = 120


def wait_for(what, probe):
  """The first true value of probe(), polled; fails after HANG seconds."""
  deadline = time.monotonic() + HANG
  while True:
    value = probe()
    if value:
      return value
    if time.monotonic() > deadline:
      sys.exit("FAIL: %s (waited %d s)" % (what, HANG))
    time.sleep(0.05)


def set_monitor(dpy, on):
  """Turns the server's one output on at its only mode, or off."""
  root = dpy.screen().root
  resources = randr.get_screen_resources(root)
  crtc, output = resources.crtcs[0], resources.outputs[0]
  mode, outputs = (resources.modes[0].id, [output]) if on else (0, [])
  reply = randr.set_crtc_config(dpy, crtc, resources.config_timestamp, 0, 0, mode,
                                randr.Rotate_0, outputs)
  if reply.status != 0:
    sys.exit("FAIL: the X server refused to turn its monitor %s" % ("on" if on else "off"))
  monitors = randr.get_monitors(root).monitors
  if bool(monitors) != on:
    sys.exit("FAIL: the X server has %d monitors after turning its monitor %s"
             % (len(monitors), "on" if on else "off"))


def program_window(dpy):
  """The program's top-level window and its outermost ancestor below the
  root (the window manager's frame, or itself while unframed)."""
  root = dpy.screen().root

  def search(window, top):
    for child in window.query_tree().children:
      wm_class = child.get_wm_class()
      if wm_class and "tictactoe" in wm_class:
        return child, top or child
      found = search(child, top or child)
      if found:
        return found
    return None

  try:
    return search(root, None)
  except Exception:  # a window went away while the tree was read
    return None


def wait_for_manager(dpy, manager):
  """Waits until the window manager frames a window of the test's own:
  openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it handles
  the windows mapped meanwhile, and may drop a request to map one then,
  so the probe asks again each second until it is framed."""
  root = dpy.screen().root
  probe = root.create_window(0, 0, 16, 16, 0, dpy.screen().root_depth)
  deadline = time.monotonic() + HANG
  while probe.query_tree().parent == root:
    if time.monotonic() > deadline:
      sys.exit("FAIL: %s framed no window (waited %d s)" % (manager, HANG))
    probe.map()
    dpy.sync()
    asked = time.monotonic()
    while probe.query_tree().parent == root and time.monotonic() - asked < 1:
      time.sleep(0.05)
  probe.destroy()
  dpy.sync()


def free_area(dpy):
  root = dpy.screen().root
  atom = dpy.intern_atom("_NET_WORKAREA")
  prop = root.get_full_property(atom, X.AnyPropertyType)
  if prop and len(prop.value) >= 4:
    return tuple(prop.value[:4])
  geometry = root.get_geometry()
  return (0, 0, geometry.width, geometry.height)


def outer_geometry(window):
  g = window.get_geometry()
  origin = window.translate_coords(window.query_tree().root, 0, 0)
  border = g.border_width
  return (-origin.x - border, -origin.y - border, g.width + 2 * border, g.height + 2 * border)


def main():
  args = own_session.in_own_session(sys.argv)
  no_monitor = "--no-monitor" in args
  if no_monitor:
    args.remove("--no-monitor")
  if len(args) != 4:
    sys.exit(__doc__)
  manager, screen, program = args[1:]
  size, _, scale = screen.partition("@")
  width, height = (int(n) for n in size.split("x"))
  scale = float(scale or 1)
  # Rounding of the frame to Qt's logical pixels may cost a device pixel at
  # each edge.
  slack = int(scale)

  log = tempfile.TemporaryFile()
  processes = []

  def stop():
    for proc in reversed(processes):
      private_x.stop(proc, 20)

  try:
    xvfb, name = private_x.start_xvfb(log, (width, height))
    processes.append(xvfb)
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    dpy = display.Display(name)
    root = dpy.screen().root
    if no_monitor:
      set_monitor(dpy, False)
    processes.append(subprocess.Popen([manager], env=env, stdout=log, stderr=log))
    wait_for_manager(dpy, manager)
    if scale != 1:
      env["QT_SCREEN_SCALE_FACTORS"] = "%g" % scale
    processes.append(subprocess.Popen([program], env=env, stdout=log, stderr=log))

    if no_monitor:
      # The program has made its window (shown or not): the monitor returns.
      wait_for("the program made no window while no monitor was active",
               lambda: program_window(dpy))
      set_monitor(dpy, True)

    last = {}

    def framed():
      found = program_window(dpy)
      if not found:
        return None
      client, frame = found
      state = client.get_attributes().map_state
      last.update(window="0x%x" % client.id, frame="0x%x" % frame.id, map_state=state)
      if state != X.IsViewable or frame == client:
        return None
      return client, frame

    def placed():
      found = framed()
      if not found:
        return False
      client, frame = found
      try:
        outer, inner = outer_geometry(frame), outer_geometry(client)
      except Exception:
        return False
      area = free_area(dpy)
      last.update(outer=outer, inner=inner, area=area)
      ax, ay, aw, ah = area
      fx, fy, fw, fh = outer
      inside = ax <= fx and ay <= fy and fx + fw <= ax + aw and fy + fh <= ay + ah
      centred = (abs(2 * (fx - ax) + fw - aw) <= 2 * slack and
                 abs(2 * (fy - ay) + fh - ah) <= 2 * slack)
      spans = fw >= aw - slack or fh >= ah - slack
      return inside and centred and spans

    deadline = time.monotonic() + HANG
    while not placed():
      if processes[-1].poll() is not None:
        sys.exit("FAIL: the program exited with status %s" % processes[-1].returncode)
      if time.monotonic() > deadline:
        sys.exit("FAIL: the frame is not wholly on the free area, centred and as large as "
                 "fits: %s" % (last or "the window was never framed and shown"))
      time.sleep(0.05)
    print("%s %s%s: frame %d,%d %dx%d, window %d,%d %dx%d, free area %d,%d %dx%d, screen %dx%d"
          % ((manager, screen, " from no monitor" if no_monitor else "") + last["outer"] +
             last["inner"] + last["area"] + (width, height)))
  except private_x.XvfbFailure as failure:
    sys.exit("FAIL: %s" % failure)
  finally:
    stop()
    log.seek(0)
    output = log.read().decode(errors="replace").strip()
    if output:
      print("--- output of the X server, the window manager and the program\n" + output)


if __name__ == "__main__":
  main()
