// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers hear of the game as it happens: the window tells the
// announcer each move, result, new game and the series' course, and it
// speaks them as notices.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include "game/game.h"

namespace tictac {

// The words screen readers are told, which they read as they stand: no
// colons or brackets, which a screen reader at its default punctuation
// level would name aloud. "Kreuz", "Kreis" or "leer" for what a cell holds.
QString markName(Mark mark);
// The result label's text: "Gratulation!", "Schade!", "Unentschieden", or
// nothing while no result is shown.
QString resultText(Result result);
// "Kreuz 1, unentschieden 0, Kreis 2"
QString tallyText(const Score& score);

// A player who moves again this soon after a notice of moves has typed
// ahead: the echo of the key cut that notice short, so the next one says
// its moves again. A player who waits for the reply ("Kreuz 3, Kreis 5",
// about 2 s of speech) and then thinks moves later than this.
inline constexpr int kTypedAheadMs = 2000;

// Shows nothing; reads as a notification whose name is the last notice.
class Announcer final : public QWidget {
  Q_OBJECT
 public:
  explicit Announcer(QWidget* parent);

  // A mark was placed on `cell` in an interactive game, which then stands
  // at `after`. The cross's move is told with the circle's reply when one
  // is due, and a result with the tally.
  void markPlaced(Mark mark, int cell, const GameState& after);
  // "Neues Spiel" started a game: told with the circle's opening, if it
  // has one.
  void newGame(const GameState& after);
  // A series' course. Screen readers drop the series button's new name, so
  // its start, its stop and its end (with the tally) are told as notices.
  void seriesStarted();
  void seriesStopped();
  void seriesEnded(const Score& score);
  // The board's key help, told the first time only.
  void tellKeyHelpOnce(const QString& help);

  // Every notice leaves through here.
  void announce(const QString& text);

 private:
  // The moves gathered for the next notice, and those of the last one.
  QStringList m_pending;
  QStringList m_lastMoves;
  QElapsedTimer m_sinceMoves;
  bool m_keyHelpTold = false;
};

}  // namespace tictac
