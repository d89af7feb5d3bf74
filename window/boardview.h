// SPDX-License-Identifier: GPL-3.0-or-later
// The board view: draws the grid and the marks, turns clicks and keys into
// the cell a player chose, and shows which cell the keyboard is on.
#pragma once

#include <QWidget>

#include "game/board.h"
#include "window/boardgeometry.h"
#include "window/painting.h"

namespace tictac {

class BoardView final : public QWidget {
  Q_OBJECT
 public:
  // Shows `board`, read at every paint; it must outlive the view.
  explicit BoardView(const Board& board, QWidget* parent = nullptr);

  const Board& board() const { return board_; }
  BoardGeometry Geometry() const { return ComputeGeometry(width(), height()); }

  // Asks for a repaint of every cell whose mark differs from what the
  // screen shows.
  void ShowBoard();

  // The cell the keyboard is on, 1..9; it has the focus while the view has.
  int FocusCell() const { return focusCell_; }
  // Plays cell n (1..9) as a click on it does.
  void PressCell(int n);
  // Tells assistive technology that cell n (1..9) has changed.
  void NotifyCellChanged(int n);

 signals:
  // A cell was clicked, or pressed by key or by assistive technology: its
  // zero-based index (column * 3 + row), or kNoCell for a click beside the
  // grid, which the game still answers with a repaint.
  void CellChosen(int index);
  // The view got the focus, and its keyboard cell has been told of.
  void FocusEntered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Arrows move the keyboard's cell, Space and the digits play. False for a
  // key the board leaves to the window.
  bool PlayKey(const QKeyEvent& event);
  // Moves the keyboard's cell; `tell` says whether assistive technology
  // hears of it as a focus change.
  void MoveFocusCell(int n, bool tell = true);
  // Asks for a repaint of the focus frame where it stands.
  void UpdateFocusFrame();
  void NotifyCellFocused();

  const Board& board_;
  BoardRenderer renderer_;
  // What the view shows, cell by cell, as its paints left it; a cell
  // painted in part, or not yet, is unknown.
  static constexpr char kUnknownCell = '?';
  Board screenBoard_ = Board(9, kUnknownCell);
  QSize screenSize_;
  int focusCell_ = 1;
};

}  // namespace tictac
