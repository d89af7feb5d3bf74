// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers hear of the game as it happens: which cells changed,
// the tally, and spoken notices of the computer's moves and the results.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <string>

#include "game/game.h"

class QTimer;

namespace tictac {

class BoardView;
class ScoreView;

// A running series changes the board thousands of times a second; screen
// readers hear of it this often at most.
inline constexpr int kSeriesNoticeGapMs = 300;

// Shows nothing; reads as a notification whose name is the last notice.
class Announcer final : public QWidget {
  Q_OBJECT
 public:
  Announcer(const GameState& state, BoardView& board, ScoreView& score, QWidget* parent);

  // Tells assistive technology what changed on the board and the score
  // since it was last told, and what the computer did. During a series, at
  // most once per kSeriesNoticeGapMs, and the last state always.
  void TellSoon();

  // "Neues Spiel" was pressed: the next notice begins with it, unless the
  // press only asks a running series to stop.
  void NewGamePressed();
  // "Computer gegen Computer" was pressed: a stop, if a series runs.
  void SeriesPressed();
  // The series button now shows the series running or not. Screen readers
  // drop the button's new name, so the series' course is told as notices:
  // its start, and once either its stop or its end, the end with the tally.
  void SeriesShown(bool running);
  // The board's key help, told the first time only.
  void TellKeyHelpOnce(const QString& help);

 private:
  void TellSeriesStarted();
  void TellSeriesStopped();
  void TellSeriesEnded();
  // The tally as a notice says it.
  QString SpokenTally() const;
  // A press while a series runs asks it to stop.
  void NoteStopRequest();
  void Tell();
  void Announce(const QString& text);

  const GameState& state_;
  BoardView& board_;
  ScoreView& score_;
  QTimer* gapTimer_;
  // The board and result last told of, and when.
  Board toldBoard_ = kEmptyBoard;
  std::string toldResult_;
  // The moves not yet told: the cross's waits for the circle's reply, so
  // that both are heard in one notice that no second one cuts short.
  QStringList pending_;
  // The moves of the last notice, still being spoken when the next comes
  // (a player typing ahead): the next one says them again.
  QStringList speaking_;
  QElapsedTimer sinceMoves_;
  qint64 movesSpokenMs_ = 0;
  bool newGame_ = false;
  // The series as last told, and whether a press asked it to stop.
  bool seriesShownRunning_ = false;
  bool seriesStopAsked_ = false;
  bool keyHelpTold_ = false;
  QElapsedTimer sinceNotice_;
};

}  // namespace tictac
