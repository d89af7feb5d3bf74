// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, shown on the offscreen platform, with a seeded generator.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "fakes.h"
#include "game/game.h"
#include "game/random.h"
#include "window/boardgeometry.h"
#include "window/boardview.h"
#include "window/clock.h"
#include "window/mainwindow.h"
#include "window/scoreview.h"

namespace tictac {

// A board in a failed comparison, as the game's nine digits.
inline char* toString(const Board& board) {
  return QTest::toString(QString::fromStdString(boardText(board)));
}

}  // namespace tictac

namespace tictac::test {

// The window's controls, found by their object names as any outside tool
// finds them.
template <class Control>
Control* find(const QObject& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1StringView(name));
  if (!control) qFatal("the window has no %s", name);
  return control;
}
inline QWidget* sidePanel(const QObject& w) { return find<QWidget>(w, "sidePanel"); }
inline QPushButton* newGameButton(const QObject& w) {
  return find<QPushButton>(w, "newGameButton");
}
inline QPushButton* seriesButton(const QObject& w) { return find<QPushButton>(w, "seriesButton"); }
inline QCheckBox* computerBeginsBox(const QObject& w) {
  return find<QCheckBox>(w, "computerBeginsBox");
}
inline QSpinBox* intelligenceField(const QObject& w) {
  return find<QSpinBox>(w, "intelligenceField");
}
inline QLabel* intelligenceLabel(const QObject& w) { return find<QLabel>(w, "intelligenceLabel"); }
inline ClockLabel* clockLabel(const QObject& w) { return find<ClockLabel>(w, "clockLabel"); }
inline QLabel* resultLabel(const QObject& w) { return find<QLabel>(w, "resultLabel"); }
inline QLabel* resultsHeading(const QObject& w) { return find<QLabel>(w, "resultsHeading"); }
inline QLabel* helpText(const QObject& w) { return find<QLabel>(w, "helpText"); }
inline tictac::BoardView* boardView(const QObject& w) {
  return find<tictac::BoardView>(w, "boardView");
}
inline tictac::ScoreView* scoreView(const QObject& w) {
  return find<tictac::ScoreView>(w, "scoreView");
}
// The circle's reply, the series' steps and the clock's next change.
inline QTimer* replyTimer(const QObject& w) { return find<QTimer>(w, "replyTimer"); }
inline QTimer* seriesTimer(const QObject& w) { return find<QTimer>(w, "seriesTimer"); }
inline QTimer* clockTimer(const QObject& w) { return find<QTimer>(w, "clockTimer"); }

// What a widget draws, as an opaque image at its device pixel ratio.
inline QImage grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A view's pixels as the screen has them: what earlier paints left there,
// not a fresh rendering.
inline QImage onScreen(QWidget& window, const QWidget& view) {
  const QPixmap screen = window.screen()->grabWindow(window.winId());
  const qreal dpr = screen.devicePixelRatio();
  return screen.toImage()
      .copy(QRect(view.mapTo(&window, QPoint(0, 0)) * dpr, view.size() * dpr))
      .convertToFormat(QImage::Format_RGB32);
}
inline QImage boardOnScreen(QWidget& window) { return onScreen(window, *boardView(window)); }
// Whether the screen grab hands back the window's device pixels; Qt 6.4's
// offscreen platform at a scale factor does not.
inline bool grabsDevicePixels(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).width() ==
         qRound(window.width() * window.devicePixelRatioF());
}

// Long enough only to catch a hang, on the busiest machine.
inline constexpr int kHangMs = 60000;

// Runs an event loop, as the program's exec() does, until `done` holds;
// `done` is looked at between the events the loop handles, so between two
// frames of a series. False on a hang.
inline bool runUntil(const std::function<bool()>& done, int ms = kHangMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) loop.exit(0);
  });
  QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
  look.start(0);
  return loop.exec() == 0;
}

// Runs the event loop until every event posted so far has been handled:
// queued calls, and the window's pending paint, which Qt posts at low
// priority. A marker posted now at that priority comes after all of them.
inline bool waitForPostedEvents() {
  struct Marker final : QObject {
    bool handled = false;
    bool event(QEvent* event) override {
      if (event->type() != QEvent::User) return QObject::event(event);
      handled = true;
      return true;
    }
  } marker;
  QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority);
  return QTest::qWaitFor([&] { return marker.handled; }, kHangMs);
}

// Runs the event loop until the circle has replied, or at once if no reply
// is due: past the point where a reply would have come.
inline bool waitForReplyIdle(const QObject& window) {
  return QTest::qWaitFor([&] { return !replyTimer(window)->isActive(); }, kHangMs);
}

// Runs the event loop until the window's clock has ticked, on its next
// whole second.
inline bool waitForClockTick(const QObject& window) {
  QSignalSpy ticked(clockTimer(window), &QTimer::timeout);
  return ticked.wait(kHangMs);
}

// The application's own event loop, as main() runs it, until something
// ends it. Should it run on past kHangMs, that is a hang: it is ended (any
// popup closed first), and `hung` says so, with whether a popup was open.
struct LoopRun {
  int code = 0;
  bool hung = false;
  bool popupAtHang = false;
};
inline LoopRun execUnlessHung() {
  LoopRun run;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    run.hung = true;
    run.popupAtHang = QApplication::activePopupWidget() != nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCoreApplication::exit(2);
  });
  watchdog.start(kHangMs);
  run.code = QApplication::exec();
  return run;
}

// The real window, shown, with a generator of a chosen seed.
struct WindowFixture {
  MersenneRandom random;
  MainWindow window{random};

  explicit WindowFixture(std::uint32_t seed = 1) : random(seed) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window never showed");
  }

  const GameState& state() const { return window.state(); }
  bool active() const { return window.game().isActive(); }

  // The centre of cell `index` in the board view as it is now.
  QPoint cellCentre(int index) const {
    const BoardGeometry g = boardView(window)->gridGeometry();
    return {cellCentreX(g, index), cellCentreY(g, index)};
  }
  // Clicks the cell numbered n (1..9) on screen.
  void clickCell(int n) {
    QTest::mouseClick(boardView(window), Qt::LeftButton, {}, cellCentre(n - 1));
  }
  // Tabs from the window's first control until the board has the focus.
  bool tabToBoard() {
    window.activateWindow();
    computerBeginsBox(window)->setFocus();
    if (!QTest::qWaitFor([&] { return computerBeginsBox(window)->hasFocus(); })) return false;
    for (int i = 0; i < 6 && !boardView(window)->hasFocus(); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return boardView(window)->hasFocus();
  }
  // Clicks cell n (1..9) for the cross and waits for the circle's reply.
  bool playCross(int n) {
    clickCell(n);
    if (!active()) return true;
    return QTest::qWaitFor([&] { return state().phase != Phase::CircleToMove; }, kHangMs);
  }
  // Plays the crosses in turn (kWinningCrosses and the like) by clicks,
  // each answered by the circle, until the game ends.
  template <std::size_t Count>
  bool playGame(const std::array<int, Count>& crosses) {
    for (const int n : crosses)
      if (!playCross(n)) return false;
    return true;
  }
};

}  // namespace tictac::test
