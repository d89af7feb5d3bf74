// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the whole run and every operation that changes it: new
// games, the player's moves and their evaluation, and the series' games
// and their count. The window calls these and shows what the state holds.
#pragma once

#include <cstdint>

#include "game/board.h"

namespace tictac {

enum class Phase : std::uint8_t {
  // No game in progress: before the first one, after a result, after a series.
  Over,
  // An interactive game; a click plays for the side to move.
  CrossToMove,
  CircleToMove,
  // Computer against computer, game after game.
  Series,
};

struct Score {
  int crossWins = 0;
  int draws = 0;
  int circleWins = 0;
  bool operator==(const Score&) const = default;
};

struct GameState {
  Board board = kEmptyBoard;
  Phase phase = Phase::Over;
  // The result of the last interactive game; Open while none is shown.
  Result result = Result::Open;
  // Kept over all interactive games of the run; a series starts from zero.
  Score score;
};

// A series ends by itself once this many draws have been counted.
inline constexpr int kSeriesDrawLimit = 9999;

class Game {
 public:
  const GameState& state() const { return m_state; }
  bool isActive() const;
  bool isSeriesRunning() const;
  // The mark the side to move plays: a cross or a circle while a game is
  // active, Empty otherwise.
  Mark markToMove() const;

  // "Neues Spiel", with "Computer beginnt" as it stands now. Ignored while
  // a series runs: a press then stops the series (finishSeriesGame).
  void newGame(bool computerBegins);
  // A click on cell `index` for the side to move, then the hand-over and
  // the evaluation. Ignored outside an interactive game; an index outside
  // 0..8 or an occupied cell places nothing. True when a mark was placed.
  bool placeMark(int index);

  // "Computer gegen Computer": a series starts, the counts zeroed and the
  // board emptied. Ignored while one runs.
  void startSeries();
  // A series side's move onto an empty cell; no evaluation, for a series
  // game is played out until the board is full.
  void putSeriesMark(int index, Mark mark);
  // The next game of the series begins on an empty board.
  void startSeriesGame();
  // Counts the finished series game; a board with lines for both sides
  // counts for the cross. True when the series has ended with it: the
  // draws have reached the limit.
  bool scoreSeriesGame();
  // Ends the series between two of its games.
  void endSeries();

  // The window is closing: an interactive game ends unscored.
  void close();

  // Puts a position on the board in `phase`, scoring nothing: for tests
  // and tools that start from a chosen position.
  void setUpPosition(const Board& board, Phase phase);

 private:
  // Ends the interactive game when the board has a result, and counts it.
  void evaluate();
  void count(Result result);

  GameState m_state;
};

}  // namespace tictac
