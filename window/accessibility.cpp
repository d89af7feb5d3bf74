#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>
#include <array>

namespace tictac {

namespace {

constexpr const char* kCellsProperty = "tictacBoardCells";

BoardCells* CellsOf(QObject* object) {
  return static_cast<BoardCells*>(object->property(kCellsProperty).value<void*>());
}

class CellAccessible;

// The board view: a table of nine cells.
class BoardAccessible final : public QAccessibleWidget {
 public:
  BoardAccessible(QWidget* view, BoardCells* cells)
      : QAccessibleWidget(view, QAccessible::Table, QStringLiteral("Spielfeld")),
        cells_(cells) {}
  ~BoardAccessible() override;

  int childCount() const override { return 9; }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  BoardCells* Cells() const { return cells_; }

 private:
  BoardCells* cells_;
  mutable std::array<QAccessible::Id, 9> ids_{};
};

// One cell: a button named for its number and its mark.
class CellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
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
    if (t != QAccessible::Name) return {};
    return CellAccessibleName(board_->Cells()->CellsBoard(), n_);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto* view = static_cast<QWidget*>(board_->object());
    const QRect r = board_->Cells()->CellRect(n_);
    return QRect(view->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = board_->state().invisible;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) board_->Cells()->PressCell(n_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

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

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
  if (auto* widget = qobject_cast<QWidget*>(object))
    if (BoardCells* cells = CellsOf(widget)) return new BoardAccessible(widget, cells);
  return nullptr;
}

}  // namespace

QString CellAccessibleName(const Board& board, int n) {
  const char mark = board[n - 1];
  const QString what = mark == kCross    ? QStringLiteral("Kreuz")
                       : mark == kCircle ? QStringLiteral("Kreis")
                                         : QStringLiteral("leer");
  return QStringLiteral("Feld %1: %2").arg(n).arg(what);
}

void MakeBoardAccessible(QWidget* view, BoardCells* cells) {
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    return true;
  }();
  (void)installed;
  view->setProperty(kCellsProperty, QVariant::fromValue(static_cast<void*>(cells)));
}

void NotifyCellChanged(QWidget* view, int n) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(view, QAccessible::NameChanged);
  event.setChild(n - 1);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
