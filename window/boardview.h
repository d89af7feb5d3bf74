// SPDX-License-Identifier: GPL-3.0-or-later
// The board view: draws the grid and the marks, turns clicks and keys into
// the cell a player chose, and shows which cell the keyboard is on.
#pragma once

#include <QWidget>

#include "game/board.h"
#include "window/boardgeometry.h"

class QAccessibleInterface;

namespace tictac {

class BoardView final : public QWidget {
  Q_OBJECT
 public:
  explicit BoardView(QWidget* parent = nullptr);

  const Board& board() const { return m_board; }
  // Shows `board`, repainting the cells whose marks changed; `tellCells`
  // tells assistive technology of each changed cell.
  void setBoard(const Board& board, bool tellCells = true);
  // Tells assistive technology that any cell may have changed, in one
  // event: a series changes most cells between two of its notices.
  void tellBoardChanged();
  BoardGeometry gridGeometry() const { return computeGeometry(width(), height()); }

  // The cell index the keyboard is on; it has the focus while the view has.
  int focusCell() const { return m_focusCell; }
  // Plays cell `index` as a click on it does.
  void pressCell(int index);

 signals:
  // A cell was clicked, or pressed by key or by assistive technology.
  void cellChosen(int index);
  // The view got the focus, and its keyboard cell has been told of.
  void focusEntered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Arrows move the keyboard's cell, Space and the digits play. False for a
  // key the board leaves to the window.
  bool playKey(const QKeyEvent& event);
  // Moves the keyboard's cell; `tell` says whether assistive technology
  // hears of it as a focus change.
  void moveFocusCell(int index, bool tell = true);
  // Asks for a repaint of the focus frame where it stands.
  void updateFocusFrame();
  void notifyCellFocused();

  Board m_board = kEmptyBoard;
  int m_focusCell = 0;
};

// The board as a screen reader reads it (boardaccessible.cpp): a table of
// three rows and three columns whose cells are named for their number and
// mark, placed by row and column, and pressable like a click; the
// keyboard's cell is the focus.
QAccessibleInterface* newBoardAccessible(BoardView* view);

}  // namespace tictac
