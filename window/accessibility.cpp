// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "window/announcer.h"
#include "window/boardaccessible.h"
#include "window/boardview.h"
#include "window/clockview.h"
#include "window/scoreview.h"
#include "window/spokentext.h"

namespace tictac {

namespace {

// Which of the plain widgets below a widget is read as; the program's own
// views are known by their classes.
constexpr const char* kKindProperty = "tictacAccessibleKind";
enum class Kind { kNone, kWindow, kPanel, kStatusLine };

Kind KindOf(QObject* object) { return static_cast<Kind>(object->property(kKindProperty).toInt()); }

void SetKind(QWidget* widget, Kind kind) {
  widget->setProperty(kKindProperty, static_cast<int>(kind));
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
  QString Text() const { return widget()->accessibleDescription(); }
};

// The clock reads as a time, worked out only when a reader asks: the text
// changes every second, mostly with no reader listening.
class ClockAccessible final : public QAccessibleWidget {
 public:
  explicit ClockAccessible(ClockView* clock) : QAccessibleWidget(clock, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return SpokenClock(static_cast<const ClockView*>(widget())->ShownText());
    return QAccessibleWidget::text(t);
  }
};

// Shows nothing; reads as a notification named for its last announcement.
class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* board = qobject_cast<BoardView*>(object)) return NewBoardAccessible(board);
  if (auto* score = qobject_cast<ScoreView*>(object)) return new TextViewAccessible(score);
  if (auto* clock = qobject_cast<ClockView*>(object)) return new ClockAccessible(clock);
  if (auto* announcer = qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  switch (KindOf(widget)) {
    case Kind::kWindow: return new QAccessibleWidget(widget, QAccessible::Window);
    case Kind::kPanel: return new PanelAccessible(widget);
    case Kind::kStatusLine: return new QAccessibleWidget(widget, QAccessible::StatusBar);
    case Kind::kNone: break;
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool kInstalled = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)kInstalled;
}

void MakeWindowAccessible(QWidget* window) {
  InstallAccessibleFactory();
  SetKind(window, Kind::kWindow);
}

void MakePanelAccessible(QWidget* panel) {
  InstallAccessibleFactory();
  SetKind(panel, Kind::kPanel);
}

void MakeStatusLineAccessible(QWidget* line) {
  InstallAccessibleFactory();
  SetKind(line, Kind::kStatusLine);
}

}  // namespace tictac
