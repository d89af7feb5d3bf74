// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers hear of the game as it happens: which cells changed,
// the tally, and spoken notices of the computer's moves and the results.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "game/game.h"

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
  Announcer(const Game& game, BoardView& board, ScoreView& score, QWidget* parent);

  // Tells assistive technology what changed on the board and the score
  // since it was last told, and what the computer did. During a series, at
  // most once per kSeriesNoticeGapMs, and the last state always.
  void tellSoon();

  // "Neues Spiel" was pressed: the next notice begins with it, unless the
  // press only asks a running series to stop.
  void newGamePressed();
  // "Computer gegen Computer" was pressed: a stop, if a series runs.
  void seriesPressed();
  // The series button now shows the series running or not. Screen readers
  // drop the button's new name, so the series' course is told as notices:
  // its start, and once either its stop or its end, the end with the tally.
  void seriesShown(bool running);
  // The board's key help, told the first time only.
  void tellKeyHelpOnce(const QString& help);

 private:
  // The tally as a notice says it.
  QString spokenTally() const;
  // A press while a series runs asks it to stop.
  void noteStopRequest();
  void tell();
  void announce(const QString& text);

  const Game& m_game;
  BoardView& m_board;
  ScoreView& m_score;
  QTimer m_gapTimer;
  // The board and result last told of, and when.
  Board m_toldBoard = kEmptyBoard;
  Result m_toldResult = Result::Open;
  // The moves not yet told: the cross's waits for the circle's reply, so
  // that both are heard in one notice that no second one cuts short.
  QStringList m_pending;
  // The moves of the last notice, still being spoken when the next comes
  // (a player typing ahead): the next one says them again.
  QStringList m_speaking;
  QElapsedTimer m_sinceMoves;
  qint64 m_movesSpokenMs = 0;
  bool m_newGame = false;
  // The series as last told, and whether a press asked it to stop.
  bool m_seriesShownRunning = false;
  bool m_seriesStopAsked = false;
  bool m_keyHelpTold = false;
  QElapsedTimer m_sinceNotice;
};

}  // namespace tictac
