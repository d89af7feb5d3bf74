// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>
#include <array>

namespace tictac {

namespace {

constexpr const char* kCellsProperty = "tictacBoardCells";
// Which of the kinds below a widget is read as.
constexpr const char* kKindProperty = "tictacAccessibleKind";
enum class Kind { kNone, kWindow, kPanel, kTextView, kAnnouncer };

BoardCells* CellsOf(QObject* object) {
  return static_cast<BoardCells*>(object->property(kCellsProperty).value<void*>());
}

Kind KindOf(QObject* object) {
  return static_cast<Kind>(object->property(kKindProperty).toInt());
}

void SetKind(QWidget* widget, Kind kind) {
  widget->setProperty(kKindProperty, static_cast<int>(kind));
}

// Column and row of cell n, counted from the left and from the top: the
// cells run down the columns.
int ColumnOf(int n) { return (n - 1) / 3; }
int RowOf(int n) { return (n - 1) % 3; }

QString RowName(int row) {
  static const char* const kNames[] = {"obere Zeile", "mittlere Zeile", "untere Zeile"};
  return row >= 0 && row < 3 ? QString::fromUtf8(kNames[row]) : QString();
}
QString ColumnName(int column) {
  static const char* const kNames[] = {"linke Spalte", "mittlere Spalte", "rechte Spalte"};
  return column >= 0 && column < 3 ? QString::fromUtf8(kNames[column]) : QString();
}

class CellAccessible;

// The board view: a table of three rows and three columns.
class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  BoardAccessible(QWidget* view, BoardCells* cells)
      : QAccessibleWidget(view, QAccessible::Table, QStringLiteral("Spielfeld")),
        cells_(cells) {}
  ~BoardAccessible() override;

  int childCount() const override { return 9; }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override {
    return view()->hasFocus() ? child(cells_->FocusCell() - 1) : nullptr;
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
  QString columnDescription(int column) const override { return ColumnName(column); }
  QString rowDescription(int row) const override { return RowName(row); }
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

  BoardCells* Cells() const { return cells_; }
  QWidget* view() const { return static_cast<QWidget*>(object()); }

 private:
  BoardCells* cells_;
  mutable std::array<QAccessible::Id, 9> ids_{};
};

// One cell: named for its number and its mark, placed by row and column,
// pressable like a click.
class CellAccessible final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTableCellInterface {
 public:
  CellAccessible(const BoardAccessible* board, int n) : board_(board), n_(n) {}

  bool isValid() const override { return board_->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_->window(); }
  QAccessibleInterface* parent() const override {
    return const_cast<BoardAccessible*>(board_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return CellAccessibleName(board_->Cells()->CellsBoard(), n_);
    if (t == QAccessible::Description) return CellPlace(n_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect r = board_->Cells()->CellRect(n_);
    return QRect(board_->view()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const QAccessible::State board = board_->state();
    s.invisible = board.invisible;
    s.focusable = board.focusable;
    s.focused = board_->view()->hasFocus() && board_->Cells()->FocusCell() == n_;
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
    if (name == pressAction()) board_->Cells()->PressCell(n_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return ColumnOf(n_); }
  int rowIndex() const override { return RowOf(n_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  const BoardAccessible* board_;
  int n_;
};

BoardAccessible::~BoardAccessible() {
  for (const QAccessible::Id id : ids_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0 || index >= 9) return nullptr;
  if (ids_[index] == 0)
    ids_[index] = QAccessible::registerAccessibleInterface(new CellAccessible(this, index + 1));
  return QAccessible::accessibleInterface(ids_[index]);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < 9; ++i)
    if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child) return i;
  return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  for (int i = 0; i < 9; ++i) {
    QAccessibleInterface* cell = child(i);
    if (cell->rect().contains(x, y)) return cell;
  }
  return nullptr;
}

// A panel listing only the children it shows: a hidden control, which no
// one sees or reaches by keyboard, has no place in a screen reader's tree.
class PanelAccessible final : public QAccessibleWidget {
 public:
  explicit PanelAccessible(QWidget* panel) : QAccessibleWidget(panel) {}

  int childCount() const override { return static_cast<int>(Shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object()) return -1;
    return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Shown() const {
    QList<QWidget*> shown;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow() && !w->isHidden()) shown.append(w);
    }
    return shown;
  }
};

// A drawn view read as a label: its text is its description.
class TextViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextViewAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTextInterface: plain text, no caret, no selection.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    return Text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }
  using QAccessibleWidget::text;

 private:
  QString Text() const { return widget()->accessibleDescription(); }
};

// Shows nothing; reads as a notification named for its last announcement.
class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (BoardCells* cells = CellsOf(widget)) return new BoardAccessible(widget, cells);
  switch (KindOf(widget)) {
    case Kind::kWindow: return new QAccessibleWidget(widget, QAccessible::Window);
    case Kind::kPanel: return new PanelAccessible(widget);
    case Kind::kTextView: return new TextViewAccessible(widget);
    case Kind::kAnnouncer: return new AnnouncerAccessible(widget);
    case Kind::kNone: break;
  }
  return nullptr;
}

void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace

QString CellAccessibleName(const Board& board, int n) {
  const char mark = board[n - 1];
  const QString what = mark == kCross    ? QStringLiteral("Kreuz")
                       : mark == kCircle ? QStringLiteral("Kreis")
                                         : QStringLiteral("leer");
  return QStringLiteral("Feld %1: %2").arg(n).arg(what);
}

QString CellPlace(int n) { return RowName(RowOf(n)) + QStringLiteral(", ") + ColumnName(ColumnOf(n)); }

void MakeBoardAccessible(QWidget* view, BoardCells* cells) {
  InstallFactory();
  view->setProperty(kCellsProperty, QVariant::fromValue(static_cast<void*>(cells)));
}

void NotifyCellChanged(QWidget* view, int n) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(view, QAccessible::NameChanged);
  event.setChild(n - 1);
  QAccessible::updateAccessibility(&event);
}

void NotifyCellFocused(QWidget* view, int n) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(view, QAccessible::Focus);
  event.setChild(n - 1);
  QAccessible::updateAccessibility(&event);
}

void MakeWindowAccessible(QWidget* window) {
  InstallFactory();
  SetKind(window, Kind::kWindow);
}

void MakePanelAccessible(QWidget* panel) {
  InstallFactory();
  SetKind(panel, Kind::kPanel);
}

void MakeTextViewAccessible(QWidget* view) {
  InstallFactory();
  SetKind(view, Kind::kTextView);
}

void SetTextViewText(QWidget* view, const QString& text) {
  const QString old = view->accessibleDescription();
  if (old == text) return;
  // Sends the description's change notice itself.
  view->setAccessibleDescription(text);
  if (!QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent event(view, 0, old, text);
  QAccessible::updateAccessibility(&event);
}

void MakeAnnouncer(QWidget* announcer) {
  InstallFactory();
  SetKind(announcer, Kind::kAnnouncer);
}

void Announce(QWidget* announcer, const QString& text) {
  // The new name first, so a reader that hears of the showing reads it.
  announcer->setAccessibleName(text);
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(announcer, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
