// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scoreview.h"

#include <QPaintEvent>
#include <QPainter>

#include "window/screenrecord.h"
#include "window/spokentext.h"

namespace tictac {

namespace {

std::array<int, 3> Rows(const Score& score) {
  return {score.crossWins, score.draws, score.circleWins};
}

}  // namespace

ScoreView::ScoreView(const GameState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleDescription(TallyText());
}

Score ScoreView::Counts() const { return {state_.crossWins, state_.draws, state_.circleWins}; }

QString ScoreView::TallyText() const {
  const Score score = Counts();
  return QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
      .arg(score.crossWins)
      .arg(score.draws)
      .arg(score.circleWins);
}

void ScoreView::TellTally() { SetTextViewText(this, TallyText()); }

void ScoreView::ShowScore() {
  const std::array<int, 3> counts = Rows(Counts());
  for (int row = 0; row < 3; ++row)
    if (counts[row] != shownCounts_[row]) update(ScoreCountRect(size(), row));
}

void ScoreView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const Score score = Counts();
  const QRegion& dirty = event->region();
  PaintScore(painter, size(), dirty.boundingRect(), score);
  // As for the board's cells: a count shows once its row is painted whole.
  const std::array<int, 3> counts = Rows(score);
  for (int row = 0; row < 3; ++row)
    NoteWhatThePaintLeft(dirty, ScoreCountRect(size(), row), shownCounts_[row], counts[row],
                         kUnknownCount);
}

}  // namespace tictac
