// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/announcer.h"

#include <QAccessible>
#include <QStringList>
#include <QTimer>

#include "window/accessibility.h"
#include "window/boardview.h"
#include "window/scoreview.h"

namespace tictac {

Announcer::Announcer(const GameState& state, BoardView& board, ScoreView& score, QWidget* parent)
    : QWidget(parent), state_(state), board_(board), score_(score), gapTimer_(new QTimer(this)) {
  InstallAccessibleFactory();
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
  QStringList news;
  for (int n = 1; n <= 9; ++n) {
    if (state_.board[n - 1] == toldBoard_[n - 1]) continue;
    board_.NotifyCellChanged(n);
    if (interactive && state_.board[n - 1] == kCircle)
      news << QStringLiteral("Kreis auf Feld %1, %2").arg(n).arg(CellPlace(n));
  }
  toldBoard_ = state_.board;
  score_.TellTally();
  if (state_.resultText != toldResult_) {
    toldResult_ = state_.resultText;
    if (interactive && !state_.resultText.empty())
      news << QString::fromStdString(state_.resultText);
  }
  if (!news.isEmpty()) Announce(news.join(QStringLiteral(". ")));
}

void Announcer::Announce(const QString& text) {
  // The new name first, so a reader that hears of the showing reads it.
  setAccessibleName(text);
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
