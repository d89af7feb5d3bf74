// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/boardview.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "window/focusframe.h"

namespace tictac {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  // Every paint covers what it was asked to.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Reached by Tab, last in the chain; a mouse click leaves the focus where
  // it is, so nothing changes for mouse players.
  setFocusPolicy(Qt::TabFocus);
}

void BoardView::setBoard(const Board& board, bool repaint) {
  if (repaint) {
    // A cell changed quietly may already show its new mark (a paint came
    // in between) or not yet: it is repainted whenever it differs from
    // either.
    for (int i = 0; i < kCellCount; ++i) {
      if (board[i] != m_board[i] || board[i] != m_requested[i]) update(markBounds(size(), i));
    }
    m_requested = board;
  }
  m_board = board;
}

void BoardView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // A move dirties a cell or two; the cells between them stay as they are.
  // Clipping to one rectangle at a time keeps each fill a plain one, which
  // a clip of several rectangles would turn into spans.
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    m_renderer.paint(painter, size(), area, m_board);
  }
  painter.setClipping(false);
  if (hasFocus()) drawFocusFrame(painter, gridGeometry(), m_focusCell, m_board[m_focusCell]);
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
