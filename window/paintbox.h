// SPDX-License-Identifier: GPL-3.0-or-later
// A plain drawing surface that hands its paint and mouse-down events to
// whoever owns it.
#pragma once

#include <QWidget>
#include <QRegion>
#include <functional>

namespace tictac {

class PaintBox final : public QWidget {
  Q_OBJECT
 public:
  explicit PaintBox(QWidget* parent = nullptr) : QWidget(parent) {
    // Every paint covers the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Paints at least the logical region given, the part that needs it.
  std::function<void(QPainter&, const QRegion&)> onPaint;
  std::function<void(QMouseEvent*)> onMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tictac
