// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/painting.h"

#include <QtMath>

#include "window/boardgeometry.h"
#include "window/focusframe.h"

namespace tictac {

QFont gameFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  return font;
}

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

QImage newImage(QSize size, qreal dpr, const QColor& fill) {
  QImage image(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(fill);
  return image;
}

QRect devicePixels(const QRect& area, qreal dpr) {
  const int x0 = qFloor(area.left() * dpr);
  const int y0 = qFloor(area.top() * dpr);
  const int x1 = qCeil((area.right() + 1) * dpr);
  const int y1 = qCeil((area.bottom() + 1) * dpr);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

void snapToDevicePixels(QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  const qreal dx = qRound(t.dx()) - t.dx();
  const qreal dy = qRound(t.dy()) - t.dy();
  if (dx != 0 || dy != 0) painter.translate(dx / t.m11(), dy / t.m22());
}

namespace {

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

// How far a mark of half-size d reaches from its centre, pen included.
int markReach(int d) { return qAbs(d) + kMarkPenReach; }

// What the mark on cell `index` can cover, pen and antialiasing included; the
// mark's middle is half a pixel right of and below its centre pixel's
// corner.
QRect markRect(const BoardGeometry& g, int index) {
  const int reach = markReach(markSize(g));
  const QPoint centre(cellCentreX(g, index), cellCentreY(g, index));
  return QRect(centre - QPoint(reach, reach), centre + QPoint(reach + 1, reach + 1));
}

void paintMark(QPainter& painter, Mark mark, int x, int y, int d) {
  painter.setPen(markPen(Qt::black, kMarkPen));
  painter.setBrush(Qt::white);
  if (mark == Mark::Cross) drawCross(painter, x, y, d);
  if (mark == Mark::Circle) drawCircle(painter, x, y, d);
}

}  // namespace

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
    if (area.isNull() || area.intersects(markRect(g, i)))
      paintMark(painter, board[i], cellCentreX(g, i), cellCentreY(g, i), markSize(g));
  painter.restore();
}

QImage renderBoard(QSize size, qreal dpr, const Board& board) {
  QImage image = newImage(size, dpr, Qt::white);
  QPainter painter(&image);
  paintBoard(painter, size, board);
  return image;
}

QRect markBounds(QSize size, int index) {
  return markRect(computeGeometry(size.width(), size.height()), index);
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
