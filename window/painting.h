// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board and the score. Everything is in logical coordinates;
// the painters work straight on their device, at its device pixel ratio,
// so the views stay sharp at any scale and keep no images of their size.
#pragma once

#include <QImage>
#include <QPainter>
#include <map>

#include "game/board.h"
#include "game/game.h"

namespace tictac {

inline const QColor kNavy{0, 0, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kLightGrey{240, 240, 240};

// The window's typeface: Verdana where it is installed, else DejaVu Sans,
// which the package depends on and whose metrics the panel's layout fits,
// whatever font the system would pick for "sans".
QFont gameFont();

// A wide pen with round ends and joins.
QPen markPen(const QColor& color, int width);

// The two marks, centred on (x, y) with half-size d. The circle's inside
// is filled with the painter's current brush.
void drawCross(QPainter& painter, int x, int y, int d);
void drawCircle(QPainter& painter, int x, int y, int d);

// An image of `size` logical pixels at `dpr` device pixels each, filled
// with `fill`.
QImage newImage(QSize size, qreal dpr, const QColor& fill);

// The device pixels that logical `area` touches at `dpr`, in device
// coordinates.
QRect devicePixels(const QRect& area, qreal dpr);

// Moves the painter's origin by less than a device pixel onto a whole one,
// so what it draws falls on the same pixels as in an image of its own. A
// child widget on a screen of fractional scale can start mid-pixel.
void snapToDevicePixels(QPainter& painter);

// The board view of `size`: the grid with its frame, then the marks,
// stroked straight onto the painter's (white) device.
void paintBoard(QPainter& painter, QSize size, const Board& board);

// Paints the board view as paintBoard draws it, but fast enough to paint
// every position of a series: only the part asked for, and marks of a
// moderate size are copied from sprites it keeps.
class BoardRenderer {
 public:
  // The part `area` of a board view of `size` onto the painter's device,
  // white ground included, at the device's pixel ratio. Pixels outside the
  // area may be painted too, unless the painter clips them.
  void paint(QPainter& painter, QSize size, const QRect& area, const Board& board);

  // The largest sprite, in device pixels a side (1.6 MiB each, two for
  // each mark and sub-pixel offset), that is worth keeping: beyond it a
  // mark is stroked in place.
  static constexpr int kMaxSpriteSide = 640;

 private:
  struct SpriteKey {
    Mark mark;
    int phaseX, phaseY;  // sub-pixel offset of the sprite, in 1/64 px
    auto operator<=>(const SpriteKey&) const = default;
  };
  struct Sprites {
    QImage mark;     // the mark alone, on a transparent ground
    QImage onWhite;  // the mark on the board's white, opaque
  };
  const Sprites* sprite(const SpriteKey& key, int d, qreal dpr);

  // The mark sprites, for one mark size and pixel ratio.
  int m_spriteSize = -1;
  qreal m_spriteRatio = 0;
  std::map<SpriteKey, Sprites> m_sprites;
};

// The whole board view as the renderer paints it, in a new image.
QImage renderBoard(QSize size, qreal dpr, const Board& board);
// What a mark on cell `index` can cover, pen included.
QRect markBounds(QSize size, int index);

// The score view's light grey ground of `size` with its glyphs down the
// left: a cross, an equals sign and a circle, each beside its count.
void paintScore(QPainter& painter, QSize size);

}  // namespace tictac
