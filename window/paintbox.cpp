// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/paintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tictac {

void PaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (onPaint) onPaint(painter, event->region());
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
  if (onMouseDown) onMouseDown(event);
}

}  // namespace tictac
