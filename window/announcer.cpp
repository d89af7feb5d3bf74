// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/announcer.h"

#include <QAccessible>

namespace tictac {

QString markName(Mark mark) {
  switch (mark) {
    case Mark::Cross: return QStringLiteral("Kreuz");
    case Mark::Circle: return QStringLiteral("Kreis");
    case Mark::Empty: break;
  }
  return QStringLiteral("leer");
}

QString resultText(Result result) {
  switch (result) {
    case Result::CrossWin: return QStringLiteral("Gratulation!");
    case Result::CircleWin: return QStringLiteral("Schade!");
    case Result::Draw: return QStringLiteral("Unentschieden");
    case Result::Open: break;
  }
  return {};
}

QString tallyText(const Score& score) {
  return QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
      .arg(score.crossWins)
      .arg(score.draws)
      .arg(score.circleWins);
}

namespace {

// The tally as a notice says it. Moves are told as short as "Kreuz 3,
// Kreis 5", so that a reply is heard within moments of the key even after
// Orca has echoed it; the word "Stand" keeps the counts from sounding like
// moves.
QString spokenTally(const Score& score) { return QStringLiteral("Stand ") + tallyText(score); }

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 0, 0); }

void Announcer::markPlaced(Mark mark, int cell, const GameState& after) {
  m_pending << QStringLiteral("%1 %2").arg(markName(mark)).arg(cell + 1);
  // The circle's reply is due within a beat: it is told with the move.
  if (after.result == Result::Open && after.phase == Phase::CircleToMove) return;
  if (m_sinceMoves.isValid() && m_sinceMoves.elapsed() < kTypedAheadMs)
    m_pending = m_lastMoves + m_pending;
  QString text = m_pending.join(QStringLiteral(", "));
  m_lastMoves = after.result == Result::Open ? m_pending : QStringList();
  m_pending.clear();
  m_sinceMoves.start();
  if (after.result != Result::Open) {
    // The tally after the result, a sentence of its own.
    const QString result = resultText(after.result);
    text += QStringLiteral(". ") + result +
            (result.back().isLetterOrNumber() ? QStringLiteral(". ") : QStringLiteral(" ")) +
            spokenTally(after.score);
  }
  announce(text);
}

void Announcer::newGame(const GameState& after) {
  m_pending = QStringList{QStringLiteral("Neues Spiel")};
  m_lastMoves.clear();
  if (after.phase == Phase::CircleToMove) return;
  m_lastMoves = m_pending;
  m_pending.clear();
  m_sinceMoves.start();
  announce(m_lastMoves.first());
}

void Announcer::seriesStarted() {
  m_pending.clear();
  m_lastMoves.clear();
  announce(QStringLiteral("Computer gegen Computer gestartet"));
}

void Announcer::seriesStopped() { announce(QStringLiteral("Computer gegen Computer abgebrochen")); }

void Announcer::seriesEnded(const Score& score) {
  announce(QStringLiteral("Computer gegen Computer beendet. ") + spokenTally(score));
}

void Announcer::tellKeyHelpOnce(const QString& help) {
  if (m_keyHelpTold) return;
  m_keyHelpTold = true;
  announce(help);
}

void Announcer::announce(const QString& text) {
  // The new name first, so a reader that hears of the showing reads it.
  setAccessibleName(text);
  if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 sends the text itself as AT-SPI's Announcement, which Orca (48,
  // Debian 13) speaks as it comes; from the window, whose events Orca never
  // filters out. The label's showing would be heard a second time.
  QAccessibleAnnouncementEvent event(window(), text);
#else
  QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
