// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boardview.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "window/painting.h"

namespace tictac {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  // Every paint covers what it was asked to.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Reached by Tab, last in the chain; a mouse click leaves the focus where
  // it is, so nothing changes for mouse players.
  setFocusPolicy(Qt::TabFocus);
}

void BoardView::setBoard(const Board& board, bool tellCells) {
  for (int i = 0; i < kCellCount; ++i) {
    if (board[i] == m_board[i]) continue;
    update(markBounds(size(), i));
    if (tellCells && QAccessible::isActive()) {
      QAccessibleEvent event(this, QAccessible::NameChanged);
      event.setChild(i);
      QAccessible::updateAccessibility(&event);
    }
  }
  m_board = board;
}

void BoardView::tellBoardChanged() {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
  event.setFirstRow(0);
  event.setLastRow(2);
  event.setFirstColumn(0);
  event.setLastColumn(2);
  QAccessible::updateAccessibility(&event);
}

void BoardView::paintEvent(QPaintEvent* event) {
  // Qt clips the painter to what needs painting: a move's cells, or the
  // frame that moved.
  QPainter painter(this);
  paintBoard(painter, size(), m_board, hasFocus() ? m_focusCell : -1, event->rect());
}

void BoardView::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const int index = cellAt(gridGeometry(), static_cast<int>(std::floor(at.x())),
                           static_cast<int>(std::floor(at.y())));
  if (index >= 0) emit cellChosen(index);
}

void BoardView::pressCell(int index) {
  if (index >= 0 && index < kCellCount) emit cellChosen(index);
}

void BoardView::keyPressEvent(QKeyEvent* event) {
  if (!playKey(*event)) QWidget::keyPressEvent(event);
}

bool BoardView::playKey(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int key = event.key();
  if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    // The game's own numbers: down the columns, 1 2 3 on the left.
    // Only the frame moves: a focus change would have a screen reader read
    // the cell, its row and its place before the move's notice, and a
    // player typing ahead would hear little else.
    moveFocusCell(key - Qt::Key_1, false);
    pressCell(m_focusCell);
    return true;
  }
  // Arrows go by what the player sees: a column is three numbers wide.
  const int column = cellColumn(m_focusCell);
  const int row = cellRow(m_focusCell);
  switch (key) {
    case Qt::Key_Left:
      if (column > 0) moveFocusCell(m_focusCell - 3);
      return true;
    case Qt::Key_Right:
      if (column < 2) moveFocusCell(m_focusCell + 3);
      return true;
    case Qt::Key_Up:
      if (row > 0) moveFocusCell(m_focusCell - 1);
      return true;
    case Qt::Key_Down:
      if (row < 2) moveFocusCell(m_focusCell + 1);
      return true;
    case Qt::Key_Space: pressCell(m_focusCell); return true;
    default: return false;
  }
}

void BoardView::focusInEvent(QFocusEvent* event) {
  updateFocusFrame();
  QWidget::focusInEvent(event);
  // Qt names the view itself as the focus once its focus-in is handled;
  // the keyboard's cell takes the focus over after that.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!hasFocus()) return;
        notifyCellFocused();
        emit focusEntered();
      },
      Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
  updateFocusFrame();
  QWidget::focusOutEvent(event);
}

void BoardView::moveFocusCell(int index, bool tell) {
  if (index == m_focusCell) return;
  updateFocusFrame();
  m_focusCell = index;
  updateFocusFrame();
  if (tell && hasFocus()) notifyCellFocused();
}

void BoardView::updateFocusFrame() { update(focusFrameRegion(gridGeometry(), m_focusCell)); }

void BoardView::notifyCellFocused() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(m_focusCell);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
