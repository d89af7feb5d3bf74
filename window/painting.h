// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board and the score. Everything is in logical coordinates;
// the painters work straight on their device, at its device pixel ratio,
// so the views stay sharp at any scale and keep no images of their size.
#pragma once

#include <QImage>
#include <QPainter>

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

// The part of the board view of `size` that the painter's clip leaves:
// the white ground, the grid with its frame, the focus frame on
// `focusCell` (none for -1), then the marks, stroked at the device's pixel
// ratio; only those that reach `area`, unless it is null. A series paints
// it once a frame, so nothing is kept between paints.
void paintBoard(QPainter& painter, QSize size, const Board& board, int focusCell = -1,
                const QRect& area = {});
// The whole board view as it paints, in a new image.
QImage renderBoard(QSize size, qreal dpr, const Board& board);
// What a mark on cell `index` can cover, pen included.
QRect markBounds(QSize size, int index);

// The score view's light grey ground of `size` with its glyphs down the
// left: a cross, an equals sign and a circle, each beside its count.
void paintScore(QPainter& painter, QSize size);

}  // namespace tictac
