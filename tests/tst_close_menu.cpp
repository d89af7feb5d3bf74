// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window while a menu opens: the window system's close request
// arrives just as the "Intelligenz" field's context menu starts, during a
// game. The program's event loop must end with status 0, the menu gone
// with the window, and the window's timers stopped.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_target && event->type() == QEvent::ContextMenu && !m_fired) {
      m_fired = true;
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
  void closeAsTheContextMenuOpensEndsTheProgram() {
    WindowFixture f(3);
    MainWindow& w = f.window;
    w.activateWindow();
    CloseOnContextMenu closer(intelligenceField(w), &w);

    GameState atClose;
    QTimer::singleShot(0, &w, [&] {
      f.clickCell(5);
      atClose = f.state();
      rightPress(w);
    });
    const LoopRun run = execUnlessHung();

    QVERIFY2(closer.fired(), "the right-click asked for no context menu");
    QVERIFY2(!run.hung, run.popupAtHang
                            ? "the context menu stayed open and the program ran on after the close"
                            : "the program ran on after the close");
    QCOMPARE(run.code, 0);
    QVERIFY(w.isHidden());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(atClose.phase == Phase::CircleToMove || atClose.phase == Phase::CrossToMove);
    // Nothing plays on after the close, not even from what the loop left
    // pending: no reply, no clock.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!replyTimer(w)->isActive());
    QVERIFY(!clockTimer(w)->isActive());
    QCOMPARE(f.state().board, atClose.board);
  }
};

QTEST_MAIN(CloseMenuTest)
#include "tst_close_menu.moc"
