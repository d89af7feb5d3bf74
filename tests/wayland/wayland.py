#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program natively on Wayland, under a headless weston of its own.

Starts weston with its headless backend and the pixman renderer, in a
runtime directory and on a socket of its own, with the test's weston module
(weston-control.c), which adds a pointer, takes screenshots and closes
windows as the compositor does. Then, in a D-Bus session of its own as on a
desktop, starts PROGRAM on Qt's Wayland platform and checks that

  - its window "Tic-Tac-Toe" comes up, and the board it paints matches the
    empty board as the window library renders it offscreen;
  - a click on the centre cell shows the cross there and then the circle the
    computer answers with, again as rendered offscreen;
  - when the compositor closes the window (xdg_toplevel.close), the program
    exits with status 0;
  - started again, with a click on "Computer gegen Computer" the board on
    screen changes from position to position as the series plays, and a
    close by the compositor while the series runs ends the program with
    status 0 as well.

Usage: wayland.py PROGRAM BOARD_TOOL WESTON_MODULE [FAILURE_DIR]
WESTON_MODULE is NOT-BUILT where libweston was missing at configure time.
BOARD_TOOL is wayland_board (board-on-screen.cpp); on a failed comparison it
leaves the screen's board and the closest rendering in FAILURE_DIR.
Exits 77 when weston cannot start on this machine: nothing was tested then.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from own_session import in_own_session  # noqa: E402
from window_layout import Layout  # noqa: E402

SKIP = 77
TITLE = "Tic-Tac-Toe"
SCREEN = (1280, 1024)
LAYOUT = Layout()
PANEL_WIDTH = LAYOUT.panel_width  # the side panel; the board view fills the rest
SERIES = LAYOUT.rect("seriesButton")  # "Computer gegen Computer", in the window
CENTRE = 5
# The series shows a new position after every pair of moves; its board on
# screen must change this often before the window is closed.
SERIES_CHANGES = 3
# Limits that only a hang reaches, on a busy machine and in the sanitizer
# build alike: how soon the window shows, paints and exits is not the
# test's to judge.
HANG = 60.0
START_LIMIT = HANG
PAINT_LIMIT = HANG
EXIT_LIMIT = HANG


class Failure(Exception):
  pass


class Skip(Exception):
  pass


class Weston:
  def __init__(self, module, workdir):
    self.workdir = workdir
    self.runtime = os.path.join(workdir, "runtime")
    os.mkdir(self.runtime, 0o700)
    self.control_path = os.path.join(workdir, "control")
    self.socket_name = "tictac-wayland-%d" % os.getpid()
    self.log_path = os.path.join(workdir, "weston.log")
    self.out_path = os.path.join(workdir, "weston.out")
    self.module = module
    self.proc = None
    self.conn = None

  def env(self):
    env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.workdir,
               XDG_CONFIG_HOME=os.path.join(self.workdir, "config"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
      env.pop(name, None)
    return env

  def log(self):
    # What weston says before it opens its log goes to its standard error.
    text = ""
    for path in (self.out_path, self.log_path):
      try:
        with open(path, errors="replace") as f:
          text += f.read()
      except OSError:
        pass
    return text[-4000:]

  def start(self):
    env = dict(self.env(), TICTAC_WESTON_CONTROL=self.control_path)
    # Without the shell's animations a window is drawn as it is from its
    # first frame on, not zoomed in or faded over the desktop.
    config = os.path.join(self.workdir, "weston.ini")
    with open(config, "w") as f:
      f.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
              "focus-animation=none\n")
    with open(self.out_path, "wb") as out:
      self.proc = subprocess.Popen(
          ["weston", "--backend=headless-backend.so", "--use-pixman",
           "--width=%d" % SCREEN[0], "--height=%d" % SCREEN[1], "--socket=" + self.socket_name,
           "--idle-time=0", "--config=" + config, "--modules=" + self.module,
           "--log=" + self.log_path],
          env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + HANG
    while time.monotonic() < deadline:
      if self.proc.poll() is not None:
        break
      if os.path.exists(os.path.join(self.runtime, self.socket_name)):
        try:
          self.conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
          self.conn.settimeout(10)
          self.conn.connect(self.control_path)
          self.reader = self.conn.makefile("r")
          return
        except OSError:
          self.conn.close()
          self.conn = None
      time.sleep(0.05)
    state = ("exited with status %d" % self.proc.returncode if self.proc.poll() is not None
             else "gave no socket within %.0f s" % HANG)
    # Up to its modules, everything is weston's own: a backend or shell
    # that cannot start means weston cannot run here. Once it loads the
    # test's module, a failure is the test's.
    if "Loading module '%s'" % self.module not in self.log():
      raise Skip("weston %s before loading the test's module; its log:\n%s" % (state, self.log()))
    raise Failure("weston %s with the test's module loaded; its log:\n%s" % (state, self.log()))

  def ask(self, command):
    try:
      self.conn.sendall((command + "\n").encode())
      answer = self.reader.readline().strip()
    except OSError as e:
      raise Failure("weston's control socket: %s (%s); weston's log:\n%s" % (e, command, self.log()))
    if not answer:
      raise Failure("weston closed the control socket at %r; its log:\n%s" % (command, self.log()))
    if answer.startswith("error"):
      raise Failure("weston's module answered %r to %r" % (answer, command))
    return answer

  def stop(self):
    if self.conn is not None:
      self.conn.close()
    if self.proc is not None and self.proc.poll() is None:
      self.proc.terminate()
      try:
        self.proc.wait(10)
      except subprocess.TimeoutExpired:
        self.proc.kill()
        self.proc.wait()


class Test:
  def __init__(self, program, board_tool, weston, workdir, failure_dir):
    self.program = program
    self.board_tool = board_tool
    self.weston = weston
    self.workdir = workdir
    self.failure_dir = failure_dir
    self.proc = None
    self.log_path = None
    self.shots = 0
    self.figures = []

  def output(self):
    try:
      with open(self.log_path, errors="replace") as f:
        return f.read()[-4000:]
    except OSError:
      return ""

  def start(self, name):
    self.log_path = os.path.join(self.workdir, name + ".log")
    env = dict(self.weston.env(), WAYLAND_DISPLAY=self.weston.socket_name,
               QT_QPA_PLATFORM="wayland", LANG="de_DE.UTF-8",
               # weston draws no title bars, so Qt would draw its own into
               # the window's surface and move the content by their size.
               QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
    env.pop("LC_ALL", None)
    with open(self.log_path, "wb") as log:
      self.proc = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + START_LIMIT
    while time.monotonic() < deadline:
      if self.proc.poll() is not None:
        hint = ""
        if "Could not find the Qt platform plugin" in self.output():
          hint = "\nQt's Wayland platform plugin is missing; 'make deps' installs qt6-wayland"
        raise Failure("the program exited with status %d before showing its window:\n%s%s"
                      % (self.proc.returncode, self.output(), hint))
      if self.locate():
        return
      time.sleep(0.05)
    raise Failure("no window %r within %.0f s; the program's output:\n%s"
                  % (TITLE, START_LIMIT, self.output()))

  def locate(self):
    """Where the window and its board view are on screen now; False while
    the window is not mapped."""
    answer = self.weston.ask("window " + TITLE).split()
    if answer[0] != "window":
      return False
    x, y, w, h, pid = map(int, answer[1:])
    if pid != self.proc.pid:
      raise Failure("the window %r belongs to process %d, not to the program (%d)"
                    % (TITLE, pid, self.proc.pid))
    if w <= PANEL_WIDTH or h <= 0:
      raise Failure("the window is %dx%d, too small for a board beside the panel" % (w, h))
    self.window = (x, y, w, h)
    self.board = (x + PANEL_WIDTH, y, w - PANEL_WIDTH, h)
    return True

  def pointer_away(self):
    """Moves the pointer off the window, where its picture cannot cover
    the board."""
    x, y, w, h = self.window
    for px, py in ((2, 2), (SCREEN[0] - 3, 2), (2, SCREEN[1] - 3), (SCREEN[0] - 3, SCREEN[1] - 3)):
      if not (x <= px < x + w and y <= py < y + h):
        self.weston.ask("move %d %d" % (px, py))
        return
    raise Failure("the window %r covers the whole screen" % (self.window,))

  def wait_for_board(self, boards, what):
    """Screenshots until the board on screen matches exactly one of
    `boards`; returns it."""
    deadline = time.monotonic() + PAINT_LIMIT
    shot = os.path.join(self.workdir, "screen.ppm")
    while True:
      if not self.locate():
        raise Failure("the window %r went away while waiting for %s" % (TITLE, what))
      x, y, w, h = self.board
      self.weston.ask("shot " + shot)
      self.shots += 1
      result = subprocess.run(
          [self.board_tool, "match", shot, str(x), str(y), str(w), str(h),
           "--save", self.failure_dir] + boards, capture_output=True, text=True)
      if result.returncode == 0:
        board = result.stdout.split()[-1]
        figures = next(line for line in result.stdout.splitlines() if line.startswith(board + ":"))
        self.figures.append(figures.split(": ", 1)[1].replace(" (match)", ""))
        return board
      if result.returncode != 1 or time.monotonic() > deadline:
        if self.proc.poll() is not None:
          raise Failure("the program exited with status %d while waiting for %s:\n%s"
                        % (self.proc.returncode, what, self.output()))
        os.makedirs(self.failure_dir, exist_ok=True)
        shutil.copy(shot, os.path.join(self.failure_dir, "screen.ppm"))
        raise Failure("%s did not show on screen within %.0f s; the last comparison:\n%s%s"
                      "the screenshot and the closest rendering are in %s"
                      % (what, PAINT_LIMIT, result.stdout, result.stderr, self.failure_dir))
      time.sleep(0.1)

  def cell_centre(self, n):
    _, _, w, h = self.board
    out = subprocess.run([self.board_tool, "cell", str(w), str(h), str(n)],
                         capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])

  def close(self):
    started = time.monotonic()
    if self.weston.ask("close " + TITLE) != "ok":
      raise Failure("weston found no window %r to close" % TITLE)
    try:
      rc = self.proc.wait(EXIT_LIMIT)
    except subprocess.TimeoutExpired:
      raise Failure("the program still ran %.0f s after the compositor closed its window"
                    % EXIT_LIMIT)
    took = time.monotonic() - started
    if rc != 0:
      raise Failure("the program exited with status %d after the compositor closed its window:\n%s"
                    % (rc, self.output()))
    for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
      if mark in self.output():
        raise Failure("the program reported %r:\n%s" % (mark, self.output()))
    return took

  def board_pixels(self):
    """The board view's pixels in a screenshot now, as bytes."""
    if not self.locate():
      raise Failure("the window %r went away during the series" % TITLE)
    shot = os.path.join(self.workdir, "series.ppm")
    self.weston.ask("shot " + shot)
    self.shots += 1
    with open(shot, "rb") as f:
      data = f.read()
    # A binary PPM: "P6", width, height and the maximum value, each
    # followed by one whitespace byte, then three bytes a pixel.
    fields, at = [], 0
    while len(fields) < 4:
      while data[at:at + 1].isspace():
        at += 1
      end = at
      while not data[end:end + 1].isspace():
        end += 1
      fields.append(data[at:end])
      at = end
    at += 1
    if fields[0] != b"P6":
      raise Failure("weston's screenshot is no binary PPM")
    width = int(fields[1])
    x, y, w, h = self.board
    return b"".join(data[at + 3 * ((y + row) * width + x):at + 3 * ((y + row) * width + x + w)]
                    for row in range(h))

  def play_series(self):
    """Clicks "Computer gegen Computer" and screenshots the board until
    it has changed SERIES_CHANGES times; returns the screenshots taken."""
    x, y, _, _ = self.window
    self.weston.ask("click %d %d" % (x + SERIES[0] + SERIES[2] // 2, y + SERIES[1] + SERIES[3] // 2))
    self.pointer_away()
    deadline = time.monotonic() + PAINT_LIMIT
    last = self.board_pixels()
    changes = shots = 0
    while changes < SERIES_CHANGES:
      if self.proc.poll() is not None:
        raise Failure("the program exited with status %d during the series:\n%s"
                      % (self.proc.returncode, self.output()))
      if time.monotonic() > deadline:
        raise Failure("the board on screen changed %d times in %.0f s of a series, not %d"
                      % (changes, PAINT_LIMIT, SERIES_CHANGES))
      time.sleep(0.02)
      now = self.board_pixels()
      shots += 1
      if now != last:
        changes += 1
      last = now
    return shots

  def run(self):
    started = time.monotonic()
    self.start("program")
    up = time.monotonic() - started
    self.pointer_away()
    self.wait_for_board(["000000000"], "the empty board")
    cx, cy = self.cell_centre(CENTRE)
    bx, by, _, _ = self.board
    self.weston.ask("click %d %d" % (bx + cx, by + cy))
    self.pointer_away()
    # The cross on the centre, and the computer's circle on any other cell.
    cross = "0000" + "1" + "0000"
    answers = [cross[:i] + "2" + cross[i + 1:] for i in range(9) if i != CENTRE - 1]
    shown = self.wait_for_board(answers, "the cross on the centre cell and the computer's answer")
    took = self.close()
    print("wayland: window %dx%d at %d,%d up in %.1f s; on screen as rendered offscreen: "
          "the empty board (%s), then %s (%s), %d screenshots; closed by the compositor, "
          "exit 0 in %.0f ms" % (self.window[2], self.window[3], self.window[0], self.window[1],
                                 up, self.figures[0], shown, self.figures[1], self.shots,
                                 took * 1000))
    # Again, closed while a series runs.
    self.start("program-series")
    self.pointer_away()
    self.wait_for_board(["000000000"], "the empty board before the series")
    shots = self.play_series()
    took = self.close()
    print("wayland: a series changed the board %d times in %d screenshots; closed by the "
          "compositor while it ran, exit 0 in %.0f ms" % (SERIES_CHANGES, shots, took * 1000))

  def stop(self):
    if self.proc is not None and self.proc.poll() is None:
      self.proc.kill()
      self.proc.wait()


def main():
  argv = in_own_session(sys.argv)
  if len(argv) not in (4, 5):
    sys.exit("usage: %s PROGRAM BOARD_TOOL WESTON_MODULE [FAILURE_DIR]" % argv[0])
  program, board_tool = (os.path.abspath(a) for a in argv[1:3])
  module = "" if argv[3] == "NOT-BUILT" else os.path.abspath(argv[3])
  failure_dir = os.path.abspath(argv[4]) if len(argv) == 5 else os.path.abspath("wayland-failure")
  if shutil.which("weston") is None:
    sys.exit("FAIL: weston is missing; 'make deps' installs it")
  if not module or not os.path.exists(module):
    sys.exit("FAIL: the test's weston module was not built: libweston-*-dev was missing when "
             "the build was configured; 'make deps' installs it, then configure again")
  shutil.rmtree(failure_dir, ignore_errors=True)
  with tempfile.TemporaryDirectory(prefix="wayland.") as workdir:
    weston = Weston(module, workdir)
    test = Test(program, board_tool, weston, workdir, failure_dir)
    try:
      weston.start()
      test.run()
    except Skip as e:
      print("SKIP: %s" % e, file=sys.stderr)
      sys.exit(SKIP)
    except Failure as e:
      print("FAIL: %s" % e, file=sys.stderr)
      sys.exit(1)
    finally:
      test.stop()
      weston.stop()


if __name__ == "__main__":
  main()
