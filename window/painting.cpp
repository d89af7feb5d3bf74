#include "window/painting.h"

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

QImage NewCanvas(QSize size, qreal dpr, const QColor& fill) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(fill);
  return image;
}

void PaintBoard(QPainter& painter, QSize size, const TBoard& board) {
  const TBoardGeometry g = ComputeGeometry(size.width(), size.height());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::white);

  // Four lines each way: the frame is drawn as well as the inner grid.
  painter.setPen(MarkPen(Qt::black, 8));
  for (int i = 0; i <= 3; ++i) {
    const int along = i * g.Cell;
    painter.drawLine(g.Left, g.Top + along, g.Left + 3 * g.Cell, g.Top + along);
    painter.drawLine(g.Left + along, g.Top, g.Left + along, g.Top + 3 * g.Cell);
  }

  painter.setPen(MarkPen(Qt::black, 20));
  const int d = MarkSize(g);
  for (int n = 1; n <= 9; ++n) {
    const char mark = board[n - 1];
    if (mark == kCross) DrawCross(painter, CellCentreX(g, n), CellCentreY(g, n), d);
    if (mark == kCircle) DrawCircle(painter, CellCentreX(g, n), CellCentreY(g, n), d);
  }
}

QImage RenderBoard(QSize size, qreal dpr, const TBoard& board) {
  QImage image = NewCanvas(size, dpr, Qt::white);
  QPainter painter(&image);
  PaintBoard(painter, size, board);
  return image;
}

void PaintScore(QPainter& painter, QSize size, const TScore& score,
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
  write(10, score.CrossWins);
  write(60, score.Draws);
  write(110, score.CircleWins);
}

QImage RenderScore(QSize size, qreal dpr, const TScore& score,
                   const QColor& textColor) {
  QImage image = NewCanvas(size, dpr, kLightGrey);
  QPainter painter(&image);
  PaintScore(painter, size, score, textColor);
  return image;
}

}  // namespace tictac
