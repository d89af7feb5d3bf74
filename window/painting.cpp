// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/painting.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace tictac {

QFont gameFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  return font;
}

namespace {

QPen markPen(const QColor& color, int width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A glyph of half-size d centred on pixel (x, y) spans 2d + 1 pixels: from
// the centre of the pixel d to its left to the centre of the pixel d to
// its right, the middle of a pixel being half a unit into it.
void drawCross(QPainter& painter, int x, int y, int d) {
  painter.setPen(markPen(kNavy, painter.pen().width()));
  const QPointF centre(x + 0.5, y + 0.5);
  painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
  painter.drawLine(centre + QPointF(d, -d), centre + QPointF(-d, d));
}

void drawCircle(QPainter& painter, int x, int y, int d) {
  painter.setPen(markPen(kRed, painter.pen().width()));
  // The box (x - d, y - d) .. (x + d + 1, y + d + 1), right and bottom
  // exclusive.
  painter.drawEllipse(QRectF(x - d, y - d, 2 * d + 1, 2 * d + 1));
}

void snapToDevicePixels(QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  const qreal dx = qRound(t.dx()) - t.dx();
  const qreal dy = qRound(t.dy()) - t.dy();
  if (dx != 0 || dy != 0) painter.translate(dx / t.m11(), dy / t.m22());
}

// The frame keeps a pixel clear of the grid's stroke.
constexpr int kGridReach = kGridPenReach + 1;

// The ring between the frame's outer rectangle and its inner one.
QRegion ring(const QRect& outer, int width) {
  const QRect inner = outer.adjusted(width, width, -width, -width);
  return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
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

// Grid line i (0..3) across (horizontal) or down (vertical).
QLine gridLine(const BoardGeometry& g, int i, bool horizontal) {
  const int along = i * g.cell;
  return horizontal ? QLine(g.left, g.top + along, g.left + 3 * g.cell, g.top + along)
                    : QLine(g.left + along, g.top, g.left + along, g.top + 3 * g.cell);
}

void paintGrid(QPainter& painter, const BoardGeometry& g) {
  // Four lines each way: the frame is drawn as well as the inner grid.
  painter.setPen(markPen(Qt::black, kGridPen));
  for (int i = 0; i <= 3; ++i) {
    painter.drawLine(gridLine(g, i, true));
    painter.drawLine(gridLine(g, i, false));
  }
}

void paintMark(QPainter& painter, Mark mark, int x, int y, int d) {
  painter.setPen(markPen(Qt::black, kMarkPen));
  painter.setBrush(Qt::white);
  if (mark == Mark::Cross) drawCross(painter, x, y, d);
  if (mark == Mark::Circle) drawCircle(painter, x, y, d);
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

void paintBoard(QPainter& painter, QSize size, const Board& board, int focusCell,
                const QRect& area) {
  const BoardGeometry g = computeGeometry(size.width(), size.height());
  painter.save();
  snapToDevicePixels(painter);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  paintGrid(painter, g);
  // Under the marks: where a small cell's mark reaches its edges, the mark
  // covers the frame, the circle's white inside included.
  if (focusCell >= 0) drawFocusFrame(painter, g, focusCell);
  // A wide antialiased stroke costs its whole outline however little of it
  // the clip lets through: marks clear of the area are left out.
  for (int i = 0; i < kCellCount; ++i)
    if (area.isNull() || area.intersects(markBounds(size, i)))
      paintMark(painter, board[i], cellCentreX(g, i), cellCentreY(g, i), markSize(g));
  painter.restore();
}

QRect markBounds(QSize size, int index) {
  // How far the mark reaches from its centre, pen and antialiasing
  // included; its middle is half a pixel right of and below its centre
  // pixel's corner.
  const BoardGeometry g = computeGeometry(size.width(), size.height());
  const int reach = qAbs(markSize(g)) + kMarkPenReach;
  const QPoint centre(cellCentreX(g, index), cellCentreY(g, index));
  return QRect(centre - QPoint(reach, reach), centre + QPoint(reach + 1, reach + 1));
}

void paintScore(QPainter& painter, QSize size) {
  // Glyph size: a base of 50 divided by 3; the glyphs' pen.
  constexpr int kGlyphSize = 50 / 3;
  constexpr int kScorePen = 6;
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), kLightGrey);
  snapToDevicePixels(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(kLightGrey);
  painter.setPen(markPen(Qt::black, kScorePen));
  drawCross(painter, 30, 30, kGlyphSize);
  painter.setPen(markPen(Qt::black, kScorePen));
  // On pixel centres and 2d + 1 pixels long between its caps' centres, as
  // the cross and the circle beside it are drawn.
  painter.drawLine(QPointF(14.5, 75.5), QPointF(46.5, 75.5));
  painter.drawLine(QPointF(14.5, 85.5), QPointF(46.5, 85.5));
  drawCircle(painter, 30, 130, kGlyphSize);
  painter.restore();
}

}  // namespace tictac
