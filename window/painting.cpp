// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/painting.h"

#include <QtMath>
#include <array>

#include "window/boardgeometry.h"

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

// The device pixels that `area` (logical) touches, in logical units.
QRectF deviceAligned(const QRect& area, qreal dpr) {
  const QRect device = devicePixels(area, dpr);
  return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr);
}

// Grid line i (0..3) across (horizontal) or down (vertical).
QLine gridLine(const BoardGeometry& g, int i, bool horizontal) {
  const int along = i * g.cell;
  return horizontal ? QLine(g.left, g.top + along, g.left + 3 * g.cell, g.top + along)
                    : QLine(g.left + along, g.top, g.left + along, g.top + 3 * g.cell);
}

// What a grid line can cover: its pen's reach on every side, round caps
// included.
QRectF gridLineRect(const QLine& line) {
  return QRectF(QRectF(line.p1(), line.p2()).normalized())
      .adjusted(-kGridPenReach, -kGridPenReach, kGridPenReach, kGridPenReach);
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

void paintBoard(QPainter& painter, QSize size, const Board& board) {
  const BoardGeometry g = computeGeometry(size.width(), size.height());
  painter.setRenderHint(QPainter::Antialiasing);
  paintGrid(painter, g);
  for (int i = 0; i < kCellCount; ++i)
    paintMark(painter, board[i], cellCentreX(g, i), cellCentreY(g, i), markSize(g));
}

void BoardRenderer::paint(QPainter& painter, QSize size, const QRect& area, const Board& board) {
  const BoardGeometry g = computeGeometry(size.width(), size.height());
  const int d = markSize(g);
  // Device pixels per logical one as the painter maps them, which is the
  // device's pixel ratio except below 1, where Qt's painters do not scale.
  const qreal dpr = painter.deviceTransform().m11();
  painter.save();
  snapToDevicePixels(painter);
  // Every device pixel the area touches, so no pixel is left half painted.
  const QRectF reach = deviceAligned(area & QRect(QPoint(0, 0), size), dpr);

  // The grid lines and the marks the area comes near; a mark's repaint
  // touches none or a few of the eight lines.
  std::array<QLine, 8> lines;
  int lineCount = 0;
  for (int i = 0; i <= 3; ++i)
    for (const bool horizontal : {true, false}) {
      const QLine line = gridLine(g, i, horizontal);
      if (gridLineRect(line).intersects(reach)) lines[lineCount++] = line;
    }
  struct Placed {
    int index;
    SpriteKey key;
    QPointF device;  // the sprite's top left corner, on a whole device pixel
  };
  std::array<Placed, 9> marks;
  int markCount = 0;
  for (int i = 0; i < kCellCount; ++i) {
    const Mark mark = board[i];
    if (mark == Mark::Empty) continue;
    const QRect bounds = markRect(g, i);
    if (!reach.intersects(bounds)) continue;
    // A sprite is kept for every sub-pixel offset it is needed at, so the
    // copy lands on exactly the pixels the mark would be stroked onto.
    const QPointF corner = QPointF(bounds.topLeft()) * dpr;
    const QPointF device(qFloor(corner.x()), qFloor(corner.y()));
    marks[markCount++] = {i,
                          {mark, qRound((corner.x() - device.x()) * 64),
                           qRound((corner.y() - device.y()) * 64)},
                          device};
  }

  // A move's repaint at any but the smallest sizes: one mark's cell, clear
  // of the grid. Its sprite as blended onto white once is copied there, one
  // pass over the pixels instead of a fill and a blend.
  if (lineCount == 0 && markCount == 1) {
    const Placed& m = marks[0];
    if (const Sprites* sprites = sprite(m.key, d, dpr)) {
      const QRectF sprite(m.device / dpr, QSizeF(sprites->onWhite.size()) / dpr);
      if (sprite.contains(reach)) {
        const QPointF from = (reach.topLeft() - sprite.topLeft()) * dpr;
        painter.drawImage(reach, sprites->onWhite,
                          QRectF(qRound(from.x()), qRound(from.y()), qRound(reach.width() * dpr),
                                 qRound(reach.height() * dpr)));
        painter.restore();
        return;
      }
    }
  }

  painter.fillRect(reach, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(markPen(Qt::black, kGridPen));
  // One stroke each, as paintGrid draws them: stroked together, their
  // crossings would be covered once rather than twice.
  for (int i = 0; i < lineCount; ++i) painter.drawLine(lines[i]);
  // Stroking a wide antialiased circle costs far more than copying it, so
  // each mark is drawn once into a sprite and copied from then on.
  for (int i = 0; i < markCount; ++i) {
    const Placed& m = marks[i];
    if (const Sprites* sprites = sprite(m.key, d, dpr))
      painter.drawImage(m.device / dpr, sprites->mark);
    else
      paintMark(painter, m.key.mark, cellCentreX(g, m.index), cellCentreY(g, m.index), d);
  }
  painter.restore();
}

const BoardRenderer::Sprites* BoardRenderer::sprite(const SpriteKey& key, int d, qreal dpr) {
  if (d != m_spriteSize || dpr != m_spriteRatio) {
    m_sprites.clear();
    m_spriteSize = d;
    m_spriteRatio = dpr;
  }
  auto found = m_sprites.find(key);
  if (found != m_sprites.end()) return &found->second;
  const int reach = markReach(d);
  const int side = qCeil(2 * reach * dpr) + 2;
  // Copying a sprite stays cheaper than stroking at any size, but a sprite
  // of a huge mark costs as much memory as a window: those marks are
  // stroked, once per move. So is a mark whose sprite finds no memory.
  if (side > kMaxSpriteSide) return nullptr;
  QImage mark(side, side, QImage::Format_ARGB32_Premultiplied);
  // Opaque, as the window system's backing store is, and blended onto the
  // way the backing store blends.
  QImage onWhite(side, side, QImage::Format_RGB32);
  if (mark.isNull() || onWhite.isNull()) return nullptr;
  mark.setDevicePixelRatio(dpr);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(key.phaseX / 64.0 / dpr, key.phaseY / 64.0 / dpr);
  paintMark(painter, key.mark, reach, reach, d);
  painter.end();
  onWhite.setDevicePixelRatio(dpr);
  onWhite.fill(Qt::white);
  painter.begin(&onWhite);
  painter.drawImage(0, 0, mark);
  painter.end();
  return &m_sprites.emplace(key, Sprites{std::move(mark), std::move(onWhite)}).first->second;
}

QImage renderBoard(QSize size, qreal dpr, const Board& board) {
  QImage image = newImage(size, dpr, Qt::white);
  QPainter painter(&image);
  BoardRenderer().paint(painter, size, QRect(QPoint(0, 0), size), board);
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
