#include "window/focusframe.h"

#include <QPainter>
#include <algorithm>

namespace tictac {

namespace {

// The grid's 8 px pen reaches 4 px into a cell, its antialiasing one more.
constexpr int kGridReach = 6;

// The square a mark on cell n may cover, its 20 px pen and antialiasing
// included (as the board's painting reckons it).
QRect MarkSquare(const BoardGeometry& g, int n) {
  const int reach = std::abs(MarkSize(g)) + 10 + 2;
  const QPoint centre(CellCentreX(g, n), CellCentreY(g, n));
  return QRect(centre - QPoint(reach, reach), centre + QPoint(reach, reach));
}

// The ring between the frame's outer rectangle and its inner one.
QRegion Ring(const QRect& outer, int width) {
  const QRect inner = outer.adjusted(width, width, -width, -width);
  return inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer);
}

}  // namespace

QRect FocusFrameRect(const BoardGeometry& g, int n) {
  if (g.cell <= 0 || n < 1 || n > 9) return {};
  const QRect cell(g.left + (n - 1) / 3 * g.cell, g.top + (n - 1) % 3 * g.cell, g.cell, g.cell);
  return cell.adjusted(kGridReach, kGridReach, -kGridReach, -kGridReach);
}

int FocusFrameWidth(const BoardGeometry& g) { return std::max(3, g.cell / 40); }

QRegion FocusFrameRegion(const BoardGeometry& g, int n) {
  const QRect outer = FocusFrameRect(g, n);
  if (!outer.isValid()) return {};
  const int width = FocusFrameWidth(g);
  return Ring(outer.adjusted(-1, -1, 1, 1), width + 2).subtracted(QRegion(MarkSquare(g, n)));
}

void DrawFocusFrame(QPainter& painter, const BoardGeometry& g, int n) {
  const QRect outer = FocusFrameRect(g, n);
  if (!outer.isValid()) return;
  painter.save();
  // Plain fills with no antialiasing: the frame's edges fall on whole
  // device pixels at any scale, and nothing bleeds past its region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRegion(Ring(outer, FocusFrameWidth(g)).subtracted(QRegion(MarkSquare(g, n))),
                        Qt::IntersectClip);
  painter.fillRect(outer, kFocusBlue);
  painter.restore();
}

}  // namespace tictac
