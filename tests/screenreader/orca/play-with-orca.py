#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind player hears: the game played by keys with the real Orca
screen reader, everything Orca says recorded, and checked.

    play-with-orca.py PROGRAM

Starts a private X server, and inside one D-Bus session a window manager,
speech-dispatcher, Orca with settings of its own and the program, all in a
temporary HOME. speech-dispatcher speaks through a module of this test
(speak.sh), which writes each utterance to a log and takes the time a voice
would take to say it, so that speech cut off by later speech shows. Then
plays three games by keys (one waiting for each answer, one typed ahead, one
to a draw), looks at the tally in Orca's flat review, runs a series of
"Computer gegen Computer" that is stopped and one that ends by itself, and
checks what was heard. The whole transcript is printed at the end.

TICTAC_ORCA_LOGS=DIR keeps the run's logs in DIR, Orca's debug output
among them."""

import functools
import os
import re
import shutil
import signal
import string
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
SPEAK = os.path.join(HERE, "speak.sh")

# A step ends once what it is waited for has been heard to its end and then
# nothing has been said for QUIET seconds. STEP_LIMIT only catches a hang:
# one that never falls silent, or speech that never comes (the board's key
# help alone is 17 s).
QUIET = 1.5
STEP_LIMIT = 60.0
# An utterance with no end this long after its spoken length was cut off
# with nothing said after it.
OVERDUE = 2.0
# The player who types ahead presses a key a second.
TYPE_AHEAD_GAP = 1.0
# The series to be stopped is stopped once its start has been heard, or
# this soon after its start at the latest, as one runs to its end in
# seconds.
STOP_AFTER = 4.0
# A series ends by itself after 9999 draws.
SERIES_DRAWS = 9999
SERIES_LIMIT = 1200.0

# What tells of a series, of its start, its stop and its end; what makes a
# clock's reading a time.
SERIES_WORDS = r"\b(Computer gegen Computer|Serien?)\b"
SERIES_STARTED = r"\b(beginnt|begonnen|gestartet|startet|läuft)\b"
SERIES_STOPPED = r"\b(abgebrochen|angehalten|gestoppt|beendet)\b"
SERIES_ENDED = r"\b(beendet|Ende|fertig|abgeschlossen)\b"
TIME_WORDS = r"\b(Stunden?|Minuten?|Sekunden?|Uhr)\b"
# Signs whose spoken names are ordinary words ("100 Prozent", "und"): what
# is read there is the text, not its punctuation.
READ_AS_WORDS = "%&+=<>"
# English that a German player should not hear: Orca's role names and key
# names untranslated, or the program's own texts in English.
ENGLISH = re.compile(
    r"\b(table|cell|row|column|button|push|check ?box|frame|label|notification|alert|spin|"
    r"heading|panel|dialog|window|menu|selected|checked|unchecked|empty|blank|press|enter|"
    r"return|space|new game|game|score|cross|circle|wins?|draws?|clock|time|of|on|off|and|"
    r"the)\b", re.IGNORECASE)


class HarnessError(Exception):
    """The run could not be carried out; says nothing about the program."""


def log_path(tmp, name):
    return os.path.join(tmp, name + ".log")


# ---------------------------------------------------------------- outside --

def outside(program, script=__file__, args=()):
    """Checks the tools, starts the X server and runs the rest (`script`
    --inside PROGRAM TMP ARGS...) inside a D-Bus session of its own."""
    for tool in ("Xvfb", "dbus-run-session", "openbox", "speech-dispatcher", "orca",
                 "xdotool", "wmctrl"):
        if shutil.which(tool) is None:
            sys.exit("FAIL: %s is missing; 'make deps' installs it" % tool)
    for module, package in (("pyatspi", "python3-pyatspi"), ("speechd", "python3-speechd"),
                            ("orca.keynames", "orca")):
        if subprocess.run([sys.executable, "-c", "import " + module],
                          stderr=subprocess.DEVNULL).returncode != 0:
            sys.exit("FAIL: %s is missing; 'make deps' installs it" % package)
    # The C library loads it, from the system or from LOCPATH (where `make
    # deps` compiles it when the system lacks it, and which `locale -a`
    # does not list).
    if subprocess.run([sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, "
                       "'de_DE.UTF-8')"], stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit("FAIL: the locale de_DE.UTF-8 is missing; 'make deps' generates it")

    tmp = tempfile.mkdtemp(prefix="tictac-orca-")
    env = dict(os.environ)
    for var in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                "SPEECHD_ADDRESS", "SPEECHD_SOCKET", "LC_ALL", "LANGUAGE", "XAUTHORITY",
                "SESSION_MANAGER", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"):
        env.pop(var, None)
    for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                     ("XDG_CACHE_HOME", "cache"), ("XDG_STATE_HOME", "state"),
                     ("XDG_RUNTIME_DIR", "runtime"), ("TMPDIR", "tmp")):
        env[var] = os.path.join(tmp, sub)
        os.makedirs(env[var], mode=0o700)
    env.pop("NO_AT_BRIDGE", None)
    env.update(LANG="de_DE.UTF-8", GSETTINGS_BACKEND="memory")
    xvfb = None
    rc = 2
    try:
        read_end, write_end = os.pipe()
        with open(log_path(tmp, "xvfb"), "w") as xlog:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=xlog, stderr=subprocess.STDOUT, env=env)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            print("FAIL: the X server did not start: %s" % read_file(log_path(tmp, "xvfb")))
            return 2
        env["DISPLAY"] = ":" + number.decode()
        # The session bus and the services it starts write their notes to
        # a log; the run itself reports on standard output.
        with open(log_path(tmp, "dbus"), "w") as bus_log:
            rc = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(script),
                                 "--inside", program, tmp] + list(args), env=env,
                                stderr=bus_log).returncode
    finally:
        if xvfb is not None:
            xvfb.terminate()
            try:
                xvfb.wait(10)
            except subprocess.TimeoutExpired:
                xvfb.kill()
        keep = os.environ.get("TICTAC_ORCA_LOGS")
        if keep:
            shutil.copytree(tmp, keep, dirs_exist_ok=True,
                            ignore=shutil.ignore_patterns("runtime", "*.sock"))
        shutil.rmtree(tmp, ignore_errors=True)
    return rc


def alone(argv):
    """The command `argv` in a process namespace of its own, with its own
    /proc. Orca refuses to start while another Orca of the same user runs
    anywhere on the machine ("Für diese Sitzung läuft bereits ein weiterer
    Bildschirmleser-Prozess": it looks for one with `pgrep -u UID -x orca`),
    and with --replace or --setup it kills that one. In a namespace of its
    own it sees only itself, so the test's Orca starts beside a player's own
    screen reader, and another test's, and leaves them alone; everything
    else it uses (X server, D-Bus session and accessibility bus,
    speech-dispatcher, HOME, XDG and runtime directories) is the test's own
    already. Where the namespace cannot be had the command runs as it is."""
    prefix = ["unshare", "--pid", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        prefix.insert(1, "--map-current-user")
    if shutil.which("unshare") and subprocess.run(prefix + ["true"], stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL).returncode == 0:
        return prefix + argv
    print("note: no process namespace for Orca (unshare failed): another Orca of this user "
          "makes it refuse to start")
    return argv


def read_file(path, tail=2000):
    try:
        with open(path, errors="replace") as f:
            return f.read()[-tail:]
    except OSError:
        return ""


# ----------------------------------------------------------------- speech --

class Utterance:
    def __init__(self, pid, start, planned, text):
        self.pid, self.start, self.planned, self.text = pid, start, planned, text
        self.end = None       # when its "end" was written
        self.cut_at = None    # when the next utterance began instead

    def status(self, now):
        if self.end is not None:
            return "heard"
        if self.cut_at is not None or now > self.start + self.planned + OVERDUE:
            return "cut"
        return "speaking"

    def heard(self):
        return self.end is not None


class Speech:
    """What the speech module was given to say, read from its log."""

    def __init__(self, path):
        self.path = path
        self.utterances = []
        self.offset = 0
        self.pending = b""

    def read(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        data = self.pending + data
        lines = data.split(b"\n")
        self.pending = lines.pop()
        for raw in lines:
            fields = raw.decode("utf-8", "replace").split("\t")
            stamp = lambda s: float(s.replace(",", "."))
            if fields[0] == "start" and len(fields) >= 5:
                if self.utterances and self.utterances[-1].end is None:
                    self.utterances[-1].cut_at = stamp(fields[2])
                self.utterances.append(
                    Utterance(fields[1], stamp(fields[2]), int(fields[3]) / 1000.0,
                              "\t".join(fields[4:]).strip()))
            elif fields[0] == "end" and len(fields) >= 3:
                for u in reversed(self.utterances):
                    if u.pid == fields[1]:
                        u.end = stamp(fields[2])
                        break
        return self.utterances

    def since(self, t0, t1=float("inf")):
        return [u for u in self.read() if t0 <= u.start < t1]

    def speaking(self, now):
        return any(u.status(now) == "speaking" for u in self.read())

    def last_activity(self):
        times = [u.start for u in self.utterances] + [u.end for u in self.utterances if u.end]
        return max(times, default=0.0)


def speechd_config(tmp, speech_log):
    """speech-dispatcher's settings: Debian's, with the recording module as
    the only one, German, and no sound device."""
    conf = os.path.join(tmp, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    os.makedirs(os.path.join(tmp, "speechd-logs"))
    kept = []
    try:
        with open("/etc/speech-dispatcher/speechd.conf") as f:
            for line in f:
                # Everything but the modules, the logs, the sound and the
                # clients' settings, which follow.
                if not re.match(r"\s*(AddModule|DefaultModule|LanguageDefaultModule|LogDir|"
                                r"LogLevel|AudioOutputMethod|AudioALSADevice|Include|"
                                r"DefaultLanguage)\b", line):
                    kept.append(line)
    except OSError:
        pass
    for q in (SPEAK, speech_log):
        if "'" in q or '"' in q:
            raise HarnessError("a path with a quote in it cannot go into the module's command: " + q)
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.writelines(kept)
        f.write('\nLogLevel 3\nLogDir "%s"\n' % os.path.join(tmp, "speechd-logs"))
        # The module runs no player; ALSA's null device stands for a sound card.
        f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        f.write('AddModule "recorder" "sd_generic" "recorder.conf"\n')
        f.write('DefaultModule "recorder"\nDefaultLanguage "de"\n')
    with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
        f.write("GenericExecuteSynth \"'%s' '%s' $RATE '$DATA'\"\n" % (SPEAK, speech_log))
        # One call of the command for each message: no cutting at full
        # stops (the divider is a control character no text holds) and no
        # length limit worth the name.
        f.write('GenericMaxChunkLength 100000\nGenericDelimiters "\x1f"\n')
        f.write("GenericRateForceInteger 1\n")
        for lang in ("de", "en"):
            f.write('GenericLanguage "%s" "%s" "utf-8"\n' % (lang, lang))
            f.write('AddVoice "%s" "MALE1" "recorder"\n' % lang)
        f.write('DefaultVoice "recorder"\n')
    return conf


# ------------------------------------------------------------------ board --

LINES = ((1, 2, 3), (4, 5, 6), (7, 8, 9), (1, 4, 7), (2, 5, 8), (3, 6, 9), (1, 5, 9), (3, 5, 7))


def winner(board):
    for line in LINES:
        marks = {board[n - 1] for n in line}
        if len(marks) == 1 and marks != {"."}:
            return marks.pop()
    return None


def result_of(board):
    w = winner(board)
    if w == "X":
        return "Gratulation!"
    if w == "O":
        return "Schade!"
    if "." not in board:
        return "Unentschieden"
    return None


@functools.lru_cache(maxsize=None)
def value(board, to_move):
    """The game's value for the cross with both sides playing well."""
    w = winner(board)
    if w:
        return 1 if w == "X" else -1
    free = [i for i, c in enumerate(board) if c == "."]
    if not free:
        return 0
    values = []
    for i in free:
        values.append(value(board[:i] + to_move + board[i + 1:], "O" if to_move == "X" else "X"))
    return max(values) if to_move == "X" else min(values)


def drawing_move(board):
    """A cell for the cross that keeps the game a draw: neither wins."""
    best = None
    for i, c in enumerate(board):
        if c != ".":
            continue
        v = value(board[:i] + "X" + board[i + 1:], "O")
        if v == 0:
            return i + 1
        if best is None or v > best[0]:
            best = (v, i + 1)
    return best[1]


def cell_row_column(n):
    return (n - 1) % 3, (n - 1) // 3


# -------------------------------------------------------------- the run --

class Step:
    def __init__(self, name, kind, start):
        self.name, self.kind, self.start = name, kind, start
        self.keys = []          # (time, key)
        self.end = None
        self.info = {}


class Run:
    def __init__(self, program, tmp):
        self.program, self.tmp = program, tmp
        self.procs = []
        self.steps = []
        self.speech = None
        self.t_start = time.time()
        self.key_names = {}
        self.punct_words = {}    # spoken word -> the character it stands for
        self.app = None
        self.app_pid = None
        self.counts = [0, 0, 0]  # cross wins, draws, circle wins
        self.games = []
        self.review_lines = []
        self.notes = []
        self.board_description = ""
        self.program_failure = None
        self.series = None

    # -- processes
    def spawn(self, name, argv, env=None):
        out = open(log_path(self.tmp, name), "w")
        p = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT,
                             env=env if env is not None else os.environ)
        out.close()
        self.procs.append((name, p))
        return p

    def stop_all(self):
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def wait_for(self, what, predicate, timeout):
        end = time.time() + timeout
        while time.time() < end:
            got = predicate()
            if got:
                return got
            time.sleep(0.05)
        raise HarnessError("waited %.0f s in vain for %s" % (timeout, what))

    # -- steps and keys
    def step(self, name, kind=""):
        s = Step(name, kind, time.time())
        self.steps.append(s)
        return s

    def key(self, step, key):
        t = time.time()
        subprocess.run(["xdotool", "key", key], check=True)
        step.keys.append((t, key))
        return t

    def quiet(self, step, limit=STEP_LIMIT, since=None, speech=True):
        """Waits until something said after the step's last key (or after
        `since`) has been heard to its end, unless `speech` is False, then
        until nothing has been said for QUIET seconds; at most `limit`
        seconds from that key or `since`. Every key Orca is given is echoed
        at least, so the first wait ends on what the key brought, however
        slow the machine, rather than on a silence before Orca has spoken."""
        t0 = since or (step.keys[-1][0] if step.keys else step.start)
        if speech and not self.heard_since(t0, lambda text: True, t0 + limit):
            self.notes.append("%s: nothing heard after %.0f s" % (step.name, limit))
        while True:
            self.check_alive()
            now = time.time()
            self.speech.read()
            busy = self.speech.speaking(now)
            last = max(t0, self.speech.last_activity())
            if not busy and now - last >= QUIET:
                break
            if now - t0 > limit:
                self.notes.append("%s: still not quiet after %.0f s" % (step.name, limit))
                break
            time.sleep(0.05)
        step.end = time.time()

    def heard_since(self, t0, says, deadline):
        """Waits until an utterance begun after t0 whose text `says` holds
        for has been heard to its end; returns it, or None at `deadline`,
        which only a hang reaches."""
        while True:
            self.check_alive()
            for u in self.speech.since(t0):
                if u.heard() and says(u.text):
                    return u
            if time.time() > deadline:
                return None
            time.sleep(0.02)

    def awaited(self, step, says, what):
        """Waits, from the step's first key, for `what` to be heard to its
        end (a note if it never is: the checks then say what was heard)."""
        t0 = step.keys[0][0] if step.keys else step.start
        if not self.heard_since(t0, says, t0 + STEP_LIMIT):
            self.notes.append("%s: %s not heard in %.0f s" % (step.name, what, STEP_LIMIT))

    def check_alive(self):
        for name, p in self.procs:
            if name in ("orca", "speech-dispatcher") and p.poll() is not None:
                raise HarnessError("%s exited with status %d:\n%s" % (
                    name, p.returncode, read_file(log_path(self.tmp, name))))

    # -- the program through AT-SPI, to know where the game stands
    def find_app(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.app_pid and app.childCount:
                    return app
            except Exception:
                continue
        return None

    def walk(self, node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child)

    def find(self, role, name=None):
        for node in self.walk(self.app):
            if node.getRole() == role and (name is None or node.name == name):
                return node
        return None

    def board_table(self):
        import pyatspi
        table = self.find(pyatspi.ROLE_TABLE)
        if table is None:
            raise HarnessError("the program shows no table for the board")
        return table

    def board(self):
        table = self.board_table().queryTable()
        marks = []
        for n in range(1, 10):
            row, column = cell_row_column(n)
            name = table.getAccessibleAt(row, column).name or ""
            marks.append("X" if "Kreuz" in name else "O" if "Kreis" in name else ".")
        return "".join(marks)

    def focused_cell(self):
        import pyatspi
        table = self.board_table()
        t = table.queryTable()
        for n in range(1, 10):
            row, column = cell_row_column(n)
            if t.getAccessibleAt(row, column).getState().contains(pyatspi.STATE_FOCUSED):
                return n
        return None

    def board_focused(self):
        import pyatspi
        table = self.board_table()
        return table.getState().contains(pyatspi.STATE_FOCUSED) or self.focused_cell() is not None

    def series_button(self):
        """The button "Computer gegen Computer", "Abbruch" while a series
        runs; found once, as the tree is walked over D-Bus."""
        import pyatspi
        if self.series is None:
            for name in ("Computer gegen Computer", "Abbruch"):
                self.series = self.find(pyatspi.ROLE_PUSH_BUTTON, name)
                if self.series is not None:
                    break
            else:
                raise HarnessError("no button \"Computer gegen Computer\" or \"Abbruch\"")
        return self.series

    def texts(self):
        """The texts of the window's labels, and the descriptions of what
        its views show (the tally's view reads as the whole tally)."""
        import pyatspi
        found = []
        for node in self.walk(self.app):
            if node.description:
                found.append(node.description)
            if node.getRole() == pyatspi.ROLE_LABEL:
                try:
                    found.append(node.queryText().getText(0, -1))
                except NotImplementedError:
                    found.append(node.name or "")
        return found

    def series_running(self):
        return self.series_button().name == "Abbruch"

    def series_button_focused(self):
        import pyatspi
        return self.series_button().getState().contains(pyatspi.STATE_FOCUSED)

    # -- the whole run
    def tab_to_board(self, tries, where):
        """Tabs until the board has the focus, each Tab a step of its own."""
        for _ in range(tries):
            step = self.step("Tab", "focus")
            self.key(step, "Tab")
            self.quiet(step)
            if self.board_focused():
                step.info["board"] = True
                return
        raise HarnessError("Tab never brought the focus " + where)

    def start(self):
        """The window manager, speech, Orca and the program, up to the
        board's first focus."""
        self.spawn("openbox", ["openbox", "--sm-disable"])
        self.wait_for("the window manager", lambda: subprocess.run(
            ["wmctrl", "-m"], capture_output=True).returncode == 0, 20)

        speech_log = os.path.join(self.tmp, "heard.txt")
        open(speech_log, "w").close()
        self.speech = Speech(speech_log)
        conf = speechd_config(self.tmp, speech_log)
        socket = os.path.join(self.tmp, "speechd.sock")
        sd = self.spawn("speech-dispatcher", ["speech-dispatcher", "-s", "-t", "0", "-C", conf,
                                              "-c", "unix_socket", "-S", socket])
        self.wait_for("speech-dispatcher's socket",
                      lambda: os.path.exists(socket) or sd.poll() is not None, 20)
        if sd.poll() is not None:
            raise HarnessError("speech-dispatcher exited: " + read_file(log_path(self.tmp, "speech-dispatcher")))
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.check_speech_module()

        # Orca, with settings of its own: the defaults.
        argv = ["orca", "--user-prefs", os.path.join(self.tmp, "orca-settings")]
        if os.environ.get("TICTAC_ORCA_LOGS"):
            argv += ["--debug-file", os.path.join(self.tmp, "orca-debug.txt")]
        step = self.step("Orca starts")
        self.spawn("orca", alone(argv))
        self.wait_for("Orca to say something", lambda: any(u.heard() for u in self.speech.read()), 60)
        self.quiet(step)
        self.load_key_names()

        step = self.step("The game starts")
        app_env = dict(os.environ, QT_QPA_PLATFORM="xcb", LANG="de_DE.UTF-8")
        app_env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        app_process = self.spawn("tictactoe", [self.program], env=app_env)
        self.app_pid = app_process.pid
        self.app = self.wait_for("the program on the accessibility bus", self.find_app, 30)
        import pyatspi
        frame = self.app.getChildAtIndex(0)
        self.wait_for("the window to become active",
                      lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 20)
        self.quiet(step)

        self.tab_to_board(8, "to the board")
        self.board_description = self.board_table().description or ""
        return app_process

    def run(self):
        app_process = self.start()

        # Game 1: a key at a time, waiting for each answer; the last cross
        # by an arrow and Space.
        game = self.begin_game("Game 1, a key at a time")
        for n in (3, 4, 9, 7):
            self.move(game, str(n), n)
        step = self.step("Down", "arrow")
        self.key(step, "Down")
        try:
            self.wait_for("the focus on cell 8", lambda: self.focused_cell() == 8, STEP_LIMIT)
        except HarnessError:
            pass
        self.quiet(step, speech=False)
        if self.focused_cell() != 8:
            raise HarnessError("Down from cell 7 put the focus on cell %s, not 8" % self.focused_cell())
        self.move(game, "space", 8)
        self.end_game(game)

        self.new_game()

        # Game 2: typed ahead, a key a second without waiting.
        game = self.begin_game("Game 2, typed ahead at a key a second")
        for n in (3, 6, 2):
            self.move(game, str(n), n, ahead=True)
        last = game["moves"][-1]["step"]
        board = self.wait_for("the game typed ahead to end",
                              lambda: (lambda b: result_of(b) and b)(self.board()), STEP_LIMIT)
        self.awaited(last, lambda text: result_of(board) in text, "the result")
        self.quiet(last)
        self.end_game(game)

        self.flat_review()
        self.new_game()

        # Game 3: to a draw, the cross always where neither side can win;
        # the last cross by arrows and Space.
        game = self.begin_game("Game 3, to a draw")
        while result_of(self.board()) is None:
            board = self.board()
            n = drawing_move(board)
            if board.count(".") <= 3:
                self.walk_to(n)
                self.move(game, "space", n)
            else:
                self.move(game, str(n), n)
        self.end_game(game)

        # The series: Shift+Tab to its button, Space starts and stops it.
        for _ in range(6):
            step = self.step("Shift+Tab", "focus")
            self.key(step, "shift+Tab")
            self.quiet(step)
            if self.series_button_focused():
                break
        else:
            raise HarnessError("Shift+Tab never reached the series button")
        # A series stopped soon after its start: a full one takes only
        # seconds here, so the stop comes once its start has been told, or
        # after STOP_AFTER seconds at the latest.
        step = self.step("Space: a series, to be stopped", "series-start")
        self.key(step, "space")
        self.wait_for("the series to start", self.series_running, STEP_LIMIT)
        self.heard_since(step.keys[0][0], lambda text: re.search(SERIES_WORDS, text)
                         and re.search(SERIES_STARTED, text), step.keys[0][0] + STOP_AFTER)
        if not self.series_running():
            raise HarnessError("the series ended by itself before it could be stopped, %.1f s "
                               "after its start" % (time.time() - step.keys[0][0]))
        step = self.step("Space: stop the series", "series-stop")
        self.key(step, "space")
        try:
            self.wait_for("the series to stop", lambda: not self.series_running(), 60)
        except HarnessError:
            raise HarnessError("the series did not stop within 60 s of Space on \"Abbruch\"")
        self.heard_since(step.keys[0][0], lambda text: re.search(SERIES_WORDS, text)
                         and re.search(SERIES_STOPPED, text), time.time() + STEP_LIMIT)
        self.quiet(step, since=time.time(), speech=False)

        # A series left to its natural end.
        step = self.step("Space: a series, to its end", "series-run")
        t0 = self.key(step, "space")
        self.wait_for("the series to start", self.series_running, STEP_LIMIT)
        self.wait_for("the series to end by itself", lambda: not self.series_running(),
                      SERIES_LIMIT)
        ended = time.time()
        step.info["seconds"] = ended - t0
        self.counts = [0, SERIES_DRAWS, 0]
        # The window tells its last state a moment after the end.
        try:
            self.wait_for("the tally", lambda: any(numbers_in(t, self.counts) for t in self.texts()),
                          STEP_LIMIT)
        except HarnessError:
            raise HarnessError("after the series no text of the window reads 0, %d, 0: %r" %
                               (SERIES_DRAWS, self.texts()))
        self.heard_since(t0, lambda text: re.search(SERIES_WORDS, text)
                         and re.search(SERIES_ENDED, text), ended + STEP_LIMIT)
        self.quiet(step, since=ended)

        # Back to the board and a new game.
        self.tab_to_board(6, "back to the board")
        self.new_game()

        step = self.step("The window is closed")
        subprocess.run(["wmctrl", "-c", "Tic-Tac-Toe"], check=True)
        try:
            status = app_process.wait(STEP_LIMIT)
        except subprocess.TimeoutExpired:
            raise HarnessError("the program still runs %.0f s after its window was closed" % STEP_LIMIT)
        if status != 0:
            self.program_failure = "the program exited with status %d:\n%s" % (
                status, read_file(log_path(self.tmp, "tictactoe"), 3000))
        self.quiet(step, speech=False)

    def check_speech_module(self):
        """The module records what it is given, and a cut utterance shows
        as one without an end. Also learns what speech-dispatcher says
        for each punctuation mark at Orca's default level."""
        import speechd
        client = speechd.SSIPClient("tictac-test", autospawn=False)
        try:
            client.set_language("de")
            client.set_punctuation(speechd.PunctuationMode.MOST)
            client.set_data_mode(speechd.DataMode.SSML)
            marks = [c for c in string.punctuation]
            probe = " ".join("zq%d %s" % (i, c) for i, c in enumerate(marks)) + " zq%d" % len(marks)
            ssml = probe.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            client.speak("<speak>%s</speak>" % ssml)
            first = self.wait_for("the module to start speaking", lambda: self.speech.since(0), 20)[0]
            time.sleep(0.5)
            client.cancel()
            client.speak("<speak>Probe</speak>")
            self.wait_for("the module's next utterance after a cancel",
                          lambda: len(self.speech.read()) >= 2, 10)
            second = self.speech.utterances[1]
            self.wait_for("the short utterance to be heard to its end",
                          lambda: self.speech.read() and second.heard(), 10)
        finally:
            client.close()
        if first.heard() or first.cut_at is None or second.start > first.start + first.planned:
            raise HarnessError("speech cancelled after 0.5 s was not recorded as cut: %r" %
                               [(u.text[:30], u.start, u.end) for u in self.speech.utterances])
        if second.text != "Probe" or second.end - second.start < second.planned * 0.9:
            raise HarnessError("\"Probe\" was recorded as %r, %.2f s of %.2f s" %
                               (second.text, second.end - second.start, second.planned))
        spoken = first.text
        for i, c in enumerate(marks):
            m = re.search(r"zq%d\b(.*?)\bzq%d\b" % (i, i + 1), spoken)
            name = " ".join(m.group(1).replace(c, " ").split()) if m else ""
            if name and c not in READ_AS_WORDS:
                self.punct_words[name] = c
        if "Doppelpunkt" not in self.punct_words:
            raise HarnessError("speech-dispatcher says no word for \":\" at Orca's level: %r" % spoken)
        # The self-test is not part of the transcript.
        self.speech.utterances.clear()

    def load_key_names(self):
        env = dict(os.environ, LANG="de_DE.UTF-8")
        keys = ["Return", "space", "Tab", "ISO_Left_Tab", "Down", "Up", "Left", "Right",
                "KP_Home", "KP_Page_Up", "KP_Up", "Insert", "Shift_L"] + [str(n) for n in range(1, 10)]
        out = subprocess.run(
            [sys.executable, "-c",
             "import sys\nfrom orca import keynames\n"
             # Orca 48 (Debian 13) renamed getKeyName.
             "name = getattr(keynames, 'get_key_name', None) or keynames.getKeyName\n"
             "for k in sys.argv[1:]: print(k + '\\t' + (name(k) or ''))"] + keys,
            env=env, capture_output=True, text=True).stdout
        for line in out.splitlines():
            key, _, name = line.partition("\t")
            self.key_names[key] = name.strip()

    # -- games
    def begin_game(self, name):
        if self.board() != ".........":
            raise HarnessError("%s: the board is not empty: %s" % (name, self.board()))
        game = {"name": name, "moves": [], "start": time.time()}
        self.games.append(game)
        return game

    def move(self, game, key, n, ahead=False):
        """The cross on cell n by `key`; notes the circle's answer."""
        before = self.board()
        if before[n - 1] != ".":
            raise HarnessError("%s: cell %d is taken: %s" % (game["name"], n, before))
        step = self.step("%s: cross on %d by %s" % (game["name"], n,
                                                   "Space" if key == "space" else "key " + key),
                         "move")
        t = self.key(step, key)
        # The cross, and the circle's answer unless the cross ended the game.
        answered = lambda board: board[n - 1] == "X" and (
            result_of(board) is not None or board.count("O") > before.count("O"))
        if ahead:
            time.sleep(max(0.0, t + TYPE_AHEAD_GAP - time.time()))
            step.end = time.time()
            after = self.board()
        else:
            try:
                after = self.wait_for("the board", lambda: (lambda b: answered(b) and b)(self.board()),
                                      STEP_LIMIT)
            except HarnessError:
                after = self.board()
            step.info["answered"] = time.time()
        if after[n - 1] != "X":
            raise HarnessError("%s: %s put no cross on cell %d: %s" % (game["name"], key, n, after))
        replies = [i + 1 for i in range(9) if before[i] == "." and after[i] == "O"]
        if not ahead:
            # What the key brings is heard before the next key, however long
            # that takes on a busy machine; how long it takes is measured in
            # bench/orca-answer-time.py.
            self.awaited(step, lambda text: moved("Kreuz auf Feld %d" % n, text), "the cross")
            if replies:
                self.awaited(step, lambda text: moved("Kreis auf Feld %d" % replies[0], text),
                             "the answer")
            if result_of(after):
                self.awaited(step, lambda text: result_of(after) in text, "the result")
            self.quiet(step)
        game["moves"].append({"step": step, "key": key, "cross": n, "ahead": ahead,
                              "reply": replies[0] if replies else None, "board": after})

    def end_game(self, game):
        board = self.board()
        result = result_of(board)
        if result is None:
            raise HarnessError("%s did not end: %s" % (game["name"], board))
        self.counts[{"Gratulation!": 0, "Unentschieden": 1, "Schade!": 2}[result]] += 1
        game["result"] = result
        game["counts"] = tuple(self.counts)
        game["board"] = board

    def new_game(self):
        step = self.step("Enter: a new game", "new-game")
        self.key(step, "Return")
        self.awaited(step, lambda text: "Neues Spiel" in text, "\"Neues Spiel\"")
        self.quiet(step)
        if self.board() != ".........":
            raise HarnessError("Enter did not start a new game: %s" % self.board())

    def walk_to(self, n):
        for _ in range(6):
            at = self.focused_cell()
            if at == n:
                return
            if at is None:
                raise HarnessError("no cell of the board has the focus")
            (r0, c0), (r1, c1) = cell_row_column(at), cell_row_column(n)
            key = "Down" if r1 > r0 else "Up" if r1 < r0 else "Right" if c1 > c0 else "Left"
            step = self.step(key, "arrow")
            self.key(step, key)
            # The focus moves in the program; Orca does not always say so.
            try:
                self.wait_for("the focus to leave cell %d" % at, lambda: self.focused_cell() != at,
                              STEP_LIMIT)
            except HarnessError:
                pass
            self.quiet(step, speech=False)
        raise HarnessError("the arrows did not bring the focus to cell %d" % n)

    def flat_review(self):
        """Orca's flat review from the window's top, line by line."""
        step = self.step("Orca+KP_Home: flat review, top line", "review")
        self.key(step, "Insert+KP_Home")
        self.quiet(step)
        last = None
        counts = self.games[-1]["counts"]
        for _ in range(30):
            said = [u.text for u in self.speech.since(step.keys[-1][0])]
            line = said[0] if said else ""
            self.review_lines.append((step, line))
            # Once the tally's three counts have been read the review has
            # what it came for, and the lines below (the last of which Orca
            # answers with silence) need not be waited for.
            read = tally_lines(text for _, text in self.review_lines)
            if line == last or not said or tally_in(read, counts):
                break
            last = line
            step = self.step("KP_Page_Up: flat review, next line", "review")
            self.key(step, "KP_Page_Up")
            self.quiet(step)


# ----------------------------------------------------------------- checks --

class Checks:
    """The checks on what was heard, each a list of failures that quote
    the transcript."""

    def __init__(self, run):
        self.run = run
        self.speech = run.speech.read()
        self.results = []

    def quote(self, utterances):
        if not utterances:
            return "    (nothing heard)"
        now = time.time()
        return "\n".join("  " + utterance_line(self.run, u, now) for u in utterances)

    def heard(self, step, until=None):
        """What was said from the step's first key until the next step
        (or `until`)."""
        steps = self.run.steps
        i = steps.index(step)
        t0 = step.keys[0][0] if step.keys else step.start
        t1 = until or (steps[i + 1].start if i + 1 < len(steps) else float("inf"))
        return self.run.speech.since(t0, t1)

    def when(self, said, want, key_time):
        """How `want` fared among `said`, for a failure message."""
        tries = [u for u in said if moved(want, u.text)]
        if not tries:
            return "never said"
        u = tries[0]
        if u.heard():
            return "heard to its end %.1f s after the key" % (u.end - key_time)
        return "begun %.1f s after the key and cut off" % (u.start - key_time)

    def add(self, number, title, failures, checked):
        if not checked and not failures:
            failures = ["nothing to check: the run never got there"]
        self.results.append((number, title, failures))

    def all(self):
        for check in (self.answers, self.confirmations, self.punctuation, self.new_games,
                      self.series, self.results_and_tally, self.flat_review, self.key_help,
                      self.english):
            check()
        return self.results

    def moves(self):
        for g in self.run.games:
            game_end = g["moves"][-1]["step"].end
            for m in g["moves"]:
                # Typed ahead, what a key brings may come after later keys.
                yield g, m, (game_end if m["ahead"] else None)

    def answers(self):
        failures, checked = [], 0
        for g, m, until in self.moves():
            if m["reply"] is None:
                continue
            checked += 1
            key_time = m["step"].keys[0][0]
            want = "Kreis auf Feld %d" % m["reply"]
            said = self.heard(m["step"], until)
            if m["ahead"]:
                if not any(moved(want, u.text) and u.heard() for u in said):
                    failures.append("typed ahead, key %s: the answer %r was %s, not heard to its end "
                                    "by the game's end:\n%s" % (m["key"], want,
                                                                self.when(said, want, key_time),
                                                                self.quote(said)))
            elif not any(moved(want, u.text) and u.heard() for u in said):
                failures.append("key %s: the answer %r was %s, not heard to its end before the "
                                "next key:\n%s" % (m["key"], want, self.when(said, want, key_time),
                                                   self.quote(said)))
        self.add(1, "the computer's answer is heard to its end before the next key, "
                    "and by a player typing ahead by the game's end", failures, checked)

    def confirmations(self):
        failures, checked = [], 0
        for g, m, until in self.moves():
            checked += 1
            want = "Kreuz auf Feld %d" % m["cross"]
            said = self.heard(m["step"], until)
            if not any(moved(want, u.text) and u.heard() for u in said):
                failures.append("%s: the cross on %d was not confirmed, %r was %s:\n%s" % (
                    "Space" if m["key"] == "space" else "key " + m["key"], m["cross"], want,
                    self.when(said, want, m["step"].keys[0][0]), self.quote(said)))
        self.add(2, "each cross is confirmed (\"Kreuz auf Feld N, ...\"), set by digit or by Space",
                 failures, checked)

    def punctuation(self):
        r = self.run
        failures = []
        spoken = {}
        for u in self.speech:
            for name, mark in r.punct_words.items():
                if re.search(r"\b%s\b" % re.escape(name), u.text):
                    spoken.setdefault((name, mark), []).append(u)
        for (name, mark), said in sorted(spoken.items(), key=lambda i: -len(i[1])):
            failures.append("%r is spoken as \"%s\", %d times, e.g.:\n%s" % (
                mark, name, len(said), self.quote(said[:3])))
        separator = r"\d\s*(?::|Doppelpunkt)\s*:?\s*\d"
        clocks = [u for u in self.speech if re.search(separator, u.text) or "Spielzeit" in u.text
                  or re.search(r"\d\s*(%s)\b" % TIME_WORDS, u.text)]
        for u in clocks:
            if re.search(separator, u.text) or not re.search(TIME_WORDS, u.text):
                failures.append("the clock is not read as a time:\n%s" % self.quote([u]))
        if not clocks:
            failures.append("the clock was never read, not even in flat review:\n%s" %
                            self.quote([u for s, _ in r.review_lines for u in self.heard(s)]))
        self.add(3, "no punctuation is spoken, and the clock is read as a time",
                 failures, self.speech)

    def new_games(self):
        failures, checked = [], 0
        for s in self.run.steps:
            if s.kind == "new-game":
                checked += 1
                said = self.heard(s)
                if not any("Neues Spiel" in u.text and u.heard() for u in said):
                    failures.append("Enter started a new game, \"Neues Spiel\" was %s:\n%s" % (
                        self.when(said, "Neues Spiel", s.keys[0][0]), self.quote(said)))
        self.add(4, "\"Neues Spiel\" (Enter) is announced", failures, checked)

    def series(self):
        failures, checked = [], 0
        told = lambda said, words: [u for u in said if u.heard() and re.search(SERIES_WORDS, u.text)
                                    and re.search(words, u.text)]
        for s in self.run.steps:
            said = self.heard(s)
            if s.kind == "series-stop":
                checked += 1
                if not told(said, SERIES_STOPPED):
                    failures.append("the series' stop was not announced:\n%s" % self.quote(said))
            elif s.kind == "series-run":
                checked += 1
                if not told(said, SERIES_STARTED):
                    failures.append("the series' start was not announced:\n%s" % self.quote(said[:6]))
                ends = told(said, SERIES_ENDED)
                if not ends:
                    failures.append("the series' end after %d draws (%.0f s) was not announced:\n%s"
                                    % (SERIES_DRAWS, s.info.get("seconds", 0), self.quote(said[-6:])))
                elif not any(tally_in(u.text, (0, SERIES_DRAWS, 0)) for u in ends):
                    failures.append("the series' end was announced without the tally 0, %d, 0:\n%s"
                                    % (SERIES_DRAWS, self.quote(ends)))
        self.add(5, "a series' start, its stop and its natural end (with the tally) are announced",
                 failures, checked)

    def results_and_tally(self):
        failures = []
        for g in self.run.games:
            said = self.heard(g["moves"][-1]["step"])
            tally = ", ".join(map(str, g["counts"]))
            at = [i for i, u in enumerate(said) if g["result"] in u.text and u.heard()]
            if not at:
                failures.append("%s: %r was not heard to its end:\n%s" %
                                (g["name"], g["result"], self.quote(said)))
                continue
            first = said[at[0]]
            rest = first.text[first.text.index(g["result"]) + len(g["result"]):]
            if not (tally_in(rest, g["counts"]) or any(tally_in(u.text, g["counts"]) and u.heard()
                                                       for u in said[at[0] + 1:])):
                failures.append("%s: %r was not followed by the tally %s:\n%s" %
                                (g["name"], g["result"], tally, self.quote(said)))
        self.add(6, "after each game its result is followed by the tally", failures, self.run.games)

    def flat_review(self):
        r = self.run
        failures = []
        if not r.review_lines:
            failures.append("flat review was never reached")
        else:
            start = r.review_lines[0][0].start
            counts = [g for g in r.games if g["moves"][-1]["step"].start < start][-1]["counts"]
            if not tally_in(tally_lines(line for _, line in r.review_lines), counts):
                failures.append("no line of flat review reads the tally %s:\n%s" % (
                    ", ".join(map(str, counts)),
                    self.quote([u for s, _ in r.review_lines for u in self.heard(s)])))
        self.add(7, "the tally reads as its counts in Orca's flat review", failures, r.review_lines)

    def key_help(self):
        r = self.run
        failures = []
        focus = [s for s in r.steps if s.info.get("board")]
        if not r.board_description:
            failures.append("the board has no accessible description to be heard")
        elif focus:
            words = re.findall(r"[^\W_]+", r.board_description)
            said = self.heard(focus[0])
            first = [u for u in said if says(r, u.text, words)]
            if not any(u.heard() for u in first):
                failures.append("the board's key help %r was not heard to its end when Tab first "
                                "brought the focus there:\n%s" % (r.board_description, self.quote(said)))
            again = [u for u in self.speech if says(r, u.text, words) and u not in first]
            if again:
                failures.append("the key help was heard again later:\n%s" % self.quote(again))
        self.add(8, "the board's key help is heard once, when the board first gets the focus",
                 failures, focus)

    def english(self):
        failures = []
        echoes = set(self.run.key_names.values())
        for u in self.speech:
            # Orca's echo of a key says the key's German name; Orca calls
            # Return "Enter".
            if u.text.strip() in echoes:
                continue
            english = sorted(set(m.group(0) for m in ENGLISH.finditer(u.text)))
            if english:
                failures.append("English (%s):\n%s" % (", ".join(english), self.quote([u])))
        self.add(9, "nothing English is spoken", failures, self.speech)


def moved(want, text):
    """Whether `text` says `want`; a move "Kreis auf Feld 5" may be said
    short, "Kreis auf 5" or "Kreis 5". The tally's counts ("Stand Kreuz 1,
    unentschieden 0, Kreis 0") are no moves."""
    text = re.sub(r"\bStand Kreuz \d+, unentschieden \d+, Kreis \d+", "", text)
    pattern = re.escape(want).replace(r"auf\ Feld\ ", "(?:auf )?(?:Feld )?")
    return re.search(pattern + r"(?!\d)", text) is not None


def numbers_in(text, counts):
    """Whether `text` holds the numbers `counts` one after the other."""
    numbers = [int(n) for n in re.findall(r"\d+", text)]
    return any(numbers[i:i + len(counts)] == list(counts) for i in range(len(numbers)))


def tally_lines(lines):
    """The lines of a flat review that read a count ("Kreuz 1"), joined in
    their order: each count is a line of its own, below the one before, and
    the board's rows, whose cells are taller than the counts, may come
    between them."""
    return ", ".join(line for line in lines
                     if re.fullmatch(r"(Kreuz|unentschieden|Kreis) [0-9]+", line.strip()))


def tally_in(text, counts):
    """Whether `text` reads the tally: the three counts in the order cross
    wins, draws, circle wins, with the cross and the circle named."""
    return numbers_in(text, counts) and "Kreuz" in text and "Kreis" in text


def says(run, text, words):
    """Whether `text` says `words` in this order, punctuation spoken
    between them aside."""
    for name in sorted(run.punct_words, key=len, reverse=True):
        text = re.sub(r"\b%s\b" % re.escape(name), " ", text)
    said = re.findall(r"[^\W_]+", text)
    n = len(words)
    return any(said[i:i + n] == words for i in range(len(said) - n + 1))


# ------------------------------------------------------------- transcript --

def utterance_line(run, u, now):
    if u.heard():
        how = "heard, %.1f s" % (u.end - u.start)
    elif u.cut_at is not None:
        how = "CUT after %.1f s of %.1f s" % (u.cut_at - u.start, u.planned)
    elif u.status(now) == "cut":
        how = "CUT, nothing said after it"
    elif getattr(run, "stopped", False):
        how = "cut as the run ended"
    else:
        how = "still speaking"
    return "%7.2f  \"%s\" (%s)" % (u.start - run.t_start, u.text, how)


def transcript(run):
    out = ["", "Transcript (seconds since the start; \"heard\" = to its end, CUT = cut short):"]
    utterances = run.speech.read() if run.speech else []
    events = [(s.start, 0, "--- " + s.name) for s in run.steps]
    for s in run.steps:
        for t, key in s.keys:
            events.append((t, 1, "%7.2f  [key %s]" % (t - run.t_start, key)))
    now = time.time()
    for u in utterances:
        events.append((u.start, 2, utterance_line(run, u, now)))
    for _, _, line in sorted(events, key=lambda e: (e[0], e[1])):
        out.append(line)
    return "\n".join(out)


# ----------------------------------------------------------------- inside --

def inside(program, tmp):
    run = Run(program, tmp)
    error = None
    try:
        run.run()
    except HarnessError as e:
        error = str(e)
    except subprocess.CalledProcessError as e:
        error = "%s failed with status %d" % (" ".join(e.cmd), e.returncode)
    except Exception:
        error = traceback.format_exc()
        app = [p for name, p in run.procs if name == "tictactoe"]
        if app and app[0].poll() is not None:
            error = "the program exited with status %d during the run\n%s" % (
                app[0].returncode, error)
    run.stop_all()
    run.stopped = True
    print(transcript(run), flush=True)
    for note in run.notes:
        print("note: " + note)
    runtime = time.time() - run.t_start
    if error:
        print("\nHARNESS ERROR (nothing was checked): " + error)
        for name in ("speech-dispatcher", "orca", "tictactoe", "openbox", "dbus"):
            text = read_file(log_path(tmp, name), 1500).strip()
            if text:
                print("--- %s's output:\n%s" % (name, text))
        print("runtime %.0f s" % runtime)
        return 2
    results = Checks(run).all()
    print()
    failed = 0
    if run.program_failure:
        failed += 1
        print("FAIL " + run.program_failure)
    for number, title, failures in results:
        if failures:
            failed += 1
            print("FAIL %d. %s" % (number, title))
            for f in failures:
                print("  - " + f.replace("\n", "\n    "))
        else:
            print("PASS %d. %s" % (number, title))
    series = [s for s in run.steps if s.kind == "series-run"]
    if series:
        print("\nThe series of %d draws took %.0f s." % (SERIES_DRAWS, series[0].info.get("seconds", 0)))
    print("runtime %.0f s" % runtime)
    print("checks: %d passed, %d failed" % (len(results) + bool(run.program_failure) - failed, failed))
    return 1 if failed else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--inside":
        os.dup2(1, 2)
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
        sys.exit(inside(sys.argv[2], sys.argv[3]))
    if len(sys.argv) != 2:
        sys.exit("usage: %s PROGRAM" % sys.argv[0])
    sys.exit(outside(os.path.abspath(sys.argv[1])))


if __name__ == "__main__":
    main()
