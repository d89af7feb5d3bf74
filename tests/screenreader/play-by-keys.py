#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a blind player meets it: through the AT-SPI tree that screen
readers read, with keys only.

Runs inside an X server and a D-Bus session (see play-by-keys.sh): starts
PROGRAM with its accessibility bridge on, checks the tree, plays the cross
on 3, 4, 9, 7 by digits and 8 by an arrow and Space, hears the circle's
replies 5, 1, 6, 2 and "Gratulation!", starts a new game with Enter and
loses it (3, 6, 2 against 5, 9, 1: "Schade!"), then counts what a running series
sends in two seconds while a listener asks every event's source for its
role and name, as a screen reader does.

Every wait is for the event it expects; its limit (HANG) only catches a
program that hangs, however slow the machine."""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Tic-Tac-Toe"
HANG = 60.0
# A series notices changes at most every 300 ms, each time the board as one
# change and the tally as one: at most three events a notice, and a few for
# the notice of its start. The throttle goes by time, so a loaded machine
# sends no more for the time the series ran; the unthrottled window sent
# thousands.
SERIES_SECONDS = 2.0


def series_event_limit(seconds):
    return 3 * (int(seconds / 0.3) + 1) + 6


# While the player thinks, nothing changes on screen but the clock, which
# tells no one: not one event while it ticks this many times.
WAITING_TICKS = 10


def fail(message):
    print("FAIL: " + message, file=sys.stderr, flush=True)
    sys.exit(1)


def say(message):
    print(message, flush=True)


class Listener:
    """Records every event the program sends, reading each source's role
    and name at once, as a screen reader does before it speaks."""

    EVENTS = ("object:state-changed:showing", "object:state-changed:focused",
              "object:property-change:accessible-name",
              "object:property-change:accessible-description",
              "object:text-changed", "object:visible-data-changed",
              "object:children-changed", "object:announcement", "focus:")

    def __init__(self, pid):
        self.pid = pid
        self.events = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.EVENTS)

    def on_event(self, event):
        try:
            source = event.source
            if source.get_process_id() != self.pid:
                return
            role = source.getRole()
            # What the event is about: the description for a change of it,
            # the text for an announcement.
            if event.type.startswith("object:announcement"):
                name = event.any_data
            else:
                name = source.description if "description" in event.type else source.name
        except Exception:  # the source went away
            role, name = None, None
        self.events.append((time.monotonic(), event.type, role, name, event.detail1))

    def since(self, start):
        return [e for e in self.events if e[0] >= start]


def pump(seconds=0.0):
    """Handles the pending D-Bus traffic, for at least `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(what, predicate, timeout=HANG):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    fail("waited %.0f s in vain for %s" % (timeout, what))


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name, where=lambda node: True):
    for node, _ in walk(root):
        if node.getRole() == role and node.name == name and where(node):
            return node
    return None


CLOCK_READINGS = (r"\s*(\d+)\D(\d\d)\D(\d\d)\s*",
                  r"\s*(\d+) Stunden? (\d+) Minuten? (\d+) Sekunden?\s*")


def clock_reading(node):
    """The clock's hours, minutes and seconds, as shown or as read out; None
    for any other text."""
    try:
        texts = [node.queryText().getText(0, -1), node.name or ""]
    except NotImplementedError:
        texts = [node.name or ""]
    for text in texts:
        for pattern in CLOCK_READINGS:
            m = re.fullmatch(pattern, text)
            if m:
                return tuple(map(int, m.groups()))
    return None


def clock_seconds(node):
    """The game's time that the clock shows, in seconds."""
    reading = clock_reading(node)
    if reading is None:
        fail("the clock reads %r, not hours, minutes and seconds" % node.name)
    hours, minutes, seconds = reading
    return hours * 3600 + minutes * 60 + seconds


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LANG="de_DE.UTF-8", LC_ALL="")
    app_process = subprocess.Popen([program], env=env)
    try:
        run(app_process)
    finally:
        if app_process.poll() is None:
            app_process.kill()


def run(app_process):
    desktop = pyatspi.Registry.getDesktop(0)

    def the_app():
        if app_process.poll() is not None:
            fail("the program exited with status %d before it was found" % app_process.returncode)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == app_process.pid and app.childCount:
                return app
        return None

    app = wait_for("the program on the accessibility bus", the_app)
    listener = Listener(app_process.pid)

    # The top level is a frame with the window's title.
    frame = app.getChildAtIndex(0)
    if frame.getRole() != pyatspi.ROLE_FRAME or frame.name != TITLE:
        fail("the top level is a %s named %r, not a frame %r" % (frame.getRoleName(), frame.name, TITLE))

    # The board is a table of three rows and columns; the cells run down
    # the columns, so cell 2 is below cell 1 and cell 4 right of it.
    board = find(frame, pyatspi.ROLE_TABLE, "Spielfeld")
    if board is None:
        fail("no table \"Spielfeld\" in the tree")
    table = board.queryTable()
    if (table.nRows, table.nColumns) != (3, 3):
        fail("the board has %d rows and %d columns" % (table.nRows, table.nColumns))
    for row, column, n in ((0, 0, 1), (1, 0, 2), (2, 0, 3), (0, 1, 4), (1, 1, 5), (0, 2, 7), (2, 2, 9)):
        cell = table.getAccessibleAt(row, column)
        want = "Feld %d, leer" % n
        if cell is None or cell.name != want:
            fail("row %d, column %d reads %r, not %r" % (row, column, cell and cell.name, want))
        index = cell.getIndexInParent()
        if (table.getRowAtIndex(index), table.getColumnAtIndex(index)) != (row, column):
            fail("cell %d says it lies in row %d, column %d" %
                 (n, table.getRowAtIndex(index), table.getColumnAtIndex(index)))
        if not cell.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail("cell %d cannot take the focus" % n)

    # The tally reads as the description of the view the heading
    # "Ergebnisse" labels, and its counts' labels as its parts.
    heading = find(frame, pyatspi.ROLE_LABEL, "Ergebnisse",
                   lambda node: any(r.getRelationType() == pyatspi.RELATION_LABEL_FOR
                                    for r in node.getRelationSet()))
    if heading is None:
        fail("no heading \"Ergebnisse\"")
    labelled = [r.getTarget(0) for r in heading.getRelationSet()
                if r.getRelationType() == pyatspi.RELATION_LABEL_FOR]
    if len(labelled) != 1:
        fail("the heading \"Ergebnisse\" labels %r" % labelled)
    score = labelled[0]
    score_text = lambda: score.description
    if score_text() != "Kreuz 0, unentschieden 0, Kreis 0":
        fail("the tally reads %r" % score_text())
    counts = [child.name for child in score if child.getRole() == pyatspi.ROLE_LABEL]
    if counts != ["Kreuz 0", "unentschieden 0", "Kreis 0"]:
        fail("the tally's counts read %r" % counts)

    # Tab to the board: the keyboard's cell becomes the focus.
    def focused_cell():
        for _, kind, role, name, detail in reversed(listener.events):
            if kind.startswith("object:state-changed:focused") and detail == 1:
                return name if role == pyatspi.ROLE_TABLE_CELL else None
        return None

    # Keys reach the window once the window manager has made it active.
    wait_for("the window to become active", lambda: frame.getState().contains(pyatspi.STATE_ACTIVE))

    def focus_moved(start):
        return any(e[1].startswith("object:state-changed:focused") and e[4] == 1
                   for e in listener.since(start))

    for _ in range(12):
        start = time.monotonic()
        key("Tab")
        wait_for("the focus to move on Tab", lambda: focus_moved(start))
        if focused_cell():
            break
    if focused_cell() != "Feld 1, leer":
        fail("Tab never brought the focus to a cell of the board: %r" % listener.events[-5:])
    say("focus on %s" % focused_cell())

    def announced(start):
        """The notices since `start`: on Qt 6.8 AT-SPI announcements, before
        it a notification shown with the notice as its name."""
        return [e[3] for e in listener.since(start)
                if e[1].startswith("object:announcement") or
                (e[1] == "object:state-changed:showing" and e[4] == 1
                 and e[2] == pyatspi.ROLE_NOTIFICATION)]

    def play(keys, cross, reply, result=""):
        start = time.monotonic()
        key(*keys)
        want = "Feld %d, Kreuz" % cross
        wait_for("a cross on cell %d" % cross,
                 lambda: any(e[1].startswith("object:property-change:accessible-name") and e[3] == want
                             for e in listener.since(start)))
        words = wait_for("the notice of %r" % reply, lambda: announced(start))
        # The cross confirmed, then the circle's reply or the result.
        confirm = "Kreuz %d" % cross
        # Moves told just before, maybe cut short, may be said again first.
        if not (confirm in words[0] and reply in words[0] and result in words[0]):
            fail("after the cross on %d the reader heard %r, not %r, %r and %r" %
                 (cross, words, confirm, reply, result))
        say("cross on %d: heard %r" % (cross, words[0]))

    play(["3"], 3, "Kreis 5")
    play(["4"], 4, "Kreis 1")
    play(["9"], 9, "Kreis 6")
    play(["7"], 7, "Kreis 2")
    start = time.monotonic()
    key("Down")
    wait_for("the focus moving down to cell 8", lambda: focused_cell() == "Feld 8, leer")
    play(["space"], 8, "Gratulation!")
    wait_for("the tally of one cross win",
             lambda: score_text() == "Kreuz 1, unentschieden 0, Kreis 0")
    for n, want in ((1, "Kreis"), (2, "Kreis"), (3, "Kreuz"), (8, "Kreuz"), (9, "Kreuz")):
        cell = table.getAccessibleAt((n - 1) % 3, (n - 1) // 3)
        if cell.name != "Feld %d, %s" % (n, want):
            fail("cell %d reads %r after the game" % (n, cell.name))

    # Enter on the board is "Neues Spiel"; a careless cross on 2 loses.
    start = time.monotonic()
    key("Return")
    wait_for("a new game's empty board",
             lambda: any(e[3] == "Feld 3, leer" for e in listener.since(start)))
    wait_for("the notice \"Neues Spiel\"", lambda: "Neues Spiel" in announced(start))
    # The player thinks; the game's clock runs. The clock is read from the
    # program, whose answer follows on the bus whatever it sent before: once
    # it has ticked, everything the new game told has arrived, and from then
    # on the count covers WAITING_TICKS of the clock's ticks, however slowly
    # they come.
    clock = next((node for node, _ in walk(frame) if clock_reading(node) is not None), None)
    if clock is None:
        fail("no clock in the tree")
    shown = clock_seconds(clock)
    wait_for("the clock to tick", lambda: clock_seconds(clock) > shown)
    start = time.monotonic()
    shown = clock_seconds(clock)
    wait_for("%d ticks of the clock" % WAITING_TICKS,
             lambda: clock_seconds(clock) >= shown + WAITING_TICKS, HANG + WAITING_TICKS)
    waiting = listener.since(start)
    say("waiting: %d events in %d ticks of the clock (%.1f s)" %
        (len(waiting), WAITING_TICKS, time.monotonic() - start))
    if waiting:
        fail("while the player thought the program sent %r" % waiting[:5])
    play(["3"], 3, "Kreis 5")
    play(["6"], 6, "Kreis 9")
    play(["2"], 2, "Kreis 1", "Schade!")
    wait_for("the tally of a circle win",
             lambda: score_text() == "Kreuz 1, unentschieden 0, Kreis 1")

    # A series, started and stopped by the reader's press action, while the
    # listener reads every event's source.
    series = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Computer gegen Computer")
    if series is None:
        fail("no button \"Computer gegen Computer\"")
    pump(0.5)
    start = time.monotonic()
    series.queryAction().doAction(0)
    pump(SERIES_SECONDS)
    stop = time.monotonic()
    stopper = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Abbruch")
    if stopper is None:
        fail("the series ended by itself or never began: no button \"Abbruch\"")
    stopper.queryAction().doAction(0)
    during = [e for e in listener.since(start) if e[0] < stop]
    kinds = {}
    for e in during:
        kinds[e[1]] = kinds.get(e[1], 0) + 1
    limit = series_event_limit(stop - start)
    say("series: %d events in %.1f s %s" % (len(during), stop - start, kinds))
    if len(during) > limit:
        fail("a running series sent %d events in %.1f s, more than %d" %
             (len(during), stop - start, limit))
    # The last state is told: once the series has stopped, the tally's text
    # settles on the counts of a full series of draws, and that text is
    # told after the stop.
    wait_for("the series to stop",
             lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Computer gegen Computer"))
    text = score_text()

    def told_after_stop():
        told = [e for e in listener.since(stop)
                if e[1].startswith("object:property-change:accessible-description")]
        return told and told[-1][3] == score_text()

    wait_for("the series' last tally to be told", told_after_stop)
    text = score_text()
    # Full intelligence on both sides draws every game.
    if not re.fullmatch(r"Kreuz 0, unentschieden [1-9][0-9]*, Kreis 0", text):
        fail("after the series the tally reads %r" % text)
    heard = [e for e in listener.events if e[1].startswith("object:property-change:accessible-description")]
    if not heard or heard[-1][0] < stop or heard[-1][3] != text:
        fail("the series' last tally %r was never told: %r" % (text, heard[-1:]))
    # Of the series only its start and its stop were announced, not its
    # moves, not even its last ones.
    course = ["Computer gegen Computer gestartet", "Computer gegen Computer abgebrochen"]
    if announced(start) != course:
        fail("the series was announced as %r, not %r" % (announced(start)[:4], course))
    say("after the series: %r" % text)

    # Leave as a player does: the window manager closes the window.
    subprocess.run(["wmctrl", "-c", TITLE], check=True)
    try:
        rc = app_process.wait(timeout=HANG)
    except subprocess.TimeoutExpired:
        fail("the program still runs %.0f s after its window was closed" % HANG)
    if rc != 0:
        fail("the program exited with status %d" % rc)
    say("played by keys, heard every reply; window closed, status 0")


if __name__ == "__main__":
    main()
