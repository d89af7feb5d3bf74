// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted stand-ins for the platform, so whole games run headless with
// chosen random draws.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "game/random.h"

namespace tictac::test {

// Hands out the draws it is given, in order; running out is a test error.
// With no script, Real() is 0 (the rules always decide) and Below() is 0.
class ScriptedRandom final : public Random {
 public:
  void Randomize() override { ++randomized; }
  double Real() override {
    if (reals.empty()) return 0.0;
    const double r = reals.front();
    reals.pop_front();
    return r;
  }
  int Below(int k) override {
    belowCalls.push_back(k);
    if (ints.empty()) {
      if (strict) throw std::logic_error("unscripted integer draw");
      return 0;
    }
    const int v = ints.front();
    ints.pop_front();
    if (v < 0 || v >= k) throw std::logic_error("scripted draw out of range");
    return v;
  }

  std::deque<double> reals;
  std::deque<int> ints;
  std::vector<int> belowCalls;
  bool strict = false;
  int randomized = 0;
};

class FakeTicks final : public TickCounter {
 public:
  std::uint32_t Now() override { return now; }
  std::uint32_t now = 1000;
};

class FakeControls final : public Controls {
 public:
  bool ComputerBegins() override { return computerBegins; }
  int Intelligence() override { return intelligence; }
  bool computerBegins = false;
  int intelligence = 100;
};

// Records what the game asks of the window.
class RecordingView final : public GameView {
 public:
  void SetTimerRunning(bool running) override {
    timerRunning = running;
    if (running) ++timerStarts;
  }
  void DrawBoard() override { ++boardDraws; }
  void DrawScore() override { ++scoreDraws; }
  void ShowClock(const std::string& text) override { clock = text; }
  void ShowResult(const std::string& text) override { result = text; }
  void ShowSeriesRunning(bool running) override { seriesCaption = running; }
  void ProcessPendingEvents() override {
    ++pumps;
    if (onPump) onPump();
  }

  bool timerRunning = true;  // the timer is created running
  int timerStarts = 0;
  int boardDraws = 0;
  int scoreDraws = 0;
  int pumps = 0;
  std::string clock;
  std::string result;
  bool seriesCaption = false;
  std::function<void()> onPump;
};

// The marks on a board, of either side.
inline int Marks(const Board& board) {
  return static_cast<int>(board.size()) -
         static_cast<int>(std::count(board.begin(), board.end(), kEmpty));
}

// Games the cross plays against the rules at intelligence 100, the book
// and the rules answering every cross the same way whatever the draws. The
// winning one: the circle answers 5, 1, 6 and 2, and the fifth cross
// completes the right column.
inline constexpr std::array<int, 5> kWinningCrosses{3, 4, 9, 7, 8};
// The circle answers 5 and 3, then completes 3 5 7.
inline constexpr std::array<int, 3> kLosingCrosses{1, 2, 4};
// The circle answers 5, 2, 7 and 6; the fifth cross fills the board.
inline constexpr std::array<int, 5> kDrawnCrosses{1, 9, 8, 3, 4};

// A whole program without a window: created and shown, first game running.
// Fixture scripts every draw; SeededFixture plays with a real generator,
// to be seeded by the test for reproducible runs.
template <class RandomKind>
struct BasicFixture {
  RandomKind random;
  FakeTicks ticks;
  FakeControls controls;
  TwentyFourHourFormat format;
  RecordingView view;
  Game game{Services{random, ticks, controls, format, view}};
  ListBook book = ShippedBook();
  Computer computer{game, book};

  BasicFixture() {
    game.StartRun();
    game.StartFirstGame();
  }
  const GameState& state() const { return game.state(); }

  // A new game with the crosses clicked in turn, the circle answering each
  // on the next tick, until the game ends.
  template <std::size_t Count>
  void PlayGame(const std::array<int, Count>& crosses) {
    game.NewGame();
    for (const int n : crosses) {
      game.PlaceMark(n - 1);
      if (!state().gameActive) break;
      computer.ComputerTurn();
      if (!state().gameActive) break;
    }
  }
};

using Fixture = BasicFixture<ScriptedRandom>;
using SeededFixture = BasicFixture<MersenneRandom>;

}  // namespace tictac::test
