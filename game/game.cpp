// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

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
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600,
                seconds / 60 % 60, seconds % 60);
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

void Game::ScoreFinishedGame() {
  if (!state_.gameActive) return;
  switch (BoardResult(state_.board)) {
    case Result::kCrossWin:
      SetResultText(kTextCrossWins);
      ++state_.crossWins;
      break;
    case Result::kCircleWin:
      SetResultText(kTextCircleWins);
      ++state_.circleWins;
      break;
    case Result::kDraw:
      SetResultText(kTextDraw);
      ++state_.draws;
      break;
    case Result::kOpen:
      return;
  }
  SetGameActive(false);
}

std::string Game::ElapsedText(std::uint32_t now) const {
  return services_.timeFormat.TimeOfDay(ElapsedMsOfDay(now, state_.startTick));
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
