// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a frame; the board as a table
// of cells (see boardaccessible.h); the clock as a time; and the
// announcer's notices on a status line.
#pragma once

class QWidget;

namespace tictac {

// Makes the accessibility layer describe the program's own views by what
// they show. Before the first query for a view's interface, which Qt makes
// once and keeps: the window does it first thing.
void installAccessibleFactory();

// The program's top-level window, read as a frame rather than a filler.
void makeWindowAccessible(QWidget* window);
// A status line: notices inside it are read without their role's name
// (Orca says "Benachrichtigung" before every other notification, which
// doubles the time a short reply takes to hear).
void makeStatusLineAccessible(QWidget* line);

}  // namespace tictac
