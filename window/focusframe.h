// SPDX-License-Identifier: GPL-3.0-or-later
// The frame that shows which cell the keyboard is on while the board has
// the keyboard focus.
#pragma once

#include <QColor>
#include <QRect>
#include <QRegion>

#include "window/boardgeometry.h"

class QPainter;

namespace tictac {

// A blue of its own, apart from the black grid, the navy cross, the red
// circle and the white ground, and dark enough to stand out on white.
inline const QColor kFocusBlue{0, 120, 215};

// The frame's outer edge: the cell's inside, clear of the grid lines.
QRect focusFrameRect(const BoardGeometry& g, int index);
// How wide the frame is drawn, growing with the cell.
int focusFrameWidth(const BoardGeometry& g);
// Every pixel drawing the frame on cell `index` can touch, with a pixel to
// spare on each side for the rounding at fractional scales; the part of the
// view to repaint when the frame comes, goes or moves. Empty where the grid
// has no cells.
QRegion focusFrameRegion(const BoardGeometry& g, int index);
// Draws the frame on cell `index`, before the marks are drawn over it.
void drawFocusFrame(QPainter& painter, const BoardGeometry& g, int index);

}  // namespace tictac
