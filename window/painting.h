// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board and the score. Everything is in logical coordinates;
// the painters work straight on their device, at its device pixel ratio,
// so the views stay sharp at any scale and keep no images of their size.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "game/board.h"
#include "game/game.h"
#include "window/boardgeometry.h"

namespace tictac {

inline const QColor kNavy{0, 0, 128};
inline const QColor kRed{255, 0, 0};
inline const QColor kLightGrey{240, 240, 240};

// The window's typeface: Verdana where it is installed, else DejaVu Sans,
// which the package depends on and whose metrics the panel's layout fits,
// whatever font the system would pick for "sans".
QFont gameFont();

// A blue of its own, apart from the black grid, the navy cross, the red
// circle and the white ground, and dark enough to stand out on white.
inline const QColor kFocusBlue{0, 120, 215};

// The focus frame, which shows the keyboard's cell while the board has the
// focus. Its outer edge: the cell's inside, clear of the grid lines.
QRect focusFrameRect(const BoardGeometry& g, int index);
// How wide the frame is drawn, growing with the cell.
int focusFrameWidth(const BoardGeometry& g);
// Every pixel drawing the frame on cell `index` can touch, with a pixel to
// spare on each side for the rounding at fractional scales; the part of the
// view to repaint when the frame comes, goes or moves. Empty where the grid
// has no cells.
QRegion focusFrameRegion(const BoardGeometry& g, int index);

// The part of the board view of `size` that the painter's clip leaves:
// the white ground, the grid with its frame, the focus frame on
// `focusCell` (none for -1), then the marks, stroked at the device's pixel
// ratio; only those that reach `area`, unless it is null. A series paints
// it once a frame, so nothing is kept between paints.
void paintBoard(QPainter& painter, QSize size, const Board& board, int focusCell = -1,
                const QRect& area = {});
// What a mark on cell `index` can cover, pen included.
QRect markBounds(QSize size, int index);

// The score view's light grey ground of `size` with its glyphs down the
// left: a cross, an equals sign and a circle, each beside its count.
void paintScore(QPainter& painter, QSize size);

}  // namespace tictac
