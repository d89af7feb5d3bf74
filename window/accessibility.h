// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a frame; the board as a three
// by three table of cells, each with its number and what stands in it,
// each pressable like a click, the keyboard's cell being the focus; the
// tally as text; and spoken notices of what the computer did.
#pragma once

#include <QRect>
#include <QString>

#include "game/board.h"

class QWidget;

namespace tictac {

// The board view's owner answers for its cells.
class BoardCells {
 public:
  virtual ~BoardCells() = default;
  virtual const Board& CellsBoard() const = 0;
  // Cell n (1..9) in the view's coordinates.
  virtual QRect CellRect(int n) const = 0;
  // Plays cell n as a click on it would.
  virtual void PressCell(int n) = 0;
  // The cell the keyboard is on (1..9); it has the focus while the view has.
  virtual int FocusCell() const = 0;
};

// "Feld 5: Kreuz"
QString CellAccessibleName(const Board& board, int n);
// Where cell n lies on screen, "obere Zeile, linke Spalte" for cell 1.
QString CellPlace(int n);

// Makes the accessibility layer describe `view` by its cells.
void MakeBoardAccessible(QWidget* view, BoardCells* cells);
// Tells assistive technology that cell n has changed.
void NotifyCellChanged(QWidget* view, int n);
// Tells assistive technology that the keyboard is on cell n now.
void NotifyCellFocused(QWidget* view, int n);

// The program's top-level window, read as a frame rather than a filler.
void MakeWindowAccessible(QWidget* window);
// A panel whose hidden children stay out of the tree.
void MakePanelAccessible(QWidget* panel);
// A drawn view that reads as a label with its accessible description as
// its text.
void MakeTextViewAccessible(QWidget* view);
// Sets the text of such a view and tells assistive technology.
void SetTextViewText(QWidget* view, const QString& text);

// A widget that shows nothing and reads as a notification: whatever it
// announces, a screen reader speaks when it appears.
void MakeAnnouncer(QWidget* announcer);
void Announce(QWidget* announcer, const QString& text);

}  // namespace tictac
