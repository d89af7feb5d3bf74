// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader reads it: a table of three rows and three
// columns whose cells are named for their number and mark, placed by row and
// column, and pressable like a click; the keyboard's cell is the focus.
#pragma once

class QAccessibleInterface;

namespace tictac {

class BoardView;

QAccessibleInterface* newBoardAccessible(BoardView* view);

}  // namespace tictac
