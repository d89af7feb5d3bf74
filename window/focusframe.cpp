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
QRegion Ring(const QRect& outer, int width) {
  const QRect inner = outer.adjusted(width, width, -width, -width);
  return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

}  // namespace

QRect FocusFrameRect(const BoardGeometry& g, int n) {
  if (g.cell <= 0 || n < 1 || n > 9) return {};
  return CellRect(g, n).adjusted(kGridReach, kGridReach, -kGridReach, -kGridReach);
}

int FocusFrameWidth(const BoardGeometry& g) { return std::max(3, g.cell / 36); }

QRegion FocusFrameRegion(const BoardGeometry& g, int n) {
  const QRect outer = FocusFrameRect(g, n);
  if (!outer.isValid()) return {};
  return Ring(outer.adjusted(-1, -1, 1, 1), FocusFrameWidth(g) + 2);
}

QPainterPath MarkShape(const BoardGeometry& g, int n, char mark) {
  // The middle of the mark's centre pixel, as the marks are drawn.
  const QPointF centre(CellCentreX(g, n) + 0.5, CellCentreY(g, n) + 0.5);
  const qreal d = std::abs(MarkSize(g));
  QPainterPath shape;
  if (mark == kCircle) {
    // The whole disc, inside included: the ring's inside is filled white.
    shape.addEllipse(centre, d + kMarkPenReach, d + kMarkPenReach);
  } else if (mark == kCross) {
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

void DrawFocusFrame(QPainter& painter, const BoardGeometry& g, int n, char mark) {
  const QRect outer = FocusFrameRect(g, n);
  if (!outer.isValid()) return;
  QPainterPath frame;
  frame.addRegion(Ring(outer, FocusFrameWidth(g)));
  frame = frame.subtracted(MarkShape(g, n, mark));
  painter.save();
  // No antialiasing: the frame's edges fall on whole device pixels at any
  // scale, and nothing bleeds past its region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(frame, kFocusBlue);
  painter.restore();
}

}  // namespace tictac
