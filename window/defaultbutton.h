// SPDX-License-Identifier: GPL-3.0-or-later
// The window's default button, as a dialog has one: Enter that no focused
// control took clicks it.
#pragma once

#include <QObject>

class QPushButton;

namespace tictac {

class DefaultButton final : public QObject {
  Q_OBJECT
 public:
  // Watches the key presses that reach `window` unhandled; a focused button
  // with autoDefault has already clicked itself on Enter.
  DefaultButton(QPushButton* button, QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* m_button;
};

}  // namespace tictac
