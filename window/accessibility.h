// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a frame; the side panel
// without its hidden controls; the board as a table of cells (see
// boardaccessible.h); the tally as text; and the announcer's notices on a status line.
#pragma once

class QWidget;

namespace tictac {

// Makes the accessibility layer describe the program's own views by what
// they show. Before the first query for a view's interface, which Qt makes
// once and keeps: the window does it first thing.
void InstallAccessibleFactory();

// The program's top-level window, read as a frame rather than a filler.
void MakeWindowAccessible(QWidget* window);
// A panel whose hidden children stay out of the tree.
void MakePanelAccessible(QWidget* panel);
// A status line: notices inside it are read without their role's name
// (Orca says "Benachrichtigung" before every other notification, which
// doubles the time a short reply takes to hear).
void MakeStatusLineAccessible(QWidget* line);

}  // namespace tictac
