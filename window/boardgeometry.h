// SPDX-License-Identifier: GPL-3.0-or-later
// Where the grid and its cells sit in the board view, which cell a point
// falls in, and how far the board's strokes reach.
#pragma once

#include <QRect>

#include "game/board.h"

namespace tictac {

// The pens of the board: the grid's lines and the marks' strokes.
inline constexpr int kGridPen = 8;
inline constexpr int kMarkPen = 20;
// How far a stroke reaches past its line: half its pen and a pixel of
// antialiasing; the marks' reach keeps one more pixel to spare.
inline constexpr int kGridPenReach = kGridPen / 2 + 1;
inline constexpr int kMarkPenReach = kMarkPen / 2 + 2;

// Recomputed from the view's size at every paint and every click.
struct BoardGeometry {
  int left = 0;
  int top = 0;
  int cell = 0;  // side of one cell; zero or less in a view under ~67 px
};

// A square grid centred in a w x h view, at least 32 px from each edge.
constexpr BoardGeometry computeGeometry(int w, int h) {
  const int side = w - 64 < h - 64 ? w - 64 : h - 64;
  BoardGeometry g;
  g.left = (w - side) / 2;
  g.top = (h - side) / 2;
  g.cell = (h - 2 * g.top) / 3;
  return g;
}

// Cell `index`, its grid lines included on the top and left.
constexpr QRect cellRect(const BoardGeometry& g, int index) {
  return QRect(g.left + cellColumn(index) * g.cell, g.top + cellRow(index) * g.cell, g.cell,
               g.cell);
}

// Centre of cell `index` and the size of its mark.
constexpr int cellCentreX(const BoardGeometry& g, int index) {
  return g.left + cellColumn(index) * g.cell + g.cell / 2;
}
constexpr int cellCentreY(const BoardGeometry& g, int index) {
  return g.top + cellRow(index) * g.cell + g.cell / 2;
}
constexpr int markSize(const BoardGeometry& g) { return g.cell / 3; }

// The cell index (column * 3 + row) under the point, or -1. The division
// truncates toward zero, so a point in the margin less than a cell away
// from the grid still counts for the first column or row; a point on an
// inner grid line belongs to the column right of it or the row below.
// Points further out, which would alias to some other cell, hit nothing.
constexpr int cellAt(const BoardGeometry& g, int x, int y) {
  if (g.cell <= 0) return -1;
  const int column = (x - g.left) / g.cell;
  const int row = (y - g.top) / g.cell;
  if (column < 0 || column > 2 || row < 0 || row > 2) return -1;
  return cellIndex(column, row);
}

}  // namespace tictac
