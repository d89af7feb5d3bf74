// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/closing.h"

#include <QApplication>
#include <QWidget>

namespace tictac {

void quitAfterClose() {
  // Popups stack; closing the top one makes the next one active. The
  // bound only guards against a popup that refuses to close.
  for (int i = 0; i < 32; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) break;
    popup->close();
  }
  QCoreApplication::quit();
}

}  // namespace tictac
