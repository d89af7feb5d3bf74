// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tictac {
namespace {

class Placement final : public QObject {
 public:
  Placement(QWidget& window, QSize size) : QObject(&window), m_window(window), m_size(size) {
    place();
    window.installEventFilter(this);
    // A monitor plugged in or out, a panel that comes or goes: a window
    // that no longer fits is fitted again. Started while no monitor is
    // active, the window is placed on the first screen that comes.
    const auto watch = [this](const QScreen* screen) {
      connect(screen, &QScreen::availableGeometryChanged, this, &Placement::fit);
    };
    for (const QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](const QScreen* screen) {
      watch(screen);
      fit();
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Placement::fit);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window manager's moves and sizes as it frames the window tell
    // Qt the frame; the first time it is known, a frame that leaves the
    // area is fitted. Where the window manager or the user puts it later
    // stands.
    if (!m_framed && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_window.frameGeometry() != m_window.geometry()) {
      m_framed = true;
      fit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The free area of the window's screen; where that has none (Qt's
  // stand-in while no monitor is active, which the window is still on
  // as a real screen comes), the first other screen's that has one.
  QRect area() const {
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.prepend(m_window.screen());
    for (const QScreen* screen : screens)
      if (!screen->availableGeometry().isEmpty()) return screen->availableGeometry();
    return {};
  }

  void place() {
    const QRect area = this->area();
    if (area.isEmpty()) {
      m_window.resize(m_size);
      return;
    }
    const QRect outer = m_window.frameGeometry();
    const QRect inner = m_window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize client = m_size.boundedTo(area.size().shrunkBy(frame));
    const QSize whole = client.grownBy(frame);
    m_window.resize(client);
    // A window's position is its frame's.
    m_window.move(area.topLeft() +
                  QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2));
  }

  void fit() {
    if (!area().contains(m_window.frameGeometry())) place();
  }

  QWidget& m_window;
  QSize m_size;
  bool m_framed = false;
};

}  // namespace

void keepOnScreen(QWidget& window, QSize size) { new Placement(window, size); }

}  // namespace tictac
