// Where the grid sits in the board view, and which cell a point falls in.
#pragma once

namespace tictac {

// Recomputed from the view's size at every paint and every click.
struct TBoardGeometry {
  int Left = 0;
  int Top = 0;
  int Cell = 0;  // side of one cell; zero or less in a view under ~67 px
};

// A square grid centred in a w x h view, at least 32 px from each edge.
constexpr TBoardGeometry ComputeGeometry(int w, int h) {
  const int side = w - 64 < h - 64 ? w - 64 : h - 64;
  TBoardGeometry g;
  g.Left = (w - side) / 2;
  g.Top = (h - side) / 2;
  g.Cell = (h - 2 * g.Top) / 3;
  return g;
}

// Centre of cell n (1..9) and the size of its mark.
constexpr int CellCentreX(const TBoardGeometry& g, int n) {
  return g.Left + (n - 1) / 3 * g.Cell + g.Cell / 2;
}
constexpr int CellCentreY(const TBoardGeometry& g, int n) {
  return g.Top + (n - 1) % 3 * g.Cell + g.Cell / 2;
}
constexpr int MarkSize(const TBoardGeometry& g) { return g.Cell / 3; }

inline constexpr int kNoCell = -1;

// The zero-based cell index (column * 3 + row) under the point, or kNoCell.
// The division truncates toward zero, so a point in the margin less than a
// cell away from the grid still counts for the first column or row; a point
// on an inner grid line belongs to the column right of it or the row below.
// Points further out, which would alias to some other cell, hit nothing.
constexpr int CellAt(const TBoardGeometry& g, int x, int y) {
  if (g.Cell <= 0) return kNoCell;
  const int column = (x - g.Left) / g.Cell;
  const int row = (y - g.Top) / g.Cell;
  if (column < 0 || column > 2 || row < 0 || row > 2) return kNoCell;
  return column * 3 + row;
}

}  // namespace tictac
