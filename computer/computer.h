// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turns: the circle's reply in an interactive game, and the
// computer-against-computer series, one step at a time. The moves come
// from the opening book, else from the selector; the game writes them.
#pragma once

#include "computer/book.h"
#include "computer/selector.h"
#include "game/game.h"
#include "game/random.h"

namespace tictac {

// The book's answer to the board, else the selector's: a cell index, or -1
// on a full board.
int computerMove(const Board& board, Mark own, Variant variant, int intelligence, Random& random);

// The circle's reply while it is to move in an interactive game, which may
// end the game: the cell it played, or -1 when it was not the circle's turn.
int playComputerTurn(Game& game, int intelligence, Random& random);

// What one step of a series changed, for the window to show.
struct SeriesStep {
  // The board shows a new position. Not when the circle's move filled it:
  // that last circle shows with the next repaint.
  bool boardShown = false;
  // A game was finished and counted.
  bool scored = false;
  // The series is over: the draws have reached the limit.
  bool ended = false;
};

// One step of a running series: a new game begun if the last one is over,
// the circle's move and the cross's reply, and once the board is full the
// game counted. The circle always opens, and a finished line does not end a
// series game: it is played out until the board is full. Nothing while no
// series runs.
SeriesStep playSeriesStep(Game& game, int intelligence, Random& random);

// A stop: the series' current game played out on the spot and counted, if
// it has begun, and the series ended. Nothing while no series runs.
void finishSeriesGame(Game& game, int intelligence, Random& random);

}  // namespace tictac
