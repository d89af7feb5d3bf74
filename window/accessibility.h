// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a frame; the board as a table
// of cells (see boardaccessible.h); the clock as a time; and the
// announcer's notices.
#pragma once

namespace tictac {

// Makes the accessibility layer describe the program's own views by what
// they show. Before the first query for a view's interface, which Qt makes
// once and keeps: the window does it first thing.
void installAccessibleFactory();

}  // namespace tictac
