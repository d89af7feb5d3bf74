#include "window/paintbox.h"

#include <QMouseEvent>
#include <QPainter>

namespace tictac {

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event);
}

}  // namespace tictac
