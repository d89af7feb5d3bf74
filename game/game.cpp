// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tictac {

namespace {
constexpr double kMsPerDay = 86400000.0;
}

int ElapsedMsOfDay(std::uint32_t now, std::uint32_t start) {
  // Unsigned subtraction wraps with the tick counter; read as signed, a
  // start "in the future" gives a negative span rather than ~49 days.
  const auto span = static_cast<std::int32_t>(now - start);
  const double days = span / 1000.0 / 3600.0 / 24.0;
  // The time of day of a day count is its fractional part; a negative count
  // keeps the magnitude of its fraction, as a calendar date before the epoch
  // does.
  const double fraction = std::fabs(days - std::trunc(days));
  const auto ms = static_cast<long long>(std::llround(fraction * kMsPerDay));
  return static_cast<int>(ms % static_cast<long long>(kMsPerDay));
}

std::string TwentyFourHourFormat::TimeOfDay(int msOfDay) {
  const int seconds = msOfDay / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void Game::StartRun() {
  services_.random.Randomize();
  state_.board = kEmptyBoard;
  state_.computerToMove = true;
  state_.crossWins = 0;
  state_.circleWins = 0;
  state_.draws = 0;
}

void Game::StartFirstGame() {
  SetGameActive(false);
  state_.seriesIdle = true;
  NewGame();
}

void Game::NewGame() {
  if (!state_.seriesIdle) {
    // Asks the running series to stop after its game, as "Abbruch" does;
    // the series button no longer offers "Abbruch" either, for a click on
    // it now would queue a new series rather than stop anything.
    state_.seriesIdle = true;
    services_.view.ShowSeriesRunning(false);
    return;
  }
  if (state_.seriesRunning) {
    // The stopped series is still finishing its game on this very board:
    // start the new game once the loop has returned.
    if (!state_.closing) state_.deferred = Deferred::kNewGame;
    return;
  }
  if (state_.closing) return;
  state_.board = kEmptyBoard;
  state_.computerToMove = services_.controls.ComputerBegins();
  state_.startTick = services_.ticks.Now();
  SetResultText("");
  SetGameActive(true);
  RepaintBoardView();
}

void Game::PlaceMark(int index) {
  if (!state_.gameActive) return;
  if (index >= 0 && index <= 8 && state_.board[index] == kEmpty) {
    state_.board[index] = state_.computerToMove ? kCircle : kCross;
    state_.computerToMove = !state_.computerToMove;
  }
  RepaintBoardView();
}

void Game::RepaintBoardView() {
  services_.view.DrawBoard();
  if (state_.gameActive) ScoreFinishedGame();
  services_.view.DrawScore();
}

bool Game::Count(Result result) {
  switch (result) {
    case Result::kCrossWin: ++state_.crossWins; return true;
    case Result::kCircleWin: ++state_.circleWins; return true;
    case Result::kDraw: ++state_.draws; return true;
    case Result::kOpen: break;
  }
  return false;
}

void Game::ScoreFinishedGame() {
  if (!state_.gameActive) return;
  const Result result = BoardResult(state_.board);
  if (result == Result::kOpen) return;
  SetResultText(result == Result::kCrossWin    ? kTextCrossWins
                : result == Result::kCircleWin ? kTextCircleWins
                                               : kTextDraw);
  Count(result);
  SetGameActive(false);
}

std::string Game::ElapsedText(std::uint32_t now) const {
  return services_.timeFormat.TimeOfDay(ElapsedMsOfDay(now, state_.startTick));
}

void Game::ShowClock() {
  state_.clockShownAt = services_.ticks.Now();
  services_.view.ShowClock(ElapsedText(state_.clockShownAt));
}

int Game::MsUntilClockChanges(std::uint32_t now) const {
  // A start "in the future" (only after some 25 days of one game) runs the
  // clock backwards; its next change is not worth working out.
  if (static_cast<std::int32_t>(now - state_.startTick) < 0) return 1;
  return std::max(1, services_.timeFormat.MsUntilChange(ElapsedMsOfDay(now, state_.startTick)));
}

void Game::PlayComputerMove(int cell) {
  if (cell > 0) state_.board[cell - 1] = kCircle;
  RepaintBoardView();
  // Flipped even when this move ended the game: the next game sets it anew.
  state_.computerToMove = !state_.computerToMove;
}

bool Game::EnterSeries() {
  if (!state_.seriesIdle) {
    // A click on "Abbruch": the loop notices after its current game.
    services_.view.ShowSeriesRunning(false);
    state_.seriesIdle = true;
    return false;
  }
  if (state_.seriesRunning) {
    // Stopped but still finishing its game: a new series would nest inside
    // the old loop, and the old loop would then score the new series' board
    // as its own. Start it once the old loop has returned instead.
    if (!state_.closing) state_.deferred = Deferred::kSeries;
    return false;
  }
  if (state_.closing) return false;
  state_.seriesRunning = true;
  return true;
}

void Game::StartSeries() {
  state_.deferred = Deferred::kNone;
  state_.seriesIdle = false;
  services_.view.ShowSeriesRunning(true);
  SetGameActive(false);
  state_.crossWins = 0;
  state_.circleWins = 0;
  state_.draws = 0;
}

void Game::StartSeriesGame() {
  state_.board = kEmptyBoard;
  SetResultText("");
}

void Game::PutSeriesMark(int cell, char mark) {
  if (cell > 0) state_.board[cell - 1] = mark;
}

void Game::ScoreSeriesGame() {
  // Lines for both sides count for the cross, which is tested first; the
  // board is full here, so it is never open.
  Count(BoardResult(state_.board));
  services_.view.DrawScore();
}

void Game::EndSeries() {
  services_.view.ShowSeriesRunning(false);
  state_.seriesIdle = true;
}

bool Game::SeriesWanted() { return state_.deferred == Deferred::kSeries && !state_.closing; }

void Game::FinishSeriesRuns() {
  state_.seriesRunning = false;
  if (state_.deferred == Deferred::kNewGame) {
    state_.deferred = Deferred::kNone;
    NewGame();
  }
}

void Game::SetUpPosition(const Board& board, bool computerToMove) {
  state_.board = board;
  state_.computerToMove = computerToMove;
}

void Game::SetGameActive(bool active) {
  state_.gameActive = active;
  services_.view.SetTimerRunning(active);
}

void Game::SetResultText(const std::string& text) {
  state_.resultText = text;
  services_.view.ShowResult(text);
}

void Game::Close() {
  state_.closing = true;
  state_.deferred = Deferred::kNone;
  state_.seriesIdle = true;
  SetGameActive(false);
}

}  // namespace tictac
