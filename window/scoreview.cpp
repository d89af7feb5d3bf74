// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scoreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <array>

#include "window/painting.h"
#include "window/spokentext.h"

namespace tictac {

namespace {

std::array<int, 3> rows(const Score& score) {
  return {score.crossWins, score.draws, score.circleWins};
}

}  // namespace

ScoreView::ScoreView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Read by screen readers as text.
  setAccessibleDescription(tallyText(m_score));
}

void ScoreView::setScore(const Score& score) {
  const std::array<int, 3> before = rows(m_score);
  const std::array<int, 3> after = rows(score);
  for (int row = 0; row < 3; ++row)
    if (before[row] != after[row]) update(scoreCountRect(size(), row));
  m_score = score;
  // Read as text, the description; setting it tells readers of the change.
  setAccessibleDescription(tallyText(score));
}

void ScoreView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  paintScore(painter, size(), event->region().boundingRect(), m_score);
}

}  // namespace tictac
