// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/computer.h"

namespace tictac {

void Computer::ComputerTurn() {
  GameState& state = game_.state();
  const Services& services = game_.services();
  services.view.ShowClock(game_.ElapsedText(services.ticks.Now()));
  if (!state.computerToMove) return;

  int cell = BookMove(state.board, book_, services.random);
  if (cell == 0) {
    cell = ChooseMove(state.board, kCircle, kCross, Variant::kInteractive,
                      services.controls.Intelligence(), services.random);
  }
  if (cell > 0) state.board[cell - 1] = kCircle;
  game_.RepaintBoardView();
  // Flipped even when this move ended the game: the next game sets it anew.
  state.computerToMove = !state.computerToMove;
}

void Computer::RunSeries() {
  GameState& state = game_.state();
  if (!state.seriesIdle) {
    // A click on "Abbruch": the loop notices after its current game.
    game_.services().view.ShowSeriesRunning(false);
    state.seriesIdle = true;
    return;
  }
  if (state.seriesRunning) {
    // Stopped but still finishing its game: a new series would nest inside
    // the old loop, and the old loop would then score the new series' board
    // as its own. Start it once the old loop has returned instead.
    if (!state.closing) state.deferred = Deferred::kSeries;
    return;
  }
  if (state.closing) return;

  state.seriesRunning = true;
  do {
    state.deferred = Deferred::kNone;
    PlaySeries();
  } while (state.deferred == Deferred::kSeries && !state.closing);
  state.seriesRunning = false;

  if (state.deferred == Deferred::kNewGame) {
    state.deferred = Deferred::kNone;
    game_.NewGame();
  }
}

void Computer::PlaySeries() {
  GameState& state = game_.state();
  GameView& view = game_.services().view;

  state.seriesIdle = false;
  view.ShowSeriesRunning(true);
  game_.SetGameActive(false);
  state.crossWins = 0;
  state.circleWins = 0;
  state.draws = 0;

  do {
    state.board = kEmptyBoard;
    game_.SetResultText("");
    // A finished line does not end a series game: it is played out until
    // the board is full. The circle always opens.
    do {
      SeriesMove(kCircle, kCross, Variant::kSeriesCircle);
      if (!HasEmptyCell(state.board)) break;
      SeriesMove(kCross, kCircle, Variant::kSeriesCross);
      game_.RepaintBoardView();
      view.ProcessPendingEvents();
    } while (HasEmptyCell(state.board));

    // Lines for both sides count for the cross, which is tested first.
    switch (BoardResult(state.board)) {
      case Result::kCrossWin: ++state.crossWins; break;
      case Result::kCircleWin: ++state.circleWins; break;
      case Result::kDraw: ++state.draws; break;
      case Result::kOpen: break;  // cannot happen on a full board
    }
    view.DrawScore();
    view.ProcessPendingEvents();
  } while (!state.seriesIdle && state.draws != kSeriesDrawLimit);

  view.ShowSeriesRunning(false);
  state.seriesIdle = true;
}

void Computer::SeriesMove(char own, char opp, Variant variant) {
  GameState& state = game_.state();
  const Services& services = game_.services();
  int cell = BookMove(state.board, book_, services.random);
  if (cell == 0) {
    cell = ChooseMove(state.board, own, opp, variant,
                      services.controls.Intelligence(), services.random);
  }
  if (cell > 0) state.board[cell - 1] = own;
}

}  // namespace tictac
