// What a screen reader learns of the board view: nine cells, each with its
// number and what stands in it, each pressable like a click.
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
};

// "Feld 5: Kreuz"
QString CellAccessibleName(const Board& board, int n);

// Makes the accessibility layer describe `view` by its cells.
void MakeBoardAccessible(QWidget* view, BoardCells* cells);

// Tells assistive technology that cell n has changed.
void NotifyCellChanged(QWidget* view, int n);

}  // namespace tictac
