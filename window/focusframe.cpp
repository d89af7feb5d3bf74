// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/focusframe.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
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

QPainterPath markShape(const BoardGeometry& g, int index, Mark mark) {
  // The middle of the mark's centre pixel, as the marks are drawn.
  const QPointF centre(cellCentreX(g, index) + 0.5, cellCentreY(g, index) + 0.5);
  const qreal d = std::abs(markSize(g));
  QPainterPath shape;
  if (mark == Mark::Circle) {
    // The whole disc, inside included: the ring's inside is filled white.
    shape.addEllipse(centre, d + kMarkPenReach, d + kMarkPenReach);
  } else if (mark == Mark::Cross) {
    QPainterPath strokes;
    strokes.moveTo(centre + QPointF(-d, -d));
    strokes.lineTo(centre + QPointF(d, d));
    strokes.moveTo(centre + QPointF(d, -d));
    strokes.lineTo(centre + QPointF(-d, d));
    QPainterPathStroker stroker;
    stroker.setWidth(2 * kMarkPenReach);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    shape = stroker.createStroke(strokes).simplified();
  }
  return shape;
}

void drawFocusFrame(QPainter& painter, const BoardGeometry& g, int index, Mark mark) {
  const QRect outer = focusFrameRect(g, index);
  if (!outer.isValid()) return;
  QPainterPath frame;
  frame.addRegion(ring(outer, focusFrameWidth(g)));
  frame = frame.subtracted(markShape(g, index, mark));
  painter.save();
  // No antialiasing: the frame's edges fall on whole device pixels at any
  // scale, and nothing bleeds past its region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(frame, kFocusBlue);
  painter.restore();
}

}  // namespace tictac
