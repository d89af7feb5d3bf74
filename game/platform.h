// SPDX-License-Identifier: GPL-3.0-or-later
// What the game needs from the platform it runs on. The window supplies the
// real services; tests supply scripted ones and play whole games headless.
#pragma once

#include <cstdint>
#include <string>

namespace tictac {

// The program-wide pseudo-random generator.
class Random {
 public:
  virtual ~Random() = default;
  // Seeds the generator from the clock; called once, at the start of the run.
  virtual void Randomize() = 0;
  // Uniform in [0, 1); never 1.
  virtual double Real() = 0;
  // Uniform in 0..k-1, for k >= 1.
  virtual int Below(int k) = 0;
};

// The system's millisecond tick counter; it wraps after about 49.7 days.
class TickCounter {
 public:
  virtual ~TickCounter() = default;
  virtual std::uint32_t Now() = 0;
};

// The two settings, read at the moment they are needed.
class Controls {
 public:
  virtual ~Controls() = default;
  // "Computer beginnt", read by each new game.
  virtual bool ComputerBegins() = 0;
  // "Intelligenz" in percent as it stands now; 0 where it is not a number.
  virtual int Intelligence() = 0;
};

// Formats a time of day, given in milliseconds since midnight (0..86399999).
class TimeFormat {
 public:
  virtual ~TimeFormat() = default;
  virtual std::string TimeOfDay(int msOfDay) = 0;
  // Milliseconds from `msOfDay` until its text may next differ: until the
  // next full second where the smallest field shown is the second.
  virtual int MsUntilChange(int msOfDay) = 0;
};

// The window's side of the game. Requests to draw may be served later (a
// hidden window draws nothing); the game never waits for them.
class GameView {
 public:
  virtual ~GameView() = default;
  // The 50 ms timer whose ticks give the computer its turns.
  virtual void SetTimerRunning(bool running) = 0;
  virtual void DrawBoard() = 0;
  virtual void DrawScore() = 0;
  virtual void ShowClock(const std::string& text) = 0;
  virtual void ShowResult(const std::string& text) = 0;
  // The series button's caption: "Abbruch" while a series runs.
  virtual void ShowSeriesRunning(bool running) = 0;
  // Lets the window handle whatever input and repaints are pending.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace tictac
