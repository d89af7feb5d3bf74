// SPDX-License-Identifier: GPL-3.0-or-later
// What a view's paints have left on screen, so repaint requests can ask for
// exactly the parts that differ from what the view should show.
#pragma once

#include <QRect>
#include <QRegion>

namespace tictac {

// What a paint of `dirty` left on screen where `area` lies: the value now
// once the area was painted whole; a mix, so unknown, where it was painted
// in part over something else; and what was there where it was not touched.
template <class Value>
void NoteWhatThePaintLeft(const QRegion& dirty, const QRect& area, Value& shown, Value now,
                          Value unknown) {
  if (!dirty.intersects(area)) return;
  if ((QRegion(area) - dirty).isEmpty())
    shown = now;
  else if (shown != now)
    shown = unknown;
}

}  // namespace tictac
