// Drawing the board and the score. Everything is in logical coordinates;
// images are made in device pixels so they stay sharp at any scale.
#pragma once

#include <QImage>
#include <QPainter>

#include "game/board.h"

namespace tictac {

inline const QColor kNavy{0, 0, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kLightGrey{240, 240, 240};

// A wide pen with round ends and joins.
QPen MarkPen(const QColor& color, int width);

// The two marks, centred on (x, y) with half-size d. The circle's inside
// is filled with the painter's current brush.
void DrawCross(QPainter& painter, int x, int y, int d);
void DrawCircle(QPainter& painter, int x, int y, int d);

// A white image of `size` logical pixels at `dpr` device pixels each.
QImage NewCanvas(QSize size, qreal dpr, const QColor& fill);

// The board view: white, the grid with its frame, then the marks.
void PaintBoard(QPainter& painter, QSize size, const TBoard& board);
QImage RenderBoard(QSize size, qreal dpr, const TBoard& board);

struct TScore {
  int CrossWins = 0;
  int Draws = 0;
  int CircleWins = 0;
};
// The score view: a cross, an equals sign and a circle, each with its count.
void PaintScore(QPainter& painter, QSize size, const TScore& score,
                const QColor& textColor);
QImage RenderScore(QSize size, qreal dpr, const TScore& score,
                   const QColor& textColor = Qt::black);

}  // namespace tictac
