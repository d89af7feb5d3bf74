// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board and the score. Everything is in logical coordinates;
// the painters work straight on their device, at its device pixel ratio,
// so the views stay sharp at any scale and keep no images of their size.
#pragma once

#include <QImage>
#include <QPainter>
#include <map>

#include "game/board.h"

namespace tictac {

inline const QColor kNavy{0, 0, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kLightGrey{240, 240, 240};

// The window's typeface: Verdana where it is installed, else DejaVu Sans,
// which the package depends on and whose metrics the panel's layout fits,
// whatever font the system would pick for "sans".
QFont GameFont();

// A wide pen with round ends and joins.
QPen MarkPen(const QColor& color, int width);

// The two marks, centred on (x, y) with half-size d. The circle's inside
// is filled with the painter's current brush.
void DrawCross(QPainter& painter, int x, int y, int d);
void DrawCircle(QPainter& painter, int x, int y, int d);

// An image of `size` logical pixels at `dpr` device pixels each, filled
// with `fill`.
QImage NewImage(QSize size, qreal dpr, const QColor& fill);

// The device pixels that logical `area` touches at `dpr`, in device
// coordinates.
QRect DevicePixels(const QRect& area, qreal dpr);

// Moves the painter's origin by less than a device pixel onto a whole one,
// so what it draws falls on the same pixels as in an image of its own. A
// child widget on a screen of fractional scale can start mid-pixel.
void SnapToDevicePixels(QPainter& painter);

// The board view of `size`: the grid with its frame, then the marks,
// stroked straight onto the painter's (white) device.
void PaintBoard(QPainter& painter, QSize size, const Board& board);

// Paints the board view as PaintBoard draws it, but fast enough to paint
// every position of a series: only the part asked for, and marks of a
// moderate size are copied from sprites it keeps.
class BoardRenderer {
 public:
  // The part `area` of a board view of `size` onto the painter's device,
  // white ground included, at the device's pixel ratio. Pixels outside the
  // area may be painted too, unless the painter clips them.
  void Paint(QPainter& painter, QSize size, const QRect& area, const Board& board);

  // The largest sprite, in device pixels a side (1.6 MiB each, two for
  // each mark and sub-pixel offset), that is worth keeping: beyond it a
  // mark is stroked in place.
  static constexpr int kMaxSpriteSide = 640;

 private:
  struct SpriteKey {
    char mark;
    int phaseX, phaseY;  // sub-pixel offset of the sprite, in 1/64 px
    auto operator<=>(const SpriteKey&) const = default;
  };
  struct Sprites {
    QImage mark;     // the mark alone, on a transparent ground
    QImage onWhite;  // the mark on the board's white, opaque
  };
  const Sprites* Sprite(const SpriteKey& key, int d, qreal dpr);

  // The mark sprites, for one mark size and pixel ratio.
  int spriteSize_ = -1;
  qreal spriteRatio_ = 0;
  std::map<SpriteKey, Sprites> sprites_;
};

// The whole board view as the renderer paints it, in a new image.
QImage RenderBoard(QSize size, qreal dpr, const Board& board);
// What a mark on cell n (1..9) can cover, pen included.
QRect MarkBounds(QSize size, int n);

struct Score {
  int crossWins = 0;
  int draws = 0;
  int circleWins = 0;
};
// The part `area` of the score view of `size`: a cross, an equals sign and
// a circle, each with its count in black. The glyphs are drawn only where
// the area reaches them, so repainting a count leaves them alone.
void PaintScore(QPainter& painter, QSize size, const QRect& area, const Score& score);
// Where count `row` (0 crosses, 1 draws, 2 circles) is written.
QRect ScoreCountRect(QSize size, int row);
// The whole score view in a new image.
QImage RenderScore(QSize size, qreal dpr, const Score& score);

}  // namespace tictac
