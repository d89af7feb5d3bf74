// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/focusframe.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tictac {

namespace {

// The frame keeps a pixel clear of the grid's stroke.
constexpr int kGridReach = kGridPenReach + 1;

// The ring between the frame's outer rectangle and its inner one.
QRegion ring(const QRect& outer, int width) {
  const QRect inner = outer.adjusted(width, width, -width, -width);
  return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

}  // namespace

QRect focusFrameRect(const BoardGeometry& g, int index) {
  if (g.cell <= 0 || index < 0 || index >= kCellCount) return {};
  return cellRect(g, index).adjusted(kGridReach, kGridReach, -kGridReach, -kGridReach);
}

int focusFrameWidth(const BoardGeometry& g) { return std::max(3, g.cell / 36); }

QRegion focusFrameRegion(const BoardGeometry& g, int index) {
  const QRect outer = focusFrameRect(g, index);
  if (!outer.isValid()) return {};
  return ring(outer.adjusted(-1, -1, 1, 1), focusFrameWidth(g) + 2);
}

void drawFocusFrame(QPainter& painter, const BoardGeometry& g, int index) {
  const QRect outer = focusFrameRect(g, index);
  if (!outer.isValid()) return;
  QPainterPath frame;
  frame.addRegion(ring(outer, focusFrameWidth(g)));
  painter.save();
  // No antialiasing: the frame's edges fall on whole device pixels at any
  // scale, and nothing bleeds past its region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(frame, kFocusBlue);
  painter.restore();
}

}  // namespace tictac
