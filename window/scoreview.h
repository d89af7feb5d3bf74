// SPDX-License-Identifier: GPL-3.0-or-later
// The score view: the tally of cross wins, draws and circle wins, each
// count beside its glyph, and the same tally as text for screen readers.
#pragma once

#include <QWidget>
#include <array>

#include "game/game.h"
#include "window/painting.h"

namespace tictac {

class ScoreView final : public QWidget {
  Q_OBJECT
 public:
  // Shows the counts of `state`, read at every paint; it must outlive the
  // view.
  explicit ScoreView(const GameState& state, QWidget* parent = nullptr);

  // Asks for a repaint of the counts that differ from what the screen
  // shows; the glyphs beside them stay.
  void ShowScore();
  // The tally as a screen reader reads it, "Kreuz 1, unentschieden 0,
  // Kreis 2", and telling it the tally as it stands now.
  QString TallyText() const;
  void TellTally();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Score Counts() const;

  const GameState& state_;
  // The counts as last painted: crosses, draws, circles.
  static constexpr int kUnknownCount = -1;
  std::array<int, 3> shownCounts_{kUnknownCount, kUnknownCount, kUnknownCount};
};

}  // namespace tictac
