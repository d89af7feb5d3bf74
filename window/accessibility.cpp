// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "window/announcer.h"
#include "window/boardaccessible.h"
#include "window/boardview.h"
#include "window/clock.h"
#include "window/scoreview.h"

namespace tictac {

namespace {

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
    return viewText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(viewText().size()); }
  // The drawn view has no glyphs for its text: the characters are laid out
  // in a row over the whole view, so that a screen reader's review of the
  // screen finds the text, as one line, where the view is.
  QRect characterRect(int offset) const override {
    const int count = characterCount();
    if (offset < 0 || offset >= count) return {};
    const QRect area = widget()->rect();
    const int left = area.width() * offset / count;
    const int right = area.width() * (offset + 1) / count;
    return QRect(widget()->mapToGlobal(QPoint(left, 0)),
                 QSize(qMax(1, right - left), area.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    const int count = characterCount();
    const QPoint at = widget()->mapFromGlobal(point);
    const QRect area = widget()->rect();
    if (count == 0 || !area.contains(at) || area.width() <= 0) return -1;
    return qMin(count - 1, at.x() * count / area.width());
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }
  using QAccessibleWidget::text;

 private:
  QString viewText() const { return widget()->accessibleDescription(); }
};

// Shows nothing; reads as a notification named for its last announcement.
class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
  if (auto* board = qobject_cast<BoardView*>(object)) return newBoardAccessible(board);
  if (auto* score = qobject_cast<ScoreView*>(object)) return new TextViewAccessible(score);
  if (QAccessibleInterface* clock = clockAccessible(key, object)) return clock;
  if (auto* announcer = qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

void installAccessibleFactory() {
  static const bool kInstalled = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)kInstalled;
}

}  // namespace tictac
