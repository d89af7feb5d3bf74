// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/computer.h"

namespace tictac {

int computerMove(const Board& board, Mark own, Variant variant, int intelligence, Random& random) {
  if (const int index = bookMove(board, random); index >= 0) return index;
  return chooseMove(board, own, variant, intelligence, random);
}

bool playComputerTurn(Game& game, int intelligence, Random& random) {
  if (game.state().phase != Phase::CircleToMove) return false;
  game.placeMark(
      computerMove(game.state().board, Mark::Circle, Variant::Interactive, intelligence, random));
  return true;
}

SeriesStep playSeriesStep(Game& game, int intelligence, Random& random) {
  SeriesStep step;
  if (!game.isSeriesRunning()) return step;
  const Board& board = game.state().board;
  if (!hasEmptyCell(board)) {
    // The last game is counted. A stop asked for since ends the series
    // here, before another game begins.
    if (game.state().phase == Phase::SeriesStopping) {
      game.endSeries();
      step.ended = true;
      return step;
    }
    game.startSeriesGame();
  }
  game.putSeriesMark(computerMove(board, Mark::Circle, Variant::SeriesCircle, intelligence, random),
                     Mark::Circle);
  if (hasEmptyCell(board)) {
    game.putSeriesMark(computerMove(board, Mark::Cross, Variant::SeriesCross, intelligence, random),
                       Mark::Cross);
    step.boardShown = true;
  }
  if (hasEmptyCell(board)) return step;
  step.scored = true;
  step.ended = game.scoreSeriesGame();
  return step;
}

}  // namespace tictac
