// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleWidget>
#include <array>

#include "window/announcer.h"
#include "window/boardview.h"

namespace tictac {

namespace {

// "obere Zeile" for row 0, "linke Spalte" for column 0.
QString rowName(int row) {
  static const char* const kNames[] = {"obere Zeile", "mittlere Zeile", "untere Zeile"};
  return row >= 0 && row < 3 ? QString::fromUtf8(kNames[row]) : QString();
}

QString columnName(int column) {
  static const char* const kNames[] = {"linke Spalte", "mittlere Spalte", "rechte Spalte"};
  return column >= 0 && column < 3 ? QString::fromUtf8(kNames[column]) : QString();
}

// "Feld 5, Kreuz" for cell index 4 holding a cross.
QString cellAccessibleName(const Board& board, int index) {
  return QStringLiteral("Feld %1, %2").arg(index + 1).arg(markName(board[index]));
}

// Where the cell lies on screen, "obere Zeile, linke Spalte" for index 0.
QString cellPlace(int index) {
  return rowName(cellRow(index)) + QStringLiteral(", ") + columnName(cellColumn(index));
}

class CellAccessible;

// The board view: a table of three rows and three columns.
class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit BoardAccessible(BoardView* view)
      : QAccessibleWidget(view, QAccessible::Table, QStringLiteral("Spielfeld")) {}
  ~BoardAccessible() override;

  int childCount() const override { return 9; }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override {
    return view()->hasFocus() ? child(view()->focusCell()) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row > 2 || column < 0 || column > 2) return nullptr;
    return child(column * 3 + row);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override { return columnName(column); }
  QString rowDescription(int row) const override { return rowName(row); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return 3; }
  int rowCount() const override { return 3; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  BoardView* view() const { return static_cast<BoardView*>(object()); }

 private:
  mutable std::array<QAccessible::Id, 9> m_ids{};
};

// One cell: named for its number and its mark, placed by row and column,
// pressable like a click.
class CellAccessible final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTableCellInterface {
 public:
  CellAccessible(const BoardAccessible* board, int index) : m_board(board), m_index(index) {}

  bool isValid() const override { return m_board->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_board->window(); }
  QAccessibleInterface* parent() const override { return const_cast<BoardAccessible*>(m_board); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return cellAccessibleName(m_board->view()->board(), m_index);
    if (t == QAccessible::Description) return cellPlace(m_index);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect r = cellRect(m_board->view()->gridGeometry(), m_index);
    return QRect(m_board->view()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const QAccessible::State board = m_board->state();
    s.invisible = board.invisible;
    s.focusable = board.focusable;
    s.focused = m_board->view()->hasFocus() && m_board->view()->focusCell() == m_index;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  // QAccessibleActionInterface
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) m_board->view()->pressCell(m_index);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return cellColumn(m_index); }
  int rowIndex() const override { return cellRow(m_index); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  const BoardAccessible* m_board;
  int m_index;
};

BoardAccessible::~BoardAccessible() {
  for (const QAccessible::Id id : m_ids)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0 || index >= 9) return nullptr;
  if (m_ids[index] == 0)
    m_ids[index] = QAccessible::registerAccessibleInterface(new CellAccessible(this, index));
  return QAccessible::accessibleInterface(m_ids[index]);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < 9; ++i)
    if (m_ids[i] != 0 && QAccessible::accessibleInterface(m_ids[i]) == child) return i;
  return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  for (int i = 0; i < 9; ++i) {
    QAccessibleInterface* cell = child(i);
    if (cell->rect().contains(x, y)) return cell;
  }
  return nullptr;
}

}  // namespace

QAccessibleInterface* newBoardAccessible(BoardView* view) { return new BoardAccessible(view); }

}  // namespace tictac
