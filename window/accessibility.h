// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a frame; the side panel
// without its hidden controls; the board as a table of cells (see
// boardaccessible.h); the tally as text; and the announcer's notices.
#pragma once

#include <QString>

#include "game/board.h"

class QWidget;

namespace tictac {

// Makes the accessibility layer describe the program's own views by what
// they show. Call before the first query for a view's interface, which Qt
// makes once and keeps.
void InstallAccessibleFactory();

// "Feld 5: Kreuz"
QString CellAccessibleName(const Board& board, int n);
// Where cell n lies on screen, "obere Zeile, linke Spalte" for cell 1.
QString CellPlace(int n);
// "obere Zeile" for row 0, "linke Spalte" for column 0.
QString RowName(int row);
QString ColumnName(int column);

// The program's top-level window, read as a frame rather than a filler.
void MakeWindowAccessible(QWidget* window);
// A panel whose hidden children stay out of the tree.
void MakePanelAccessible(QWidget* panel);
// Sets the text of a view read as a label, its accessible description,
// and tells assistive technology.
void SetTextViewText(QWidget* view, const QString& text);

}  // namespace tictac
