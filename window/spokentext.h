// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told, in words they read as they stand: no
// colons or brackets, which a screen reader at its default punctuation
// level would name aloud.
#pragma once

#include <QString>

#include "game/board.h"
#include "game/game.h"

class QWidget;

namespace tictac {

// "Kreuz", "Kreis" or "leer" for what a cell holds.
QString markName(Mark mark);
// "Feld 5, Kreuz" for cell index 4 holding a cross.
QString cellAccessibleName(const Board& board, int index);
// Where the cell lies on screen, "obere Zeile, linke Spalte" for index 0.
QString cellPlace(int index);
// "obere Zeile" for row 0, "linke Spalte" for column 0.
QString rowName(int row);
QString columnName(int column);
// The result label's text: "Gratulation!", "Schade!", "Unentschieden", or
// nothing while no result is shown.
QString resultText(Result result);
// "Kreuz 1, unentschieden 0, Kreis 2"
QString tallyText(const Score& score);
// A text without its brackets.
QString spokenText(const QString& text);

}  // namespace tictac
