// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, shown on the offscreen platform, with a seeded generator
// and a clock the test sets.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "fakes.h"
#include "game/random.h"
#include "window/boardgeometry.h"
#include "window/boardview.h"
#include "window/clockview.h"
#include "window/mainwindow.h"
#include "window/scoreview.h"

namespace tictac::test {

// The window's controls, found by their object names as any outside tool
// finds them.
template <class Control>
Control* Find(const QObject& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1StringView(name));
  if (!control) qFatal("the window has no %s", name);
  return control;
}
inline QWidget* SidePanel(const QObject& w) { return Find<QWidget>(w, "sidePanel"); }
inline QPushButton* NewGameButton(const QObject& w) {
  return Find<QPushButton>(w, "newGameButton");
}
inline QPushButton* SeriesButton(const QObject& w) { return Find<QPushButton>(w, "seriesButton"); }
inline QCheckBox* ComputerBeginsBox(const QObject& w) {
  return Find<QCheckBox>(w, "computerBeginsBox");
}
inline QSpinBox* IntelligenceFieldOf(const QObject& w) {
  return Find<QSpinBox>(w, "intelligenceField");
}
inline QLabel* IntelligenceLabel(const QObject& w) { return Find<QLabel>(w, "intelligenceLabel"); }
inline ClockView* ClockViewOf(const QObject& w) { return Find<ClockView>(w, "clockLabel"); }
inline QLabel* ResultLabel(const QObject& w) { return Find<QLabel>(w, "resultLabel"); }
inline QLabel* ResultsHeading(const QObject& w) { return Find<QLabel>(w, "resultsHeading"); }
inline QLabel* HelpText(const QObject& w) { return Find<QLabel>(w, "helpText"); }
inline tictac::BoardView* BoardViewOf(const QObject& w) {
  return Find<tictac::BoardView>(w, "boardView");
}
inline tictac::ScoreView* ScoreViewOf(const QObject& w) {
  return Find<tictac::ScoreView>(w, "scoreView");
}
inline QTimer* TurnTimerOf(const QObject& w) { return Find<QTimer>(w, "turnTimer"); }
inline QListWidget* OpeningBookList(const QObject& w) {
  return Find<QListWidget>(w, "openingBookList");
}

// What a widget draws, as an opaque image at its device pixel ratio.
inline QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A view's pixels as the screen has them: what earlier paints left there,
// not a fresh rendering.
inline QImage OnScreen(QWidget& window, const QWidget& view) {
  const QPixmap screen = window.screen()->grabWindow(window.winId());
  const qreal dpr = screen.devicePixelRatio();
  return screen.toImage()
      .copy(QRect(view.mapTo(&window, QPoint(0, 0)) * dpr, view.size() * dpr))
      .convertToFormat(QImage::Format_RGB32);
}
inline QImage BoardOnScreen(QWidget& window) { return OnScreen(window, *BoardViewOf(window)); }

struct WindowFixture {
  MersenneRandom random;
  FakeTicks ticks;
  MainWindow window{random, ticks};

  explicit WindowFixture(std::uint32_t seed = 1) {
    random.Seed(seed);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window never showed");
  }

  const GameState& state() const { return window.state(); }

  // The centre of cell n (1..9) in the board view as it is now.
  QPoint CellCentre(int n) const {
    const QWidget* view = BoardViewOf(window);
    const BoardGeometry g = ComputeGeometry(view->width(), view->height());
    return {CellCentreX(g, n), CellCentreY(g, n)};
  }
  void ClickCell(int n) {
    QTest::mouseClick(BoardViewOf(window), Qt::LeftButton, {}, CellCentre(n));
  }
  // Tabs from the window's first control until the board has the focus.
  bool TabToBoard() {
    window.activateWindow();
    ComputerBeginsBox(window)->setFocus();
    if (!QTest::qWaitFor([&] { return ComputerBeginsBox(window)->hasFocus(); })) return false;
    for (int i = 0; i < 6 && !BoardViewOf(window)->hasFocus(); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return BoardViewOf(window)->hasFocus();
  }
  // Clicks cell n for the cross and waits for the circle's reply.
  bool PlayCross(int n) {
    ClickCell(n);
    if (!state().gameActive) return true;
    return QTest::qWaitFor([&] { return !state().computerToMove; }, 2000);
  }
  // Plays the crosses in turn (kWinningCrosses and the like) by clicks,
  // each answered by the circle, until the game ends.
  template <std::size_t Count>
  bool PlayGame(const std::array<int, Count>& crosses) {
    for (const int n : crosses)
      if (!PlayCross(n)) return false;
    return true;
  }
};

}  // namespace tictac::test
