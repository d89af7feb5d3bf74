// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/announcer.h"

#include <QAccessible>
#include <QStringList>
#include <QTimer>

#include "window/boardview.h"
#include "window/scoreview.h"
#include "window/spokentext.h"

namespace tictac {

Announcer::Announcer(const GameState& state, BoardView& board, ScoreView& score, QWidget* parent)
    : QWidget(parent), state_(state), board_(board), score_(score), gapTimer_(new QTimer(this)) {
  setGeometry(0, 0, 0, 0);
  gapTimer_->setSingleShot(true);
  connect(gapTimer_, &QTimer::timeout, this, [this] { Tell(); });
}

void Announcer::TellSoon() {
  if (!state_.seriesRunning || !sinceNotice_.isValid() ||
      sinceNotice_.elapsed() >= kSeriesNoticeGapMs) {
    Tell();
    return;
  }
  if (!gapTimer_->isActive())
    gapTimer_->start(kSeriesNoticeGapMs - static_cast<int>(sinceNotice_.elapsed()));
}

void Announcer::Tell() {
  gapTimer_->stop();
  sinceNotice_.start();
  // A series plays faster than anyone listens: only its counts are told,
  // also when its last moves are told after it has ended.
  const bool interactive = !state_.seriesRunning &&
                           (state_.gameActive || !state_.resultText.empty());
  // A stopped series still finishing its game holds the new game back.
  if (newGame_ && !state_.seriesRunning) {
    pending_.clear();
    speaking_.clear();
    pending_ << QStringLiteral("Neues Spiel");
    newGame_ = false;
  }
  bool circleMoved = false;
  for (int n = 1; n <= 9; ++n) {
    const char mark = state_.board[n - 1];
    if (mark == toldBoard_[n - 1]) continue;
    board_.NotifyCellChanged(n);
    circleMoved = circleMoved || mark == kCircle;
    if (interactive && mark != kEmpty)
      pending_ << QStringLiteral("%1 %2").arg(MarkName(mark)).arg(n);
  }
  toldBoard_ = state_.board;
  score_.TellTally();
  QString result;
  if (state_.resultText != toldResult_) {
    toldResult_ = state_.resultText;
    if (interactive && !state_.resultText.empty()) {
      // The tally after the result, a sentence of its own.
      result = QString::fromStdString(state_.resultText);
      result += (result.back().isLetterOrNumber() ? QStringLiteral(". ") : QStringLiteral(" ")) +
                SpokenTally();
    }
  }
  // The circle's reply is due within a tick: it is told with the move.
  if (result.isEmpty() && !circleMoved && state_.gameActive && state_.computerToMove) return;
  // Moves that came while the last ones were still being spoken cut them
  // short: they are said again before the new ones.
  if (!speaking_.isEmpty() && sinceMoves_.isValid() && sinceMoves_.elapsed() < movesSpokenMs_)
    pending_ = speaking_ + pending_;
  QString text = pending_.join(QStringLiteral(", "));
  speaking_ = result.isEmpty() ? pending_ : QStringList();
  pending_.clear();
  // About as long as a screen reader takes to say it at its usual rate,
  // after the notice's role name.
  sinceMoves_.start();
  movesSpokenMs_ = 1500 + 70 * text.size();
  if (!result.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + result;
  if (!text.isEmpty()) Announce(text);
}

void Announcer::NoteStopRequest() {
  if (state_.seriesRunning && !state_.seriesIdle) seriesStopAsked_ = true;
}

void Announcer::NewGamePressed() {
  NoteStopRequest();
  if (!seriesStopAsked_) newGame_ = true;
}

void Announcer::SeriesPressed() { NoteStopRequest(); }

void Announcer::SeriesShown(bool running) {
  if (running == seriesShownRunning_) return;
  seriesShownRunning_ = running;
  if (running) {
    TellSeriesStarted();
  } else if (seriesStopAsked_) {
    TellSeriesStopped();
  } else {
    TellSeriesEnded();
  }
  if (!running) seriesStopAsked_ = false;
}

void Announcer::TellSeriesStarted() {
  pending_.clear();
  Announce(QStringLiteral("Computer gegen Computer gestartet"));
}

void Announcer::TellSeriesStopped() {
  Announce(QStringLiteral("Computer gegen Computer abgebrochen"));
}

void Announcer::TellSeriesEnded() {
  Announce(QStringLiteral("Computer gegen Computer beendet. ") + SpokenTally());
}

QString Announcer::SpokenTally() const {
  // Moves are told as short as "Kreuz 3, Kreis 5", so that a reply is
  // heard within moments of the key even after Orca has echoed it; the word
  // "Stand" keeps the counts from sounding like moves.
  return QStringLiteral("Stand ") + score_.TallyText();
}

void Announcer::TellKeyHelpOnce(const QString& help) {
  if (keyHelpTold_) return;
  keyHelpTold_ = true;
  Announce(help);
}

void Announcer::Announce(const QString& text) {
  // The new name first, so a reader that hears of the showing reads it.
  setAccessibleName(text);
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
