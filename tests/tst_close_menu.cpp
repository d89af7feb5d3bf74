// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window while a menu opens: the window system's close request
// arrives just as the "Intelligenz" field's context menu starts, during a
// game or between two steps of a running series. The program's event loop
// must end with status 0 at once, the menu gone with the window, and the
// window's timers stopped.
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
  CloseOnContextMenu(QWidget* target, QWidget* window) : m_target(target), m_window(window) {
    m_target->installEventFilter(this);
  }

  bool fired() const { return m_fired; }
  const QElapsedTimer& sinceClose() const { return m_sinceClose; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_target && event->type() == QEvent::ContextMenu && !m_fired) {
      m_fired = true;
      m_sinceClose.start();
      // As the window system delivers it: to the native window, which
      // passes it on to the widget.
      QCloseEvent close;
      QCoreApplication::sendEvent(m_window->windowHandle(), &close);
    }
    return false;
  }

 private:
  QWidget* m_target;
  QWidget* m_window;
  bool m_fired = false;
  QElapsedTimer m_sinceClose;
};

// A right-click on the spin field as the mouse makes it: a press on the
// native window, which the window turns into the context menu request.
void rightPress(MainWindow& window) {
  QSpinBox* spin = intelligenceField(window);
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
    CloseOnContextMenu closer(intelligenceField(w), &w);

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
      QCoreApplication::exit(2);
    });

    GameState atClose;
    bool clicked = false;
    const auto rightClick = [&] {
      if (clicked) return;
      clicked = true;
      atClose = f.state();
      watchdog.start();
      rightPress(w);
    };
    if (series) {
      // A series first; the right-click comes between two of its steps, a
      // few games in.
      QTimer::singleShot(0, &w, [&] { QTest::mouseClick(seriesButton(w), Qt::LeftButton); });
      auto* poll = new QTimer(&w);
      QObject::connect(poll, &QTimer::timeout, &w, [&] {
        const GameState& s = f.state();
        if (s.phase == Phase::Series && gamesCounted(s) >= 3) rightClick();
      });
      poll->start(0);
    } else {
      QTimer::singleShot(0, &w, [&] {
        f.clickCell(5);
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
    if (series)
      QCOMPARE(atClose.phase, Phase::Series);
    else
      QVERIFY(atClose.phase == Phase::CircleToMove || atClose.phase == Phase::CrossToMove);
    // Nothing plays on after the close: no series step, no reply, no clock,
    // not even from what the loop left pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!seriesTimer(w)->isActive());
    QVERIFY(!replyTimer(w)->isActive());
    QVERIFY(!clockTimer(w)->isActive());
    const GameState& s = f.state();
    QVERIFY2(gamesCounted(s) - gamesCounted(atClose) <= 1,
             qPrintable(QStringLiteral("%1 games at the close, %2 after it")
                            .arg(gamesCounted(atClose))
                            .arg(gamesCounted(s))));
  }
};

QTEST_MAIN(CloseMenuTest)
#include "tst_close_menu.moc"
