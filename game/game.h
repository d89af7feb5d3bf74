// SPDX-License-Identifier: GPL-3.0-or-later
// The game state of the whole run and what happens to it: start, new games,
// moves, evaluation and scoring.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"
#include "game/platform.h"

namespace tictac {

inline const std::string kTextCrossWins = "Gratulation!";
inline const std::string kTextCircleWins = "Schade!";
inline const std::string kTextDraw = "Unentschieden";

// A request that arrives while a stopped series is still finishing its game
// and waits for the series loop to end.
enum class Deferred { kNone, kNewGame, kSeries };

struct GameState {
  Board board = kEmptyBoard;
  // Interactive game: the circle (computer) moves next.
  bool computerToMove = false;
  // No series is running, or the running one has been asked to stop.
  bool seriesIdle = false;
  // Tick count at the start of the current interactive game.
  std::uint32_t startTick = 0;
  // Tick count the clock's text was last made from.
  std::uint32_t clockShownAt = 0;
  std::int32_t crossWins = 0;
  std::int32_t circleWins = 0;
  std::int32_t draws = 0;
  // An interactive game is in progress; the 50 ms timer runs exactly then.
  bool gameActive = false;
  std::string resultText;

  // The series loop is on the stack. Unlike seriesIdle, this stays true
  // until the loop has returned, even after a stop request.
  bool seriesRunning = false;
  Deferred deferred = Deferred::kNone;
  // The window is closing; nothing new may start.
  bool closing = false;
};

struct Services {
  Random& random;
  TickCounter& ticks;
  Controls& controls;
  TimeFormat& timeFormat;
  GameView& view;
};

// Milliseconds since midnight of the clock showing `now - start`: the
// difference is taken as a signed 32-bit number, turned into a fraction of a
// day, and shown as a time of day, so the clock wraps after 24 hours.
int ElapsedMsOfDay(std::uint32_t now, std::uint32_t start);

// "HH:MM:SS", 24-hour; the headless stand-in for the locale's format.
class TwentyFourHourFormat final : public TimeFormat {
 public:
  std::string TimeOfDay(int msOfDay) override;
  int MsUntilChange(int msOfDay) override { return 1000 - msOfDay % 1000; }
};

// The game's state and every operation that changes it; nothing else
// writes the board, the flags or the counts.
class Game {
 public:
  explicit Game(const Services& services) : services_(services) {}

  const GameState& state() const { return state_; }
  const Services& services() const { return services_; }

  // The start of a run: seed the generator, empty the board, zero the counts.
  void StartRun();
  // The run's first game, once there is a board to play it on.
  void StartFirstGame();
  // "Neues Spiel". While a series runs this only asks it to stop.
  void NewGame();
  // A click on cell index + 1 (index 0..8) for the side to move. Anything
  // outside 0..8 or an occupied cell writes nothing but still repaints.
  void PlaceMark(int index);
  // The board view's repaint: draw the board, evaluate while a game is
  // active, then draw the score. Every change of the board ends here.
  void RepaintBoardView();
  // Scores a finished interactive game once and ends it.
  void ScoreFinishedGame();
  std::string ElapsedText(std::uint32_t now) const;
  // Shows the clock of the current game as it reads now.
  void ShowClock();
  // Milliseconds from tick count `now` until the clock's text may next
  // differ from the text it has at `now`; at least 1.
  int MsUntilClockChanges(std::uint32_t now) const;

  // The computer's move in an interactive game: the circle on `cell`
  // (1..9; 0 for none), the board repainted and evaluated, and the move
  // handed back, even when this move ended the game.
  void PlayComputerMove(int cell);

  // "Computer gegen Computer" pressed. True when a series is to run now and
  // the caller runs it: StartSeries(), its games, EndSeries(), then
  // FinishSeriesRuns(). False when the press only asked the running series
  // to stop, or was put off until that series has returned.
  bool EnterSeries();
  // The start of one series: the caption, no interactive game, counts zeroed.
  void StartSeries();
  // The start of one of its games: an empty board, no result shown.
  void StartSeriesGame();
  // A series side's move: `mark` on `cell` (1..9; 0 for none), no repaint.
  void PutSeriesMark(int cell, char mark);
  // Counts the finished series game and shows the score.
  void ScoreSeriesGame();
  // The end of one series: the caption back, the series idle.
  void EndSeries();
  // True when a series was asked for while the last one was finishing, and
  // is to be played now.
  bool SeriesWanted();
  // The series loop has returned: a new game asked for meanwhile starts.
  void FinishSeriesRuns();

  // Puts a position on the board with the side given to move, scoring
  // nothing: for tests and tools that start from a chosen position.
  void SetUpPosition(const Board& board, bool computerToMove);

  // The window is closing: a running series stops after its current game,
  // and nothing deferred is started any more.
  void Close();

 private:
  void SetGameActive(bool active);
  void SetResultText(const std::string& text);
  // Adds a finished game to its counter; false for an open board. Both the
  // interactive games and the series count here.
  bool Count(Result result);

  Services services_;
  GameState state_;
};

}  // namespace tictac
