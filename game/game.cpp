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

std::string T24HourFormat::TimeOfDay(int msOfDay) {
  const int seconds = msOfDay / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

void TGame::FormCreate() {
  services_.Random.Randomize();
  State.Board = kEmptyBoard;
  State.ComputerToMove = true;
  State.CrossWins = 0;
  State.CircleWins = 0;
  State.Draws = 0;
}

void TGame::FormShow() {
  SetGameActive(false);
  State.SeriesIdle = true;
  NewGame();
}

void TGame::NewGame() {
  if (!State.SeriesIdle) {
    // Asks the running series to stop after its game, as "Abbruch" does;
    // the series button no longer offers "Abbruch" either, for a click on
    // it now would queue a new series rather than stop anything.
    State.SeriesIdle = true;
    services_.View.ShowSeriesRunning(false);
    return;
  }
  if (State.SeriesRunning) {
    // The stopped series is still finishing its game on this very board:
    // start the new game once the loop has returned.
    if (!State.Closing) State.Deferred = TDeferred::NewGame;
    return;
  }
  if (State.Closing) return;
  State.Board = kEmptyBoard;
  State.ComputerToMove = services_.Controls.ComputerBegins();
  State.StartTick = services_.Ticks.Now();
  SetResultText("");
  SetGameActive(true);
  RepaintBoardView();
}

void TGame::PlaceMark(int index) {
  if (!State.GameActive) return;
  if (index >= 0 && index <= 8 && State.Board[index] == kEmpty) {
    State.Board[index] = State.ComputerToMove ? kCircle : kCross;
    State.ComputerToMove = !State.ComputerToMove;
  }
  RepaintBoardView();
}

void TGame::RepaintBoardView() {
  services_.View.DrawBoard();
  if (State.GameActive) auswertung();
  services_.View.DrawScore();
}

void TGame::auswertung() {
  if (!State.GameActive) return;
  switch (BoardResult(State.Board)) {
    case TResult::CrossWin:
      SetResultText(kTextCrossWins);
      ++State.CrossWins;
      break;
    case TResult::CircleWin:
      SetResultText(kTextCircleWins);
      ++State.CircleWins;
      break;
    case TResult::Draw:
      SetResultText(kTextDraw);
      ++State.Draws;
      break;
    case TResult::Open:
      return;
  }
  SetGameActive(false);
}

std::string TGame::ElapsedText(std::uint32_t now) const {
  return services_.TimeFormat.TimeOfDay(ElapsedMsOfDay(now, State.StartTick));
}

void TGame::SetGameActive(bool active) {
  State.GameActive = active;
  services_.View.SetTimerRunning(active);
}

void TGame::SetResultText(const std::string& text) {
  State.ResultText = text;
  services_.View.ShowResult(text);
}

void TGame::Close() {
  State.Closing = true;
  State.Deferred = TDeferred::None;
  State.SeriesIdle = true;
  SetGameActive(false);
}

}  // namespace tictac
