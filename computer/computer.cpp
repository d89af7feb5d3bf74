#include "computer/computer.h"

namespace tictac {

void TComputer::ComputerTurn() {
  TGameState& state = game_.State;
  const TServices& services = game_.Services();
  services.View.ShowClock(game_.ElapsedText(services.Ticks.Now()));
  if (!state.ComputerToMove) return;

  int cell = BookMove(state.Board, book_, services.Random);
  if (cell == 0) {
    cell = ChooseMove(state.Board, kCircle, kCross, TVariant::Interactive,
                      services.Controls.Intelligence(), services.Random);
  }
  if (cell > 0) state.Board[cell - 1] = kCircle;
  game_.RepaintBoardView();
  // Flipped even when this move ended the game: the next game sets it anew.
  state.ComputerToMove = !state.ComputerToMove;
}

void TComputer::RunSeries() {
  TGameState& state = game_.State;
  if (!state.SeriesIdle) {
    // A click on "Abbruch": the loop notices after its current game.
    game_.Services().View.ShowSeriesRunning(false);
    state.SeriesIdle = true;
    return;
  }
  if (state.SeriesRunning) {
    // Stopped but still finishing its game: a new series would nest inside
    // the old loop, and the old loop would then score the new series' board
    // as its own. Start it once the old loop has returned instead.
    if (!state.Closing) state.Deferred = TDeferred::Series;
    return;
  }
  if (state.Closing) return;

  state.SeriesRunning = true;
  do {
    state.Deferred = TDeferred::None;
    PlaySeries();
  } while (state.Deferred == TDeferred::Series && !state.Closing);
  state.SeriesRunning = false;

  if (state.Deferred == TDeferred::NewGame) {
    state.Deferred = TDeferred::None;
    game_.NewGame();
  }
}

void TComputer::PlaySeries() {
  TGameState& state = game_.State;
  TGameView& view = game_.Services().View;

  state.SeriesIdle = false;
  view.ShowSeriesRunning(true);
  game_.SetGameActive(false);
  state.CrossWins = 0;
  state.CircleWins = 0;
  state.Draws = 0;

  do {
    state.Board = kEmptyBoard;
    game_.SetResultText("");
    // A finished line does not end a series game: it is played out until
    // the board is full. The circle always opens.
    do {
      SeriesMove(kCircle, kCross, TVariant::SeriesCircle);
      if (!HasEmptyCell(state.Board)) break;
      SeriesMove(kCross, kCircle, TVariant::SeriesCross);
      game_.RepaintBoardView();
      view.ProcessPendingEvents();
    } while (HasEmptyCell(state.Board));

    // Lines for both sides count for the cross, which is tested first.
    switch (BoardResult(state.Board)) {
      case TResult::CrossWin: ++state.CrossWins; break;
      case TResult::CircleWin: ++state.CircleWins; break;
      case TResult::Draw: ++state.Draws; break;
      case TResult::Open: break;  // cannot happen on a full board
    }
    view.DrawScore();
    view.ProcessPendingEvents();
  } while (!state.SeriesIdle && state.Draws != kSeriesDrawLimit);

  view.ShowSeriesRunning(false);
  state.SeriesIdle = true;
}

void TComputer::SeriesMove(char own, char opp, TVariant variant) {
  TGameState& state = game_.State;
  const TServices& services = game_.Services();
  int cell = BookMove(state.Board, book_, services.Random);
  if (cell == 0) {
    cell = ChooseMove(state.Board, own, opp, variant,
                      services.Controls.Intelligence(), services.Random);
  }
  if (cell > 0) state.Board[cell - 1] = own;
}

}  // namespace tictac
