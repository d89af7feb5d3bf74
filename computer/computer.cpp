// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/computer.h"

namespace tictac {

int computerMove(const Board& board, Mark own, Variant variant, int intelligence, Random& random) {
  if (const int index = bookMove(board, random); index >= 0) return index;
  return chooseMove(board, own, variant, intelligence, random);
}

int playComputerTurn(Game& game, int intelligence, Random& random) {
  if (game.state().phase != Phase::CircleToMove) return -1;
  const int cell = computerMove(game.state().board, Mark::Circle, Variant::Interactive,
                                intelligence, random);
  game.placeMark(cell);
  return cell;
}

SeriesStep playSeriesStep(Game& game, int intelligence, Random& random) {
  SeriesStep step;
  if (!game.isSeriesRunning()) return step;
  const Board& board = game.state().board;
  // The last game is counted.
  if (!hasEmptyCell(board)) game.startSeriesGame();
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

void finishSeriesGame(Game& game, int intelligence, Random& random) {
  if (!game.isSeriesRunning()) return;
  // A board with marks is a game begun; a full one has been counted.
  const Board& board = game.state().board;
  while (board != kEmptyBoard && hasEmptyCell(board)) playSeriesStep(game, intelligence, random);
  game.endSeries();
}

}  // namespace tictac
