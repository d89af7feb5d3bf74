// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/painting.h"

#include <QtMath>
#include <array>

#include "window/boardgeometry.h"

namespace tictac {

QFont GameFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  return font;
}

QPen MarkPen(const QColor& color, int width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A glyph of half-size d centred on pixel (x, y) spans 2d + 1 pixels: from
// the centre of the pixel d to its left to the centre of the pixel d to
// its right, the middle of a pixel being half a unit into it.
void DrawCross(QPainter& painter, int x, int y, int d) {
  painter.setPen(MarkPen(kNavy, painter.pen().width()));
  const QPointF centre(x + 0.5, y + 0.5);
  painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
  painter.drawLine(centre + QPointF(d, -d), centre + QPointF(-d, d));
}

void DrawCircle(QPainter& painter, int x, int y, int d) {
  painter.setPen(MarkPen(kRed, painter.pen().width()));
  // The box (x - d, y - d) .. (x + d + 1, y + d + 1), right and bottom
  // exclusive.
  painter.drawEllipse(QRectF(x - d, y - d, 2 * d + 1, 2 * d + 1));
}

QImage NewImage(QSize size, qreal dpr, const QColor& fill) {
  QImage image(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(fill);
  return image;
}

QRect DevicePixels(const QRect& area, qreal dpr) {
  const int x0 = qFloor(area.left() * dpr);
  const int y0 = qFloor(area.top() * dpr);
  const int x1 = qCeil((area.right() + 1) * dpr);
  const int y1 = qCeil((area.bottom() + 1) * dpr);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

void SnapToDevicePixels(QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  const qreal dx = qRound(t.dx()) - t.dx();
  const qreal dy = qRound(t.dy()) - t.dy();
  if (dx != 0 || dy != 0) painter.translate(dx / t.m11(), dy / t.m22());
}

namespace {

// The device pixels that `area` (logical) touches, in logical units.
QRectF DeviceAligned(const QRect& area, qreal dpr) {
  const QRect device = DevicePixels(area, dpr);
  return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr);
}

// Grid line i (0..3) across (horizontal) or down (vertical).
QLine GridLine(const BoardGeometry& g, int i, bool horizontal) {
  const int along = i * g.cell;
  return horizontal ? QLine(g.left, g.top + along, g.left + 3 * g.cell, g.top + along)
                    : QLine(g.left + along, g.top, g.left + along, g.top + 3 * g.cell);
}

// What a grid line can cover: its pen's reach on every side, round caps
// included.
QRectF GridLineRect(const QLine& line) {
  return QRectF(QRectF(line.p1(), line.p2()).normalized())
      .adjusted(-kGridPenReach, -kGridPenReach, kGridPenReach, kGridPenReach);
}

void PaintGrid(QPainter& painter, const BoardGeometry& g) {
  // Four lines each way: the frame is drawn as well as the inner grid.
  painter.setPen(MarkPen(Qt::black, kGridPen));
  for (int i = 0; i <= 3; ++i) {
    painter.drawLine(GridLine(g, i, true));
    painter.drawLine(GridLine(g, i, false));
  }
}

// How far a mark of half-size d reaches from its centre, pen included.
int MarkReach(int d) { return qAbs(d) + kMarkPenReach; }

// What the mark on cell n can cover, pen and antialiasing included; the
// mark's middle is half a pixel right of and below its centre pixel's
// corner.
QRect MarkRect(const BoardGeometry& g, int n) {
  const int reach = MarkReach(MarkSize(g));
  const QPoint centre(CellCentreX(g, n), CellCentreY(g, n));
  return QRect(centre - QPoint(reach, reach), centre + QPoint(reach + 1, reach + 1));
}

void PaintMark(QPainter& painter, char mark, int x, int y, int d) {
  painter.setPen(MarkPen(Qt::black, kMarkPen));
  painter.setBrush(Qt::white);
  if (mark == kCross) DrawCross(painter, x, y, d);
  if (mark == kCircle) DrawCircle(painter, x, y, d);
}

}  // namespace

void PaintBoard(QPainter& painter, QSize size, const Board& board) {
  const BoardGeometry g = ComputeGeometry(size.width(), size.height());
  painter.setRenderHint(QPainter::Antialiasing);
  PaintGrid(painter, g);
  for (int n = 1; n <= 9; ++n)
    PaintMark(painter, board[n - 1], CellCentreX(g, n), CellCentreY(g, n), MarkSize(g));
}

void BoardRenderer::Paint(QPainter& painter, QSize size, const QRect& area, const Board& board) {
  const BoardGeometry g = ComputeGeometry(size.width(), size.height());
  const int d = MarkSize(g);
  // Device pixels per logical one as the painter maps them, which is the
  // device's pixel ratio except below 1, where Qt's painters do not scale.
  const qreal dpr = painter.deviceTransform().m11();
  painter.save();
  SnapToDevicePixels(painter);
  // Every device pixel the area touches, so no pixel is left half painted.
  const QRectF reach = DeviceAligned(area & QRect(QPoint(0, 0), size), dpr);

  // The grid lines and the marks the area comes near; a mark's repaint
  // touches none or a few of the eight lines.
  std::array<QLine, 8> lines;
  int lineCount = 0;
  for (int i = 0; i <= 3; ++i)
    for (const bool horizontal : {true, false}) {
      const QLine line = GridLine(g, i, horizontal);
      if (GridLineRect(line).intersects(reach)) lines[lineCount++] = line;
    }
  struct Placed {
    int n;
    SpriteKey key;
    QPointF device;  // the sprite's top left corner, on a whole device pixel
  };
  std::array<Placed, 9> marks;
  int markCount = 0;
  for (int n = 1; n <= 9; ++n) {
    const char mark = board[n - 1];
    if (mark != kCross && mark != kCircle) continue;
    const QRect bounds = MarkRect(g, n);
    if (!reach.intersects(bounds)) continue;
    // A sprite is kept for every sub-pixel offset it is needed at, so the
    // copy lands on exactly the pixels the mark would be stroked onto.
    const QPointF corner = QPointF(bounds.topLeft()) * dpr;
    const QPointF device(qFloor(corner.x()), qFloor(corner.y()));
    marks[markCount++] = {n,
                          {mark, qRound((corner.x() - device.x()) * 64),
                           qRound((corner.y() - device.y()) * 64)},
                          device};
  }

  // A move's repaint at any but the smallest sizes: one mark's cell, clear
  // of the grid. Its sprite as blended onto white once is copied there, one
  // pass over the pixels instead of a fill and a blend.
  if (lineCount == 0 && markCount == 1) {
    const Placed& m = marks[0];
    if (const Sprites* sprites = Sprite(m.key, d, dpr)) {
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
  painter.setPen(MarkPen(Qt::black, kGridPen));
  // One stroke each, as PaintGrid draws them: stroked together, their
  // crossings would be covered once rather than twice.
  for (int i = 0; i < lineCount; ++i) painter.drawLine(lines[i]);
  // Stroking a wide antialiased circle costs far more than copying it, so
  // each mark is drawn once into a sprite and copied from then on.
  for (int i = 0; i < markCount; ++i) {
    const Placed& m = marks[i];
    if (const Sprites* sprites = Sprite(m.key, d, dpr))
      painter.drawImage(m.device / dpr, sprites->mark);
    else
      PaintMark(painter, m.key.mark, CellCentreX(g, m.n), CellCentreY(g, m.n), d);
  }
  painter.restore();
}

const BoardRenderer::Sprites* BoardRenderer::Sprite(const SpriteKey& key, int d, qreal dpr) {
  if (d != spriteSize_ || dpr != spriteRatio_) {
    sprites_.clear();
    spriteSize_ = d;
    spriteRatio_ = dpr;
  }
  auto found = sprites_.find(key);
  if (found != sprites_.end()) return &found->second;
  const int reach = MarkReach(d);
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
  PaintMark(painter, key.mark, reach, reach, d);
  painter.end();
  onWhite.setDevicePixelRatio(dpr);
  onWhite.fill(Qt::white);
  painter.begin(&onWhite);
  painter.drawImage(0, 0, mark);
  painter.end();
  return &sprites_.emplace(key, Sprites{std::move(mark), std::move(onWhite)}).first->second;
}

QImage RenderBoard(QSize size, qreal dpr, const Board& board) {
  QImage image = NewImage(size, dpr, Qt::white);
  QPainter painter(&image);
  BoardRenderer().Paint(painter, size, QRect(QPoint(0, 0), size), board);
  return image;
}

QRect MarkBounds(QSize size, int n) {
  return MarkRect(ComputeGeometry(size.width(), size.height()), n);
}

namespace {

// The glyphs' pen, the glyph column and the rows the counts are written in.
constexpr int kScorePen = 6;
constexpr int kCountLeft = 80;
constexpr int kCountTops[] = {10, 60, 110};
constexpr int kRowPitch = 50;

}  // namespace

QRect ScoreCountRect(QSize size, int row) {
  // Each count has its band of the view right of the glyphs, from just above
  // its text to the next band; the last one reaches the bottom.
  const int top = kCountTops[row] - 10;
  const int bottom = row == 2 ? size.height() : top + kRowPitch;
  return QRect(kCountLeft, top, size.width() - kCountLeft, bottom - top);
}

void PaintScore(QPainter& painter, QSize size, const QRect& area, const Score& score) {
  // Glyph size: a base of 50 divided by 3.
  constexpr int kGlyphSize = 50 / 3;
  const QRect view(QPoint(0, 0), size);
  painter.save();
  SnapToDevicePixels(painter);
  const QRectF reach = DeviceAligned(area & view, painter.deviceTransform().m11());
  painter.fillRect(reach, kLightGrey);
  painter.setRenderHint(QPainter::Antialiasing);

  // The glyphs sit left of the counts, pen and antialiasing within x < 52.
  if (reach.left() < 52) {
    painter.setBrush(kLightGrey);
    painter.setPen(MarkPen(Qt::black, kScorePen));
    DrawCross(painter, 30, 30, kGlyphSize);
    painter.setPen(MarkPen(Qt::black, kScorePen));
    painter.drawLine(14, 75, 46, 75);
    painter.drawLine(14, 85, 46, 85);
    DrawCircle(painter, 30, 130, kGlyphSize);
  }

  QFont font = GameFont();
  font.setPointSize(24);
  painter.setFont(font);
  // Black whatever the desktop's palette: the view's grey is fixed.
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(kLightGrey);
  // Text positions are the top left corners of the numbers; whatever runs
  // past the view's edge is clipped.
  const int counts[] = {score.crossWins, score.draws, score.circleWins};
  for (int row = 0; row < 3; ++row) {
    if (!reach.intersects(ScoreCountRect(size, row))) continue;
    painter.save();
    painter.setClipRect(ScoreCountRect(size, row), Qt::IntersectClip);
    // Left-aligned in absolute terms: in a right-to-left layout the box's
    // far end would be its right, thousands of pixels out of sight.
    painter.drawText(QRect(kCountLeft, kCountTops[row], 10000, 1000),
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop,
                     QString::number(counts[row]));
    painter.restore();
  }
  painter.restore();
}

QImage RenderScore(QSize size, qreal dpr, const Score& score) {
  QImage image = NewImage(size, dpr, kLightGrey);
  QPainter painter(&image);
  PaintScore(painter, size, QRect(QPoint(0, 0), size), score);
  return image;
}

}  // namespace tictac
