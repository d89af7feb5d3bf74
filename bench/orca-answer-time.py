#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How soon a blind player hears the computer's answer: the game played by
digit keys with the real Orca, as the `orca` test plays it (its set-up and
its recording speech module), and for every move that the computer answers

  - key to board: from the key to the circle on the board, as AT-SPI shows it;
  - key to speech: from the key to the answer's utterance beginning;
  - key to heard: from the key to that utterance heard to its end, which
    the goal puts at 3 s (Orca's echo of the key comes first).

    orca-answer-time.py PROGRAM [GAMES]

plays GAMES games (TICTAC_BENCH_RUNS, 8 by default), the cross always on a
cell that keeps the game a draw, and prints median and min-max of each.
Where Orca or its tools are missing it says so and measures nothing."""

import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import time

TEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "screenreader",
                    "orca", "play-with-orca.py")
spec = importlib.util.spec_from_file_location("play_with_orca", TEST)
orca_test = importlib.util.module_from_spec(spec)
spec.loader.exec_module(orca_test)


class Bench(orca_test.Run):
    def measure(self, games):
        self.start()
        for number in range(games):
            if number:
                self.new_game()
            game = self.begin_game("Game %d" % (number + 1))
            while orca_test.result_of(self.board()) is None:
                n = orca_test.drawing_move(self.board())
                self.move(game, str(n), n)
            self.end_game(game)
        figures = {"key to board": [], "key to speech": [], "key to heard": []}
        for game in self.games:
            for m in game["moves"]:
                if m["reply"] is None:
                    continue
                step = m["step"]
                key = step.keys[0][0]
                want = "Kreis auf Feld %d" % m["reply"]
                said = [u for u in self.speech.since(key, step.end or float("inf"))
                        if orca_test.moved(want, u.text) and u.heard()]
                figures["key to board"].append(step.info["answered"] - key)
                if said:
                    figures["key to speech"].append(said[0].start - key)
                    figures["key to heard"].append(said[0].end - key)
        return figures


def inside(program, tmp, games):
    run = Bench(program, tmp)
    try:
        figures = run.measure(games)
    except orca_test.HarnessError as e:
        print("HARNESS ERROR: %s" % e)
        run.stop_all()
        return 2
    finally:
        run.stop_all()
    answered = len(figures["key to board"])
    print("orca-answer-time: %d games, %d answers, %d of them heard to their end (%s, %d cores, "
          "load %.1f)" % (games, answered, len(figures["key to heard"]), os.uname().nodename,
                          os.cpu_count(), os.getloadavg()[0]))
    for name, values in figures.items():
        if values:
            print("  %-14s median %.2f s, min %.2f s, max %.2f s" % (
                name, statistics.median(values), min(values), max(values)))
    return 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--inside":
        os.dup2(1, 2)
        sys.exit(inside(sys.argv[2], sys.argv[3], int(sys.argv[4])))
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: %s PROGRAM [GAMES]" % sys.argv[0])
    games = int(sys.argv[2] if len(sys.argv) == 3 else os.environ.get("TICTAC_BENCH_RUNS") or 8)
    missing = [tool for tool in ("Xvfb", "dbus-run-session", "openbox", "speech-dispatcher", "orca",
                                 "xdotool", "wmctrl") if shutil.which(tool) is None]
    missing += [module for module in ("pyatspi", "speechd", "orca.keynames")
                if subprocess.run([sys.executable, "-c", "import " + module],
                                  stderr=subprocess.DEVNULL).returncode != 0]
    if missing:
        print("orca-answer-time: not measured, missing %s ('make test' installs them)" %
              ", ".join(missing))
        return
    started = time.monotonic()
    rc = orca_test.outside(os.path.abspath(sys.argv[1]), __file__, [str(games)])
    print("  (%.0f s)" % (time.monotonic() - started))
    sys.exit(rc)


if __name__ == "__main__":
    main()
