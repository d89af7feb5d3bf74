// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turns: the circle's reply on each timer tick of an
// interactive game, and the computer-against-computer series. It chooses
// the moves; the game writes them.
#pragma once

#include "computer/book.h"
#include "computer/selector.h"
#include "game/game.h"

namespace tictac {

// A series ends by itself once this many draws have been counted.
inline constexpr int kSeriesDrawLimit = 9999;

class Computer {
 public:
  Computer(Game& game, const BookItems& book) : game_(game), book_(book) {}

  // One tick of the 50 ms timer: refresh the clock and, when the circle is
  // to move, play its move from the book or the selector.
  void ComputerTurn();

  // "Computer gegen Computer": starts a series, or asks the running one to
  // stop after its current game. The series runs right here, pumping the
  // window's events after every pair of moves and after every game.
  void RunSeries();

 private:
  void PlaySeries();
  // The book's answer to the board, else the selector's: 0 for none.
  int ChooseComputerMove(char own, char opp, Variant variant) const;

  Game& game_;
  const BookItems& book_;
};

}  // namespace tictac
