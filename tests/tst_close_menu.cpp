// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window while a menu opens: the window system's close request
// arrives just as the "Intelligenz" field's context menu starts, during a
// game or inside a series loop's event pumping. The program's event loop
// must end with status 0 at once, the menu gone with the window.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

// Delivers a close to `window` the first time `target` is asked for its
// context menu, before the menu is built: the order in which a window
// manager's close and a right-click race through the event queue.
class CloseOnContextMenu : public QObject {
 public:
  CloseOnContextMenu(QWidget* target, QWidget* window) : target_(target), window_(window) {
    target_->installEventFilter(this);
  }

  bool fired() const { return fired_; }
  const QElapsedTimer& sinceClose() const { return sinceClose_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_ && event->type() == QEvent::ContextMenu && !fired_) {
      fired_ = true;
      sinceClose_.start();
      // As the window system delivers it: to the native window, which
      // passes it on to the widget.
      QCloseEvent close;
      QCoreApplication::sendEvent(window_->windowHandle(), &close);
    }
    return false;
  }

 private:
  QWidget* target_;
  QWidget* window_;
  bool fired_ = false;
  QElapsedTimer sinceClose_;
};

// A right-click on the spin field as the mouse makes it: a press on the
// native window, which the window turns into the context menu request.
void RightPress(MainWindow& window) {
  QSpinBox* spin = IntelligenceFieldOf(window);
  const QPoint at = spin->mapTo(&window, spin->rect().center());
  QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
}

}  // namespace

class CloseMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void closeAsTheContextMenuOpensEndsTheProgram_data() {
    QTest::addColumn<bool>("series");
    QTest::newRow("interactive game") << false;
    QTest::newRow("series") << true;
  }
  void closeAsTheContextMenuOpensEndsTheProgram() {
    QFETCH(bool, series);
    WindowFixture f(3);
    MainWindow& w = f.window;
    w.activateWindow();
    CloseOnContextMenu closer(IntelligenceFieldOf(w), &w);

    // The menu must not outlive the close by more than a moment; if the
    // loop does not end, this ends it so the test reports rather than hangs.
    bool watchdogFired = false;
    bool menuOpenAtWatchdog = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(1000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      watchdogFired = true;
      menuOpenAtWatchdog = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      w.game().Close();
      QCoreApplication::exit(2);
    });

    GameState atClose;
    bool clicked = false;
    const auto rightClick = [&] {
      if (clicked) return;
      clicked = true;
      atClose = f.state();
      watchdog.start();
      RightPress(w);
    };
    if (series) {
      // Into the series loop first; the right-click comes through one of
      // its event pumps, a few games in.
      QTimer::singleShot(0, &w, [&] { QTest::mouseClick(SeriesButton(w), Qt::LeftButton); });
      auto* poll = new QTimer(&w);
      QObject::connect(poll, &QTimer::timeout, &w, [&] {
        const GameState& s = f.state();
        if (s.seriesRunning && !s.seriesIdle && s.crossWins + s.draws + s.circleWins >= 3)
          rightClick();
      });
      poll->start(0);
    } else {
      QTimer::singleShot(0, &w, [&] {
        f.ClickCell(5);
        rightClick();
      });
    }
    const int code = QApplication::exec();
    const qint64 elapsed = closer.sinceClose().isValid() ? closer.sinceClose().elapsed() : -1;

    QVERIFY2(closer.fired(), "the right-click asked for no context menu");
    QVERIFY2(!watchdogFired,
             menuOpenAtWatchdog
                 ? "the context menu stayed open and the program ran on after the close"
                 : "the program ran on after the close");
    QCOMPARE(code, 0);
    QVERIFY2(elapsed >= 0 && elapsed < 1000, qPrintable(QString::number(elapsed)));
    QVERIFY(w.isHidden());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    if (series) QVERIFY(atClose.seriesRunning);
    // The series finished the game it was in and started no other.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const GameState& s = f.state();
    QVERIFY(!s.seriesRunning);
    QVERIFY(s.seriesIdle);
    QVERIFY(!s.gameActive);
    QVERIFY(!TurnTimerOf(w)->isActive());
    const auto games = [](const GameState& g) { return g.crossWins + g.draws + g.circleWins; };
    QVERIFY2(games(s) - games(atClose) <= 1,
             qPrintable(QStringLiteral("%1 games at the close, %2 after it")
                            .arg(games(atClose))
                            .arg(games(s))));
  }
};

QTEST_MAIN(CloseMenuTest)
#include "tst_close_menu.moc"
