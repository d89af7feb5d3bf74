// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens.
#pragma once

#include <QSize>

class QWidget;

namespace tictac {

// Opens `window` at `size`, or as large as fits with its frame on its
// screen's free area, centred there. The frame is the window manager's and
// known only once it has framed the window: then a frame that leaves the
// area is fitted once. A window made while no monitor is active (Qt's
// screen then has no area) opens at `size` and is placed as soon as a
// screen with an area is there. Call before the window is first shown.
void keepOnScreen(QWidget& window, QSize size);

}  // namespace tictac
