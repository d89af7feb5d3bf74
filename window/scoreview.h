// SPDX-License-Identifier: GPL-3.0-or-later
// The score view: the tally of cross wins, draws and circle wins, each
// count beside its glyph, and the same tally as text for screen readers.
#pragma once

#include <QWidget>

#include "game/game.h"

namespace tictac {

class ScoreView final : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreView(QWidget* parent = nullptr);

  const Score& score() const { return m_score; }
  // Shows `score`, repainting the counts that changed; the glyphs beside
  // them stay.
  void setScore(const Score& score);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Score m_score;
};

}  // namespace tictac
