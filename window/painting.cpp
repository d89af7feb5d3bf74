#include "window/painting.h"

#include <QtMath>

#include "window/boardgeometry.h"

namespace tictac {

QPen MarkPen(const QColor& color, int width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawCross(QPainter& painter, int x, int y, int d) {
  painter.setPen(MarkPen(kNavy, painter.pen().width()));
  painter.drawLine(x - d, y - d, x + d, y + d);
  painter.drawLine(x + d, y - d, x - d, y + d);
}

void DrawCircle(QPainter& painter, int x, int y, int d) {
  painter.setPen(MarkPen(kRed, painter.pen().width()));
  // The box (x - d, y - d) .. (x + d + 1, y + d + 1), right and bottom
  // exclusive: a circle of diameter 2d centred on (x, y).
  painter.drawEllipse(QRect(x - d, y - d, 2 * d, 2 * d));
}

QRect DeviceRect(const QRect& area, qreal dpr) {
  const int x0 = qFloor(area.left() * dpr);
  const int y0 = qFloor(area.top() * dpr);
  const int x1 = qCeil((area.right() + 1) * dpr);
  const int y1 = qCeil((area.bottom() + 1) * dpr);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

Canvas NewCanvas(const QRect& area, qreal dpr, const QColor& fill) {
  const QRect device = DeviceRect(area, dpr);
  Canvas canvas{QImage(device.size(), QImage::Format_ARGB32_Premultiplied),
                 QPointF(device.topLeft()) / dpr};
  canvas.image.setDevicePixelRatio(dpr);
  canvas.image.fill(fill);
  return canvas;
}

namespace {

void PaintGrid(QPainter& painter, const BoardGeometry& g) {
  // Four lines each way: the frame is drawn as well as the inner grid.
  painter.setPen(MarkPen(Qt::black, 8));
  for (int i = 0; i <= 3; ++i) {
    const int along = i * g.cell;
    painter.drawLine(g.left, g.top + along, g.left + 3 * g.cell, g.top + along);
    painter.drawLine(g.left + along, g.top, g.left + along, g.top + 3 * g.cell);
  }
}

// How far a mark of half-size d reaches from its centre: the 20 px pen's
// half and a pixel of antialiasing on top.
int MarkReach(int d) { return qAbs(d) + 10 + 2; }

// What the mark on cell n can cover, pen and antialiasing included.
QRect MarkRect(const BoardGeometry& g, int n) {
  const int reach = MarkReach(MarkSize(g));
  const QPoint centre(CellCentreX(g, n), CellCentreY(g, n));
  return QRect(centre - QPoint(reach, reach), centre + QPoint(reach, reach));
}

void PaintMark(QPainter& painter, char mark, int x, int y, int d) {
  painter.setPen(MarkPen(Qt::black, 20));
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

Canvas BoardRenderer::Render(QSize size, const QRect& area, qreal dpr,
                               const Board& board) {
  const BoardGeometry g = ComputeGeometry(size.width(), size.height());
  const int d = MarkSize(g);
  if (size != baseSize_ || dpr != baseRatio_) {
    // The white ground and the grid change only with the view's size.
    baseSize_ = size;
    baseRatio_ = dpr;
    base_ = NewCanvas(QRect(QPoint(0, 0), size), dpr, Qt::white).image;
    QPainter grid(&base_);
    grid.setRenderHint(QPainter::Antialiasing);
    PaintGrid(grid, g);
    sprites_.clear();
  }

  // Start from a plain copy of the part of the ground the area covers.
  const QRect device = DeviceRect(area & QRect(QPoint(0, 0), size), dpr);
  Canvas canvas{base_.copy(device), QPointF(device.topLeft()) / dpr};
  canvas.image.setDevicePixelRatio(dpr);
  QPainter painter(&canvas.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(-canvas.origin);
  const QRectF clip(canvas.origin, canvas.image.deviceIndependentSize());

  // Stroking a wide antialiased circle costs far more than copying it, so
  // each mark is drawn once into a sprite and copied from then on. A sprite
  // is kept for every sub-pixel offset it is needed at, so the copy lands on
  // exactly the pixels the mark would have been stroked onto.
  for (int n = 1; n <= 9; ++n) {
    const char mark = board[n - 1];
    if (mark != kCross && mark != kCircle) continue;
    const QRect bounds = MarkRect(g, n);
    if (!clip.intersects(bounds)) continue;
    const QPointF corner = QPointF(bounds.topLeft()) * dpr;
    const QPointF device(qFloor(corner.x()), qFloor(corner.y()));
    const SpriteKey key{mark, qRound((corner.x() - device.x()) * 64),
                         qRound((corner.y() - device.y()) * 64)};
    painter.drawImage(device / dpr, Sprite(key, d, dpr));
  }
  return canvas;
}

const QImage& BoardRenderer::Sprite(const SpriteKey& key, int d, qreal dpr) {
  auto found = sprites_.find(key);
  if (found != sprites_.end()) return found->second;
  const int reach = MarkReach(d);
  const int side = qCeil(2 * reach * dpr) + 2;
  QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
  sprite.setDevicePixelRatio(dpr);
  sprite.fill(Qt::transparent);
  QPainter painter(&sprite);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(key.phaseX / 64.0 / dpr, key.phaseY / 64.0 / dpr);
  PaintMark(painter, key.mark, reach, reach, d);
  painter.end();
  return sprites_.emplace(key, std::move(sprite)).first->second;
}

QImage RenderBoard(QSize size, qreal dpr, const Board& board) {
  return BoardRenderer().Render(size, QRect(QPoint(0, 0), size), dpr, board).image;
}

QRect MarkBounds(QSize size, int n) {
  return MarkRect(ComputeGeometry(size.width(), size.height()), n);
}

void PaintScore(QPainter& painter, QSize size, const Score& score,
                const QColor& textColor) {
  // Glyph size: a base of 50 divided by 3.
  constexpr int d = 50 / 3;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRect(QPoint(0, 0), size), kLightGrey);
  painter.setBrush(kLightGrey);

  painter.setPen(MarkPen(Qt::black, 6));
  DrawCross(painter, 30, 30, d);
  painter.setPen(MarkPen(Qt::black, 6));
  painter.drawLine(14, 75, 46, 75);
  painter.drawLine(14, 85, 46, 85);
  DrawCircle(painter, 30, 130, d);

  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(24);
  painter.setFont(font);
  painter.setPen(textColor);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(kLightGrey);
  // Text positions are the top left corners of the numbers; whatever runs
  // past the view's edge is clipped.
  const auto write = [&](int y, int value) {
    painter.drawText(QRect(80, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(value));
  };
  write(10, score.crossWins);
  write(60, score.draws);
  write(110, score.circleWins);
}

QImage RenderScore(QSize size, qreal dpr, const Score& score,
                   const QColor& textColor) {
  QImage image = NewCanvas(QRect(QPoint(0, 0), size), dpr, kLightGrey).image;
  QPainter painter(&image);
  PaintScore(painter, size, score, textColor);
  return image;
}

}  // namespace tictac
