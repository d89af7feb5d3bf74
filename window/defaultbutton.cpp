// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/defaultbutton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tictac {

DefaultButton::DefaultButton(QPushButton* button, QWidget* window)
    : QObject(window), m_button(button) {
  button->setDefault(true);
  button->setAutoDefault(true);
  window->installEventFilter(this);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      m_button->click();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tictac
