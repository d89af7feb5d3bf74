// SPDX-License-Identifier: GPL-3.0-or-later
// Ending the program when its window closes.
#pragma once

namespace tictac {

// Called once the main window has accepted a close: closes every open popup
// (a context menu among them) and asks the application to quit, which ends
// the main event loop and every nested one above it, a menu's included.
//
// Qt's own quit on the last window's close is not enough. It posts a quit
// event, and an event loop that starts before that event is handled (the
// spin field's context menu, opened by a right-click queued just ahead of
// the close) discards it. The menu then stays on screen with no window
// behind it, and the program runs on after the menu is gone.
//
// Outside QApplication::exec() (tests
// that drive the window from loops of their own) asking to quit does
// nothing.
void quitAfterClose();

}  // namespace tictac
