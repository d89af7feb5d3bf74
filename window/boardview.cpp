// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boardview.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "window/focusframe.h"
#include "window/screenrecord.h"
#include "window/spokentext.h"

namespace tictac {

BoardView::BoardView(const Board& board, QWidget* parent) : QWidget(parent), board_(board) {
  // Every paint covers what it was asked to.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Reached by Tab, last in the chain; a mouse click leaves the focus where
  // it is, so nothing changes for mouse players.
  setFocusPolicy(Qt::TabFocus);
}

void BoardView::ShowBoard() {
  // Every cell that differs from the screen, not from the last request: a
  // paint the window system asked for may have shown a move nobody asked
  // to draw, and the next game must clear it.
  for (int n = 1; n <= 9; ++n) {
    if (board_[n - 1] != screenBoard_[n - 1]) update(MarkBounds(size(), n));
  }
}

void BoardView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRegion& dirty = event->region();
  // The board as it is, also a move made without a repaint request (the
  // last circle of a series game): the screen shows what the game holds.
  // A move dirties a cell or two; the cells between them stay as they are.
  // Clipping to one rectangle at a time keeps each fill a plain one, which
  // a clip of several rectangles would turn into spans.
  for (const QRect& area : dirty) {
    painter.setClipRect(area);
    renderer_.Paint(painter, size(), area, board_);
  }
  // What each cell now shows: a cell painted whole shows the board's mark;
  // one painted in part shows a mix unless its mark was there already.
  if (size() != screenSize_) {
    screenSize_ = size();
    screenBoard_.assign(9, kUnknownCell);
  }
  for (int n = 1; n <= 9; ++n)
    NoteWhatThePaintLeft(dirty, MarkBounds(size(), n) & rect(), screenBoard_[n - 1], board_[n - 1],
                         kUnknownCell);
  painter.setClipping(false);
  if (hasFocus()) DrawFocusFrame(painter, Geometry(), focusCell_, board_[focusCell_ - 1]);
}

void BoardView::mousePressEvent(QMouseEvent* event) {
  const BoardGeometry g = Geometry();
  if (g.cell <= 0) return;
  const QPointF at = event->position();
  emit CellChosen(
      CellAt(g, static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
}

void BoardView::PressCell(int n) { emit CellChosen(n - 1); }

void BoardView::keyPressEvent(QKeyEvent* event) {
  if (!PlayKey(*event)) QWidget::keyPressEvent(event);
}

bool BoardView::PlayKey(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int key = event.key();
  if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    // The game's own numbers: down the columns, 1 2 3 on the left.
    // Only the frame moves: a focus change would have a screen reader read
    // the cell, its row and its place before the move's notice, and a
    // player typing ahead would hear little else.
    MoveFocusCell(key - Qt::Key_0, false);
    PressCell(focusCell_);
    return true;
  }
  // Arrows go by what the player sees: a column is three numbers wide.
  const int column = CellColumn(focusCell_);
  const int row = CellRow(focusCell_);
  switch (key) {
    case Qt::Key_Left:
      if (column > 0) MoveFocusCell(focusCell_ - 3);
      return true;
    case Qt::Key_Right:
      if (column < 2) MoveFocusCell(focusCell_ + 3);
      return true;
    case Qt::Key_Up:
      if (row > 0) MoveFocusCell(focusCell_ - 1);
      return true;
    case Qt::Key_Down:
      if (row < 2) MoveFocusCell(focusCell_ + 1);
      return true;
    case Qt::Key_Space: PressCell(focusCell_); return true;
    default: return false;
  }
}

void BoardView::focusInEvent(QFocusEvent* event) {
  UpdateFocusFrame();
  QWidget::focusInEvent(event);
  // Qt names the view itself as the focus once its focus-in is handled;
  // the keyboard's cell takes the focus over after that.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!hasFocus()) return;
        NotifyCellFocused();
        emit FocusEntered();
      },
      Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
  UpdateFocusFrame();
  QWidget::focusOutEvent(event);
}

void BoardView::MoveFocusCell(int n, bool tell) {
  if (n == focusCell_) return;
  UpdateFocusFrame();
  focusCell_ = n;
  UpdateFocusFrame();
  if (tell && hasFocus()) NotifyCellFocused();
}

void BoardView::UpdateFocusFrame() { update(FocusFrameRegion(Geometry(), focusCell_)); }

void BoardView::NotifyCellChanged(int n) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::NameChanged);
  event.setChild(n - 1);
  QAccessible::updateAccessibility(&event);
}

void BoardView::NotifyCellFocused() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(focusCell_ - 1);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
