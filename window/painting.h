// Drawing the board and the score. Everything is in logical coordinates;
// images are made in device pixels so they stay sharp at any scale.
#pragma once

#include <QImage>
#include <QPainter>
#include <map>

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

// An off-screen image covering `area` (logical pixels) at `dpr` device
// pixels each, filled with `fill`. The area is widened to whole device
// pixels, so copying the image back to its origin moves no pixel by a
// fraction and the copy stays sharp.
struct Canvas {
  QImage image;
  QPointF origin;  // logical position of the image's top left corner
};
Canvas NewCanvas(const QRect& area, qreal dpr, const QColor& fill);
// The device pixels that `area` touches.
QRect DeviceRect(const QRect& area, qreal dpr);

// The board view of `size`: the grid with its frame, then the marks,
// stroked straight onto the painter's (white) device.
void PaintBoard(QPainter& painter, QSize size, const Board& board);

// Renders the board view as PaintBoard draws it, but fast enough to paint
// every position of a series: marks are copied from sprites it keeps.
class BoardRenderer {
 public:
  // The part `area` of a board view of `size`, for repainting only what
  // changed.
  Canvas Render(QSize size, const QRect& area, qreal dpr, const Board& board);

 private:
  struct SpriteKey {
    char mark;
    int phaseX, phaseY;  // sub-pixel offset of the sprite, in 1/64 px
    auto operator<=>(const SpriteKey&) const = default;
  };
  const QImage& Sprite(const SpriteKey& key, int d, qreal dpr);

  // The white ground with the grid, for the view's current size and ratio,
  // and the mark sprites for that size.
  QImage base_;
  QSize baseSize_;
  qreal baseRatio_ = 0;
  std::map<SpriteKey, QImage> sprites_;
};

QImage RenderBoard(QSize size, qreal dpr, const Board& board);
// What a mark on cell n (1..9) can cover, pen included.
QRect MarkBounds(QSize size, int n);

struct Score {
  int crossWins = 0;
  int draws = 0;
  int circleWins = 0;
};
// The score view: a cross, an equals sign and a circle, each with its count.
void PaintScore(QPainter& painter, QSize size, const Score& score,
                const QColor& textColor);
QImage RenderScore(QSize size, qreal dpr, const Score& score,
                   const QColor& textColor = Qt::black);

}  // namespace tictac
