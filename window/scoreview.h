// SPDX-License-Identifier: GPL-3.0-or-later
// The score view: the tally of cross wins, draws and circle wins, each
// count a label beside its painted glyph, and the same tally as text for
// screen readers.
#pragma once

#include <QLabel>
#include <array>

#include "game/game.h"

namespace tictac {

class ScoreView final : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreView(QWidget* parent = nullptr);

  // Shows `score`, and tells screen readers of it. A running series sets
  // it a few times a second only, as fast as anyone listens.
  void setScore(const Score& score);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Sets the accessible texts to the score shown.
  void tell();

  Score m_score;
  std::array<QLabel*, 3> m_counts{};
};

}  // namespace tictac
