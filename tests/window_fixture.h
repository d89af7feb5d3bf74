// The real window, shown on the offscreen platform, with a seeded generator
// and a clock the test sets.
#pragma once

#include <QTest>

#include "fakes.h"
#include "game/random.h"
#include "window/boardgeometry.h"
#include "window/utictac.h"

namespace tictac::test {

struct TWindowFixture {
  TMersenneRandom random;
  TFakeTicks ticks;
  Tftictac window{random, ticks};

  explicit TWindowFixture(std::uint32_t seed = 1) {
    random.Seed(seed);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window never showed");
  }

  const TGameState& state() const { return window.State(); }

  // The centre of cell n (1..9) in the board view as it is now.
  QPoint CellCentre(int n) const {
    const TBoardGeometry g = ComputeGeometry(window.pb1->width(), window.pb1->height());
    return {CellCentreX(g, n), CellCentreY(g, n)};
  }
  void ClickCell(int n) {
    QTest::mouseClick(window.pb1, Qt::LeftButton, {}, CellCentre(n));
  }
  // Clicks cell n for the cross and waits for the circle's reply.
  bool PlayCross(int n) {
    ClickCell(n);
    if (!state().GameActive) return true;
    return QTest::qWaitFor([&] { return !state().ComputerToMove; }, 2000);
  }
};

}  // namespace tictac::test
