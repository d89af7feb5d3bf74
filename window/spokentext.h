// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told, in words they read as they stand: no
// colons or brackets, which a screen reader at its default punctuation
// level would name aloud.
#pragma once

#include <QString>

#include "game/board.h"

class QWidget;

namespace tictac {

// "Kreuz", "Kreis" or "leer" for what a cell holds.
QString MarkName(char mark);
// "Feld 5, Kreuz"
QString CellAccessibleName(const Board& board, int n);
// Where cell n lies on screen, "obere Zeile, linke Spalte" for cell 1.
QString CellPlace(int n);
// "obere Zeile" for row 0, "linke Spalte" for column 0.
QString RowName(int row);
QString ColumnName(int column);
// The clock's text as it is spoken: "0:00:22" reads "0 Stunden 0 Minuten
// 22 Sekunden".
QString SpokenClock(const QString& clock);
// A text without its brackets.
QString SpokenText(const QString& text);

// Sets the text of a view read as a label, its accessible description,
// and tells assistive technology.
void SetTextViewText(QWidget* view, const QString& text);

}  // namespace tictac
