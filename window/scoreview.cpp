// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scoreview.h"

#include <QPainter>

#include "window/announcer.h"
#include "window/painting.h"

namespace tictac {

ScoreView::ScoreView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont font = gameFont();
  font.setPointSize(24);
  setFont(font);
  // Black whatever the desktop's palette: the view's grey is fixed.
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  setPalette(black);
  // Each count's top left corner, right of its glyph; a count too long for
  // the view is clipped at its edge.
  constexpr int kCountTops[] = {10, 60, 110};
  for (int row = 0; row < 3; ++row) {
    m_counts[row] = new QLabel(QStringLiteral("0"), this);
    m_counts[row]->setTextFormat(Qt::PlainText);
    // Left in absolute terms, also in a right-to-left layout.
    m_counts[row]->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    m_counts[row]->move(80, kCountTops[row]);
    m_counts[row]->adjustSize();
  }
  tell();
}

void ScoreView::setScore(const Score& score) {
  if (score == m_score) return;
  m_score = score;
  const int counts[] = {score.crossWins, score.draws, score.circleWins};
  for (int row = 0; row < 3; ++row) {
    m_counts[row]->setText(QString::number(counts[row]));
    m_counts[row]->adjustSize();
  }
  tell();
}

void ScoreView::tell() {
  // The view reads as the whole tally, each count as its part of it
  // ("Kreuz 1"). A count's label with a name of its own sends no notice of
  // its text's change.
  const QString tally = tallyText(m_score);
  if (tally == accessibleDescription()) return;
  setAccessibleDescription(tally);
  const QStringList parts = tally.split(QStringLiteral(", "));
  for (int row = 0; row < 3; ++row)
    if (m_counts[row]->accessibleName() != parts[row]) m_counts[row]->setAccessibleName(parts[row]);
}

void ScoreView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintScore(painter, size());
}

}  // namespace tictac
