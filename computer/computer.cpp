// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/computer.h"

namespace tictac {

int Computer::ChooseComputerMove(char own, char opp, Variant variant) const {
  const Board& board = game_.state().board;
  const Services& services = game_.services();
  const int cell = BookMove(board, book_, services.random);
  if (cell != 0) return cell;
  return ChooseMove(board, own, opp, variant, services.controls.Intelligence(), services.random);
}

void Computer::ComputerTurn() {
  game_.ShowClock();
  if (!game_.state().computerToMove) return;
  game_.PlayComputerMove(ChooseComputerMove(kCircle, kCross, Variant::kInteractive));
}

void Computer::RunSeries() {
  if (!game_.EnterSeries()) return;
  do {
    PlaySeries();
  } while (game_.SeriesWanted());
  game_.FinishSeriesRuns();
}

void Computer::PlaySeries() {
  const GameState& state = game_.state();
  GameView& view = game_.services().view;

  game_.StartSeries();
  do {
    game_.StartSeriesGame();
    // A finished line does not end a series game: it is played out until
    // the board is full. The circle always opens.
    do {
      game_.PutSeriesMark(ChooseComputerMove(kCircle, kCross, Variant::kSeriesCircle), kCircle);
      if (!HasEmptyCell(state.board)) break;
      game_.PutSeriesMark(ChooseComputerMove(kCross, kCircle, Variant::kSeriesCross), kCross);
      game_.RepaintBoardView();
      view.ProcessPendingEvents();
    } while (HasEmptyCell(state.board));

    game_.ScoreSeriesGame();
    view.ProcessPendingEvents();
  } while (!state.seriesIdle && state.draws != kSeriesDrawLimit);
  game_.EndSeries();
}

}  // namespace tictac
