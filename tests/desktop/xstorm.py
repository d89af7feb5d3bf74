#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A storm of X events on the real program, from outside, as a user and a
window manager make them.

Starts a private X server (Xvfb -displayfd) with openbox, starts PROGRAM on
it and drives it through XTest and window manager requests: clicks anywhere
in the window (the board, the buttons, the spin field and its arrows),
right-clicks that open the spin field's context menu and clicks into that
menu, keys and garbage typed into the spin field, the wheel, resizes from
tiny to large, iconify, maximize, fullscreen, moves, another window taking
the focus, series started and stopped at full rate. Between bursts the
program must answer _NET_WM_PING. At random moments, some of them right
after a right-click on the spin field, the window manager closes the
window; the program must then let go of the display and exit with status 0
and leave no process behind, and is started again. How soon it answers
and exits is measured (bench/xstorm-times.py); the limits here, a minute,
only catch a program that hangs. The storm runs in a D-Bus session of its
own (dbus-run-session), as a desktop gives one: the bus is not the
program's, and anything the program itself leaves running is.

The storm watches the window manager as well as the program: openbox
exiting mid-storm is told as such (and openbox started again), and every
WM_DELETE_WINDOW sent to the program is seen (X's RECORD extension), so a
close the window manager made of its own accord is told from the storm's
own closes and from a program that exits unasked.

TICTAC_XSTORM_EVENTS sets the number of X events (requests that reach the
program: each fake pointer or key event, each window manager request),
TICTAC_XSTORM_SEED the seed; a failure prints the seed to replay it.
TICTAC_XSTORM_MAX_SIZE (WIDTHxHEIGHT) bounds the largest resize.
"""

import ctypes
import os
import threading
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from collections import deque

from own_session import in_own_session
from private_x import XvfbFailure, start_xvfb, stop
from window_layout import Layout

from Xlib import X, XK, Xatom, display, error, protocol
from Xlib.ext import record, xtest

DEFAULT_EVENTS = 3000
DEFAULT_SEED = 20261216
SCREEN = (1280, 1024)
TITLE = "Tic-Tac-Toe"
# Only a program (or window manager) that hangs takes this long to answer a
# ping, to show its window, or to let go of the display and exit after a
# close, even under a sanitizer on a busy machine.
HANG = 60.0
# The window manager may exit this often in a run before the storm gives up.
WM_RESTARTS = 5

# The window's layout, in client coordinates: the side panel's controls
# sit at fixed places, the board fills the rest right of the panel.
LAYOUT = Layout()
PANEL_WIDTH = LAYOUT.panel_width
NEW_GAME = LAYOUT.rect("newGameButton")
CHECK_BOX = LAYOUT.rect("computerBeginsBox")
SPIN = LAYOUT.rect("intelligenceField")
SERIES = LAYOUT.rect("seriesButton")
SHIPPED_SIZE = LAYOUT.window_size
# The spin field's arrows, at its right end.
SPIN_ARROWS = (SPIN[0] + SPIN[2] - 12, SPIN[1], 12, SPIN[3])

# Keys that openbox leaves alone (no Alt, no Super, no Print), and what
# gets typed into the spin field.
KEYS = ["Return", "KP_Enter", "space", "Tab", "Escape", "Up", "Down", "Page_Up",
        "Page_Down", "Home", "End", "BackSpace", "Delete", "Left", "Right", "F1", "Menu"]
GARBAGE = "0123456789-+.,e abcxyzQ%!/"
CTRL_KEYS = ["a", "z", "y", "x", "c", "v"]

PR_SET_CHILD_SUBREAPER = 36
# The core protocol's SendEvent request.
SEND_EVENT = 25


class Failure(Exception):
  pass


class WindowManagerGone(Exception):
  """The window manager exited: what followed is not the program's doing."""


class DeleteWatch:
  """Every WM_DELETE_WINDOW that any client sends to any window, through X's
  RECORD extension on connections of its own: the window manager's closes,
  asked for by the storm or not."""

  def __init__(self, name):
    self.control = display.Display(name)
    self.data = display.Display(name)
    if not self.control.has_extension("RECORD"):
      raise Failure("the X server has no RECORD extension")
    self.protocols = self.control.intern_atom("WM_PROTOCOLS")
    self.delete = self.control.intern_atom("WM_DELETE_WINDOW")
    # A message of the watch's own to a window of its own marks how far the
    # recording has come.
    self.mark = self.control.intern_atom("TICTAC_XSTORM_MARK")
    self.marker = self.control.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    self.marks = 0
    self.marks_seen = 0
    self.lock = threading.Lock()
    self.seen = []  # (monotonic time, window)
    self.context = self.control.record_create_context(
        0, [record.AllClients],
        [{"core_requests": (SEND_EVENT, SEND_EVENT), "core_replies": (0, 0),
          "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
          "delivered_events": (0, 0), "device_events": (0, 0), "errors": (0, 0),
          "client_started": False, "client_died": False}])
    self.control.sync()
    self.thread = threading.Thread(target=self.watch, daemon=True)
    self.thread.start()

  def watch(self):
    try:
      self.data.record_enable_context(self.context, self.on_data)
    except Exception:  # the server went away at the end
      pass

  def on_data(self, reply):
    if reply.category != record.FromClient:
      return
    data = reply.data
    # SendEvent: opcode, propagate, length, destination, event mask, then
    # the 32 bytes of the event; a ClientMessage holds its window, its
    # type and then its data.
    while len(data) >= 44:
      if data[0] == SEND_EVENT and data[12] & 0x7F == X.ClientMessage:
        window, kind, first = (int.from_bytes(data[o:o + 4], sys.byteorder) for o in (16, 20, 24))
        with self.lock:
          if kind == self.protocols and first == self.delete:
            self.seen.append((time.monotonic(), window))
          elif kind == self.mark and window == self.marker.id:
            self.marks_seen = first
      length = int.from_bytes(data[2:4], sys.byteorder) * 4
      if length <= 0:
        break
      data = data[length:]

  def sent_to(self, window, since):
    """The times WM_DELETE_WINDOW was sent to `window` since `since`,
    everything the server handled until now included: the watch waits for
    a mark sent after it."""
    self.marks += 1
    ev = protocol.event.ClientMessage(window=self.marker, client_type=self.mark,
                                      data=(32, [self.marks, 0, 0, 0, 0]))
    self.marker.send_event(ev, event_mask=0)
    self.control.sync()
    deadline = time.monotonic() + HANG
    while True:
      with self.lock:
        if self.marks_seen >= self.marks:
          return [t for t, w in self.seen if w == window and t >= since]
      if time.monotonic() > deadline or not self.thread.is_alive():
        raise Failure("the X server's RECORD extension reported nothing for %.0f s" % HANG)
      time.sleep(0.005)

  def close(self):
    try:
      self.control.record_disable_context(self.context)
      self.control.record_free_context(self.context)
      self.control.sync()
    except Exception:
      pass


def env_int(name, default):
  value = os.environ.get(name, "")
  return int(value) if value.strip() else default


def env_size(name, default):
  value = os.environ.get(name, "").strip()
  if not value:
    return default
  w, h = value.lower().split("x")
  return int(w), int(h)


class Storm:
  def __init__(self, program, seed, budget, max_size, workdir):
    self.program = program
    self.seed = seed
    self.budget = budget
    self.max_size = max_size
    self.workdir = workdir
    self.rng = random.Random(seed)
    self.sent = 0
    self.history = deque(maxlen=30)
    self.stats = {"closes": 0, "menu closes": 0, "closes after series clicks": 0,
                  "starts": 0, "pings": 0, "bursts": 0, "skipped clicks": 0}
    # Every ping's answer and every close's, in seconds.
    self.ping_times = []
    self.disconnect_times = []
    self.exit_times = []
    self.wm_restarts = 0
    self.wm_closes = 0
    self.watch = None
    self.proc = None
    self.proc_log = None
    self.series_clicks = 0
    self.stealer_mapped = False

  # ---- set-up -------------------------------------------------------------

  def open(self, name):
    self.d = display.Display(name)
    if not self.d.has_extension("XTEST"):
      raise Failure("the X server has no XTEST extension")
    self.screen = self.d.screen()
    self.root = self.screen.root
    # Qt answers a ping to the root window for StructureNotify listeners.
    self.root.change_attributes(event_mask=X.StructureNotifyMask)
    atom = lambda n: self.d.intern_atom(n)
    self.a = {n: atom(n) for n in [
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING",
        "_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_CLOSE_WINDOW", "_NET_ACTIVE_WINDOW",
        "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_FULLSCREEN", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"]}
    self.stealer = self.root.create_window(
        0, 0, 240, 120, 0, self.screen.root_depth, X.InputOutput, X.CopyFromParent,
        background_pixel=self.screen.black_pixel)
    self.stealer.set_wm_name("Störenfried")
    self.stealer.set_wm_protocols([self.a["WM_DELETE_WINDOW"]])
    self.shift = self.d.keysym_to_keycode(XK.XK_Shift_L)
    self.control = self.d.keysym_to_keycode(XK.XK_Control_L)
    self.d.sync()

  def start_wm(self):
    self.wm = subprocess.Popen(["openbox", "--sm-disable"],
                               env=dict(os.environ, DISPLAY=self.display_name),
                               stdout=self.workdir_log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + HANG
    while time.monotonic() < deadline:
      if self.wm_check_window():
        return
      if self.wm.poll() is not None:
        raise Failure("openbox exited with status %d as it started" % self.wm.returncode)
      time.sleep(0.05)
    raise Failure("openbox did not start within %d s" % HANG)

  def wm_check_window(self):
    """The window manager's _NET_SUPPORTING_WM_CHECK window, while it is there."""
    prop = self.root.get_full_property(self.a["_NET_SUPPORTING_WM_CHECK"], Xatom.WINDOW)
    if not prop or not prop.value:
      return None
    try:
      w = self.d.create_resource_object("window", prop.value[0])
      w.get_attributes()
      return w
    except error.BadWindow:
      return None

  def wm_gone(self):
    """Why the window manager is no longer there, or None while it is."""
    if self.wm.poll() is not None:
      return "openbox exited with status %d" % self.wm.returncode
    if self.wm_check_window() is None:
      return "openbox's check window is gone"
    return None

  def fail(self, message):
    """A failure of the program's, unless the window manager has gone."""
    gone = self.wm_gone()
    if gone:
      raise WindowManagerGone("%s (event %d); before that: %s" % (gone, self.sent, message))
    raise Failure(message)

  def recover_wm(self, why):
    """Starts the window manager again after it exited mid-storm, and picks
    the storm up where the program now stands."""
    self.wm_restarts += 1
    print("note: %s; openbox started again" % why, file=sys.stderr)
    self.note("the window manager gone: %s" % why)
    if self.wm_restarts > WM_RESTARTS:
      raise Failure("the window manager exited %d times: %s" % (self.wm_restarts, why))
    if self.wm.poll() is None:
      self.wm.terminate()
      self.wm.wait(HANG)
    self.start_wm()
    if self.proc is None:
      self.start_program()
    elif self.proc.poll() is not None:
      # Closed, or left without its window manager: either way the program
      # must have ended cleanly.
      self.after_exit("after the window manager went")
      self.start_program()
    else:
      self.win = self.wait_window(self.proc.pid, "again after openbox came back", wake=True)
      self.frame = self.top_level(self.win)
      self.ping()

  # ---- the program --------------------------------------------------------

  def start_program(self):
    self.proc_log = tempfile.TemporaryFile(dir=self.workdir)
    env = dict(os.environ, DISPLAY=self.display_name, QT_QPA_PLATFORM="xcb",
               LANG="de_DE.UTF-8")
    env.pop("LC_ALL", None)
    self.started_at = time.monotonic()
    self.proc = subprocess.Popen([self.program], env=env, stdout=self.proc_log,
                                 stderr=subprocess.STDOUT)
    self.stats["starts"] += 1
    self.series_clicks = 0
    self.note("start pid %d" % self.proc.pid)
    self.win = self.wait_window(self.proc.pid, "")
    self.frame = self.top_level(self.win)
    self.id_mask = self.d.display.info.resource_id_mask
    self.client_base = self.win.id & ~self.id_mask
    if not self.client_windows():
      raise Failure("the program has no window on the root to watch its connection by")
    # Up and answering before the storm goes on.
    self.ping()

  def wait_window(self, pid, when, wake=False):
    """The program's window, once the window manager manages it; with
    `wake`, a window the new window manager found iconified (as the storm
    may have left it) is brought back first."""
    deadline = time.monotonic() + HANG
    woken = 0.0
    while time.monotonic() < deadline:
      if self.proc.poll() is not None:
        self.fail("the program exited with status %d before showing its window%s"
                  % (self.proc.returncode, when and " " + when))
      w = self.find_window(pid)
      if w is not None and self.top_level(w) != w:
        return w
      if wake and time.monotonic() - woken > 1:
        hidden = self.find_window(pid, viewable=False)
        if hidden is not None:
          self.activate(hidden)
          self.d.flush()
          woken = time.monotonic()
      if self.wm_gone():
        self.fail("no window %r%s" % (TITLE, when and " " + when))
      time.sleep(0.02)
    self.fail("no window %r within %d s%s" % (TITLE, HANG, when and " " + when))

  def find_window(self, pid, viewable=True):
    self.drain()
    prop = self.root.get_full_property(self.a["_NET_CLIENT_LIST"], Xatom.WINDOW)
    for wid in (prop.value if prop else []):
      w = self.d.create_resource_object("window", wid)
      try:
        p = w.get_full_property(self.a["_NET_WM_PID"], Xatom.CARDINAL)
        if not p or p.value[0] != pid:
          continue
        name = w.get_full_property(self.a["_NET_WM_NAME"], self.a["UTF8_STRING"])
        if name and name.value.decode("utf-8", "replace") == TITLE:
          if not viewable or w.get_attributes().map_state == X.IsViewable:
            return w
      except error.BadWindow:
        continue
    return None

  def top_level(self, w):
    while True:
      tree = w.query_tree()
      if tree.parent == self.root or tree.parent == 0:
        return w
      w = tree.parent

  def program_output(self):
    if self.proc_log is None:
      return ""
    self.proc_log.seek(0)
    return self.proc_log.read().decode("utf-8", "replace")

  def check_output(self):
    out = self.program_output()
    for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                 "QObject::", "ASSERT"):
      if mark in out:
        raise Failure("the program reported %r:\n%s" % (mark, out[-4000:]))

  def leftovers(self):
    # The storm is a subreaper: whatever the program left running is ours.
    mine = os.getpid()
    known = {self.xvfb.pid, self.wm.pid}
    found = []
    for entry in os.listdir("/proc"):
      if not entry.isdigit() or int(entry) in known:
        continue
      try:
        with open("/proc/%s/stat" % entry) as f:
          fields = f.read().rsplit(")", 1)[1].split()
      except OSError:
        continue
      if int(fields[1]) == mine and fields[0] != "Z":
        with open("/proc/%s/cmdline" % entry, "rb") as f:
          found.append("%s %s" % (entry, f.read().replace(b"\0", b" ").decode(errors="replace")))
    return found

  def end_leftovers(self, found):
    # They are the storm's now; none may outlive it.
    for entry in found:
      try:
        os.kill(int(entry.split()[0]), signal.SIGKILL)
      except OSError:
        pass

  # ---- X requests ---------------------------------------------------------

  def note(self, what):
    self.history.append("#%d %s" % (self.sent, what))

  def drain(self):
    replies = []
    while self.d.pending_events():
      e = self.d.next_event()
      if e.type == X.ClientMessage and e.client_type == self.a["WM_PROTOCOLS"]:
        replies.append(e)
    return replies

  def client_message(self, window, kind, data):
    ev = protocol.event.ClientMessage(window=window, client_type=self.a[kind],
                                      data=(32, (data + [0] * 5)[:5]))
    self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    self.sent += 1

  def client_rect(self):
    g = self.win.get_geometry()
    origin = self.root.translate_coords(self.win, 0, 0)
    return origin.x, origin.y, g.width, g.height

  def clickable(self, x, y):
    # Only points on the screen over the game's frame or over a popup of
    # its own (the context menu): never the title bar, the desktop or
    # another window, where openbox's menus or close button would answer.
    if not (0 <= x < SCREEN[0] and 0 <= y < SCREEN[1]):
      return False
    child = self.root.translate_coords(self.root, x, y).child
    cid = getattr(child, "id", child)
    if cid == 0 or cid == self.stealer.id:
      return False
    if cid == self.frame.id:
      return True
    try:
      w = self.d.create_resource_object("window", cid)
      return bool(w.get_attributes().override_redirect)
    except error.BadWindow:
      return False

  def click(self, cx, cy, button=1, hold=0.0, screen_point=False):
    """Clicks at client point (cx, cy) (or at a screen point), if the game is there."""
    if screen_point:
      x, y = cx, cy
    else:
      ox, oy, w, h = self.client_rect()
      if not (0 <= cx < w and 0 <= cy < h):
        self.stats["skipped clicks"] += 1
        return False
      x, y = ox + cx, oy + cy
    if not self.clickable(x, y):
      self.stats["skipped clicks"] += 1
      return False
    self.note("button %d at %d,%d" % (button, cx, cy))
    xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
    xtest.fake_input(self.d, X.ButtonPress, button)
    if hold:
      self.d.sync()
      time.sleep(hold)
    xtest.fake_input(self.d, X.ButtonRelease, button)
    self.d.sync()
    self.sent += 3
    return True

  def key(self, name, ctrl=False):
    keysym = XK.string_to_keysym(name)
    codes = list(self.d.keysym_to_keycodes(keysym)) if keysym else []
    if not codes:
      return
    code, index = codes[0]
    mods = ([self.control] if ctrl else []) + ([self.shift] if index % 2 == 1 else [])
    for m in mods:
      xtest.fake_input(self.d, X.KeyPress, m)
    xtest.fake_input(self.d, X.KeyPress, code)
    xtest.fake_input(self.d, X.KeyRelease, code)
    for m in reversed(mods):
      xtest.fake_input(self.d, X.KeyRelease, m)
    self.d.sync()
    self.sent += 2 + 2 * len(mods)

  def type_char(self, ch):
    names = {"-": "minus", "+": "plus", ".": "period", ",": "comma", " ": "space",
             "%": "percent", "!": "exclam", "/": "slash"}
    self.key(names.get(ch, ch))

  def ping(self):
    self.drain()
    stamp = 1000 + self.stats["pings"]
    ev = protocol.event.ClientMessage(
        window=self.win, client_type=self.a["WM_PROTOCOLS"],
        data=(32, [self.a["_NET_WM_PING"], stamp, self.win.id, 0, 0]))
    started = time.monotonic()
    self.win.send_event(ev, event_mask=0)
    self.d.flush()
    self.sent += 1
    self.stats["pings"] += 1
    while True:
      for e in self.drain():
        if e.data[1][0] == self.a["_NET_WM_PING"] and e.data[1][1] == stamp:
          self.ping_times.append(time.monotonic() - started)
          return
      left = started + HANG - time.monotonic()
      if left <= 0:
        self.fail("no answer to _NET_WM_PING within %.0f s%s" % (HANG, self.stacks()))
      if self.proc.poll() is not None:
        self.exited_unasked()
        return
      select.select([self.d.fileno()], [], [], min(left, 0.05))

  def window_gone(self):
    try:
      self.win.get_attributes()
      return False
    except error.BadWindow:
      return True

  def exited_unasked(self):
    """The program exited while the storm had not closed it: fine if the
    window manager closed it of its own accord (it sent WM_DELETE_WINDOW),
    the program's fault if nothing did. Then it is started again."""
    closes = self.watch.sent_to(self.win.id, self.started_at)
    if not closes:
      self.fail("the program exited with status %d without being closed"
                % self.proc.returncode)
    self.wm_closes += 1
    self.note("the window manager closed the window of its own accord")
    self.after_exit("a close the window manager made of its own accord")
    self.start_program()

  def client_windows(self):
    """The program's windows that are children of the root: Qt keeps a few
    there (its client leader, its selection owner) until it disconnects."""
    return [c for c in self.root.query_tree().children
            if c.id & ~self.id_mask == self.client_base]

  def stacks(self):
    """Where the program's threads are, if gdb is there to say it."""
    if self.proc is None or self.proc.poll() is not None:
      return ""
    try:
      out = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-nx",
                            "-ex", "thread apply all bt 40"],
                           capture_output=True, text=True, timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired):
      return ""
    frames = [line for line in out.splitlines() if line.startswith(("#", "Thread"))]
    return "\n  stacks:\n    " + "\n    ".join(frames) if frames else ""

  def close(self, why, after_request=None):
    self.note("close (%s)" % why)
    self.stats["closes"] += 1
    if self.series_clicks:
      self.stats["closes after series clicks"] += 1
    started = time.monotonic()
    # As a pager or the close button asks it: openbox sends WM_DELETE_WINDOW.
    self.client_message(self.win, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])
    self.d.flush()
    if after_request:
      after_request()
    # The program lets go of the display (its event loop has ended and
    # QApplication is gone), then the process exits; both are timed, and a
    # minute of neither is a hang.
    disconnected = None
    while True:
      now = time.monotonic() - started
      if disconnected is None and not self.client_windows():
        disconnected = now
      if self.proc.poll() is not None:
        break
      if self.wm.poll() is not None:
        self.fail("the program still ran as openbox exited, %.1f s after the close (%s)" % (now, why))
      if now > HANG:
        popups = self.describe_popups()
        where = ("still held the display" if disconnected is None
                 else "had let go of the display after %.0f ms but still ran" % (disconnected * 1000))
        if not self.watch.sent_to(self.win.id, started):
          where += " (the window manager never sent it WM_DELETE_WINDOW)"
        self.fail("%.0f s after the window manager was asked to close its window (%s) the program "
                  "%s%s%s" % (now, why, where, popups, self.stacks()))
      time.sleep(0.002)
    took = time.monotonic() - started
    if disconnected is None:
      disconnected = took
    self.disconnect_times.append(disconnected)
    self.exit_times.append(took)
    self.after_exit("after a close (%s)" % why)

  def after_exit(self, why):
    """The program's end after a close: status 0, nothing reported, nothing
    left running."""
    if self.proc.returncode != 0:
      raise Failure("the program exited with status %d %s" % (self.proc.returncode, why))
    self.check_output()
    left = self.leftovers()
    if left:
      self.end_leftovers(left)
      raise Failure("the program left processes behind: %s" % "; ".join(left))
    self.proc_log.close()
    self.proc, self.proc_log = None, None
    self.drain()

  def describe_popups(self):
    found = []
    for child in self.root.query_tree().children:
      try:
        attrs = child.get_attributes()
        if attrs.override_redirect and attrs.map_state == X.IsViewable:
          g = child.get_geometry()
          found.append("%dx%d+%d+%d" % (g.width, g.height, g.x, g.y))
      except error.BadWindow:
        pass
    return "; popups still mapped: " + ", ".join(found) if found else ""

  # ---- actions ------------------------------------------------------------

  def uniform(self, lo, hi):
    return self.rng.randint(lo, hi)

  def inside(self, rect):
    x, y, w, h = rect
    return x + self.uniform(1, w - 2), y + self.uniform(1, h - 2)

  def set_state(self, action, *atoms):
    # 0 remove, 1 add, 2 toggle
    data = [action] + [self.a[n] for n in atoms] + [0] * (2 - len(atoms)) + [2]
    self.client_message(self.win, "_NET_WM_STATE", data)

  def activate(self, window):
    self.client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

  def resize(self, w, h, x=None, y=None):
    args = {"width": max(1, w), "height": max(1, h)}
    if x is not None:
      args.update(x=x, y=y)
    self.note("configure %s" % args)
    self.win.configure(**args)
    self.d.sync()
    self.sent += 1

  def restore(self):
    """Brings the window back to its shipped size, on screen and in front,
    so that the spin field and the series button can be reached."""
    self.note("restore")
    if self.stealer_mapped:
      self.stealer.unmap()
      self.stealer_mapped = False
    self.set_state(0, "_NET_WM_STATE_FULLSCREEN")
    self.set_state(0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
    self.activate(self.win)
    self.resize(*SHIPPED_SIZE, x=40, y=40)
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
      self.drain()
      x, y, w, h = self.client_rect()
      if (w, h) == SHIPPED_SIZE and self.clickable(x + SPIN[0] + 20, y + SPIN[1] + 10) and \
         self.clickable(x + SERIES[0] + 20, y + SERIES[1] + 10):
        return True
      time.sleep(0.01)
    return False

  def act(self):
    r = self.uniform(0, 99)
    _, _, w, h = self.client_rect()
    if r < 30:  # the board
      self.click(self.uniform(PANEL_WIDTH, max(PANEL_WIDTH, w - 1)), self.uniform(0, h - 1))
    elif r < 38:  # anywhere, any button but the context menu's
      self.click(self.uniform(0, w - 1), self.uniform(0, h - 1), button=self.rng.choice([1, 1, 1, 2]))
    elif r < 46:  # a control
      rect = self.rng.choice([NEW_GAME, CHECK_BOX, SPIN, SERIES, SPIN_ARROWS])
      if rect == SERIES:
        self.series_clicks += 1
      self.click(*self.inside(rect))
    elif r < 50:  # series started and stopped at full rate
      for _ in range(self.uniform(1, 4)):
        self.series_clicks += 1
        self.click(*self.inside(SERIES))
    elif r < 56:  # the spin field's context menu, and what follows it
      x, y = self.inside(SPIN)
      if self.click(x, y, button=3):
        follow = self.uniform(0, 5)
        if follow < 3:  # into the menu, or near it
          self.click(x + self.uniform(-10, 160), y + self.uniform(-10, 230))
        elif follow == 3:
          self.key("Escape")
        elif follow == 4:
          for _ in range(self.uniform(1, 6)):
            self.key(self.rng.choice(["Down", "Up", "Return", "Escape"]))
    elif r < 66:  # garbage into the spin field
      if self.click(*self.inside(SPIN)):
        if self.uniform(0, 2) == 0:
          self.key("a", ctrl=True)
        for _ in range(self.uniform(1, 8)):
          if self.uniform(0, 9) == 0:
            self.key(self.rng.choice(CTRL_KEYS), ctrl=True)
          else:
            self.type_char(self.rng.choice(GARBAGE))
    elif r < 71:  # keys wherever the focus is
      for _ in range(self.uniform(1, 3)):
        self.key(self.rng.choice(KEYS))
    elif r < 74:  # the wheel over the spin field
      self.click(*self.inside(SPIN), button=self.rng.choice([4, 5]))
    elif r < 81:  # resizes, tiny to large
      k = self.uniform(0, 9)
      if k < 3:
        self.resize(self.uniform(1, 260), self.uniform(1, 120))
      elif k < 5:
        self.resize(*SHIPPED_SIZE)
      elif k < 8:
        self.resize(self.uniform(1, SCREEN[0]), self.uniform(1, SCREEN[1]))
      else:
        self.resize(self.uniform(1, self.max_size[0]), self.uniform(1, self.max_size[1]))
    elif r < 83:  # moves, some partly off the screen
      self.note("move")
      self.win.configure(x=self.uniform(-400, SCREEN[0] - 100), y=self.uniform(-200, SCREEN[1] - 100))
      self.d.sync()
      self.sent += 1
    elif r < 86:  # iconify and back
      if self.uniform(0, 1):
        self.note("iconify")
        self.client_message(self.win, "WM_CHANGE_STATE", [3])
      else:
        self.note("activate")
        self.activate(self.win)
    elif r < 89:  # maximize, fullscreen
      atoms = self.rng.choice([("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"),
                               ("_NET_WM_STATE_FULLSCREEN",)])
      action = self.uniform(0, 2)
      self.note("%s %s" % (("remove", "add", "toggle")[action], " ".join(atoms)))
      self.set_state(action, *atoms)
    elif r < 93:  # another window takes the focus, or goes
      if self.stealer_mapped and self.uniform(0, 1):
        self.note("stealer goes")
        self.stealer.unmap()
        self.stealer_mapped = False
        self.sent += 1
      else:
        self.note("stealer takes the focus")
        if not self.stealer_mapped:
          self.stealer.configure(x=self.uniform(0, SCREEN[0] - 240), y=self.uniform(0, SCREEN[1] - 120))
          self.stealer.map()
          self.stealer_mapped = True
          self.sent += 1
        self.activate(self.stealer)
        # Not yet viewable if openbox has not mapped it yet: then only the
        # activation request stands.
        self.stealer.set_input_focus(X.RevertToParent, X.CurrentTime,
                                     onerror=error.CatchError(error.BadMatch))
        self.sent += 1
      self.d.sync()
    elif r < 96:
      time.sleep(self.uniform(0, 30) / 1000)
    else:  # let it settle: a burst of nothing
      self.d.sync()
      time.sleep(self.uniform(0, 3) / 1000)

  def menu_close(self):
    """The window manager's close and a right-click on the spin field within
    0 to 3 ms of each other, either first, often while a series runs: a
    program busy with its series reads both in one go."""
    if not self.restore():
      self.note("restore did not bring the spin field up")
      return False
    series = self.uniform(0, 3) > 0
    if series:
      self.series_clicks += 1
      self.click(*self.inside(SERIES))
      time.sleep(self.uniform(20, 200) / 1000)
    delay = self.rng.choice([0, 0, 0, 0, 0, 1, 2, 3])
    close_first = self.uniform(0, 3) > 0
    x, y = self.inside(SPIN)
    ox, oy, _, _ = self.client_rect()
    if not self.clickable(ox + x, oy + y):
      return False
    why = "%d ms %s a right-click on the spin field%s" % (
        delay, "before" if close_first else "after", " in a series" if series else "")
    self.stats["menu closes"] += 1
    if close_first:
      self.close(why, lambda: self.pause_then(delay, lambda: self.click(ox + x, oy + y, button=3,
                                                                        screen_point=True)))
    else:
      self.click(ox + x, oy + y, button=3, screen_point=True)
      self.pause_then(delay, lambda: None)
      self.close(why)
    return True

  def pause_then(self, ms, what):
    if ms:
      self.d.flush()
      time.sleep(ms / 1000)
    what()

  # ---- the run ------------------------------------------------------------

  def run(self):
    self.workdir_log = open(os.path.join(self.workdir, "x.log"), "wb")
    self.xvfb, self.display_name = start_xvfb(self.workdir_log, SCREEN)
    self.open(self.display_name)
    self.watch = DeleteWatch(self.display_name)
    self.start_wm()
    self.start_program()
    while self.sent < self.budget:
      try:
        self.burst()
      except (WindowManagerGone, error.XError, ConnectionError) as e:
        gone = e if isinstance(e, WindowManagerGone) else self.wm_gone()
        if gone:
          self.recover_wm(str(gone))
        elif self.proc is not None and self.window_gone():
          # The window went while the storm was driving it: the program is
          # on its way out.
          try:
            self.proc.wait(HANG)
          except subprocess.TimeoutExpired:
            self.fail("the program's window went, and the program still ran %.0f s later%s"
                      % (HANG, self.stacks()))
          self.exited_unasked()
        else:
          raise
    self.close("at the end")

  def burst(self):
    self.stats["bursts"] += 1
    end = self.sent + self.uniform(10, 150)
    while self.sent < end:
      self.act()
    self.ping()
    self.check_output()
    # The window manager is checked between bursts, so that no burst runs
    # without one for long.
    gone = self.wm_gone()
    if gone:
      raise WindowManagerGone("%s (event %d)" % (gone, self.sent))
    r = self.uniform(0, 99)
    if r < 8:
      self.close("at a random moment")
    elif r < 28:
      if not self.menu_close():
        self.close("at a random moment")
    else:
      return
    self.start_program()

  def shutdown(self):
    if self.watch is not None:
      self.watch.close()
      self.watch = None
    if self.proc is not None and self.proc.poll() is None:
      self.proc.kill()
      self.proc.wait()
    for p in (getattr(self, "wm", None), getattr(self, "xvfb", None)):
      stop(p, 5)


def main():
  argv = in_own_session(sys.argv)
  if len(argv) != 2:
    sys.exit("usage: %s PROGRAM" % argv[0])
  program = os.path.abspath(argv[1])
  seed = env_int("TICTAC_XSTORM_SEED", DEFAULT_SEED)
  budget = max(1, env_int("TICTAC_XSTORM_EVENTS", DEFAULT_EVENTS))
  max_size = env_size("TICTAC_XSTORM_MAX_SIZE", (3000, 2000))
  ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
  signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
  started = time.monotonic()
  with tempfile.TemporaryDirectory(prefix="xstorm.") as workdir:
    storm = Storm(program, seed, budget, max_size, workdir)
    try:
      storm.run()
    except (Failure, WindowManagerGone, XvfbFailure, error.XError, ConnectionError) as e:
      print("FAIL: xstorm seed %d (replay with TICTAC_XSTORM_SEED=%d), event %d of %d: %s"
            % (seed, seed, storm.sent, budget, e), file=sys.stderr)
      print("  last actions, oldest first:\n    " + "\n    ".join(storm.history), file=sys.stderr)
      out = storm.program_output()
      if out:
        print("  the program's output:\n" + out[-4000:], file=sys.stderr)
      storm.shutdown()
      sys.exit(1)
    finally:
      storm.shutdown()
  s = storm.stats
  slowest = lambda times: max(times, default=0.0) * 1000
  print("xstorm seed %d: %d X events in %.1f s, %d bursts, %d pings (slowest %.0f ms), "
        "%d closes (%d within 3 ms of a right-click on the spin field, %d after series clicks; "
        "slowest: display let go %.0f ms, exit %.0f ms), %d closes the window manager made of "
        "its own accord, %d window manager restarts, %d starts, %d clicks skipped off the window"
        % (seed, storm.sent, time.monotonic() - started, s["bursts"], s["pings"],
           slowest(storm.ping_times), s["closes"], s["menu closes"],
           s["closes after series clicks"], slowest(storm.disconnect_times),
           slowest(storm.exit_times), storm.wm_closes, storm.wm_restarts, s["starts"],
           s["skipped clicks"]))
  return storm


if __name__ == "__main__":
  main()
