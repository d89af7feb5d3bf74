#include "window/paintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tictac {

void TPaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter, event->region());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
}

}  // namespace tictac
