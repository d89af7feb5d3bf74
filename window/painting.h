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
struct TCanvas {
  QImage Image;
  QPointF Origin;  // logical position of the image's top left corner
};
TCanvas NewCanvas(const QRect& area, qreal dpr, const QColor& fill);
// The device pixels that `area` touches.
QRect DeviceRect(const QRect& area, qreal dpr);

// The board view of `size`: the grid with its frame, then the marks,
// stroked straight onto the painter's (white) device.
void PaintBoard(QPainter& painter, QSize size, const TBoard& board);

// Renders the board view as PaintBoard draws it, but fast enough to paint
// every position of a series: marks are copied from sprites it keeps.
class TBoardRenderer {
 public:
  // The part `area` of a board view of `size`, for repainting only what
  // changed.
  TCanvas Render(QSize size, const QRect& area, qreal dpr, const TBoard& board);

 private:
  struct TSpriteKey {
    char Mark;
    int PhaseX, PhaseY;  // sub-pixel offset of the sprite, in 1/64 px
    auto operator<=>(const TSpriteKey&) const = default;
  };
  const QImage& Sprite(const TSpriteKey& key, int d, qreal dpr);

  // The white ground with the grid, for the view's current size and ratio,
  // and the mark sprites for that size.
  QImage base_;
  QSize baseSize_;
  qreal baseRatio_ = 0;
  std::map<TSpriteKey, QImage> sprites_;
};

QImage RenderBoard(QSize size, qreal dpr, const TBoard& board);
// What a mark on cell n (1..9) can cover, pen included.
QRect MarkBounds(QSize size, int n);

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
