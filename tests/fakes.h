// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted random draws and boards written as text, so whole games run
// headless with chosen draws.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/board.h"
#include "game/game.h"
#include "game/random.h"

namespace tictac::test {

// A board as the game's nine digits ("000010000": a lone cross in the
// centre); a text that is no board is a fault of the test itself.
inline Board board(const char* text) {
  const auto parsed = boardFromText(text);
  if (!parsed) throw std::invalid_argument(std::string("not a board: ") + text);
  return *parsed;
}

// The board as its nine digits, for failure messages.
inline QString textOf(const Board& b) { return QString::fromStdString(boardText(b)); }

// Hands out the draws it is given, in order. With no script, real() is 0
// (the rules always decide) and below() is 0, or a test error when strict.
class ScriptedRandom final : public Random {
 public:
  double real() override {
    ++realCalls;
    if (reals.empty()) return 0.0;
    const double r = reals.front();
    reals.pop_front();
    return r;
  }
  int below(int k) override {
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
  int realCalls = 0;
  bool strict = false;
};

// The marks on a board, of either side.
inline int marks(const Board& board) {
  return static_cast<int>(
      std::count_if(board.begin(), board.end(), [](Mark mark) { return mark != Mark::Empty; }));
}

// How many cells of the board hold `mark`.
inline int marksOf(const Board& board, Mark mark) {
  return static_cast<int>(std::count(board.begin(), board.end(), mark));
}

inline int gamesCounted(const GameState& state) {
  return state.score.crossWins + state.score.circleWins + state.score.draws;
}

// Games the cross plays against the rules at intelligence 100, the book
// and the rules answering every cross the same way whatever the draws.
// Cells as numbered on screen. The winning one: the circle answers 5, 1, 6
// and 2, and the fifth cross completes the right column.
inline constexpr std::array<int, 5> kWinningCrosses{3, 4, 9, 7, 8};
// The circle answers 5 and 3, then completes 3 5 7.
inline constexpr std::array<int, 3> kLosingCrosses{1, 2, 4};
// The circle answers 5, 2, 7 and 6; the fifth cross fills the board.
inline constexpr std::array<int, 5> kDrawnCrosses{1, 9, 8, 3, 4};

// A game with its generator: Fixture scripts every draw, SeededFixture
// plays with a real generator seeded for reproducible runs.
template <class RandomKind>
struct BasicFixture {
  RandomKind random;
  Game game;
  int intelligence = 100;

  BasicFixture() = default;
  explicit BasicFixture(std::uint32_t seed) : random(seed) {}

  const GameState& state() const { return game.state(); }

  // A new game with the crosses clicked in turn (cells as numbered on
  // screen), the circle answering each, until the game ends.
  template <std::size_t Count>
  void playGame(const std::array<int, Count>& crosses) {
    game.newGame(false);
    for (const int cell : crosses) {
      game.placeMark(cell - 1);
      if (!game.isActive()) break;
      playComputerTurn(game, intelligence, random);
      if (!game.isActive()) break;
    }
  }

  // Steps the running series until it ends; the steps taken.
  int playSeriesToEnd() {
    int steps = 0;
    while (game.isSeriesRunning()) {
      ++steps;
      if (playSeriesStep(game, intelligence, random).ended) break;
    }
    return steps;
  }
};

using Fixture = BasicFixture<ScriptedRandom>;
using SeededFixture = BasicFixture<MersenneRandom>;

}  // namespace tictac::test
