// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "window/announcer.h"
#include "window/boardaccessible.h"
#include "window/boardview.h"
#include "window/clock.h"

namespace tictac {

namespace {

// Which of the plain widgets below a widget is read as; the program's own
// views are known by their classes.
constexpr const char* kKindProperty = "tictacAccessibleKind";
enum class Kind { None, Window, StatusLine };

Kind kindOf(QObject* object) { return static_cast<Kind>(object->property(kKindProperty).toInt()); }

void setKind(QWidget* widget, Kind kind) {
  widget->setProperty(kKindProperty, static_cast<int>(kind));
}

// Shows nothing; reads as a notification named for its last announcement.
class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
  if (auto* board = qobject_cast<BoardView*>(object)) return newBoardAccessible(board);
  if (QAccessibleInterface* clock = clockAccessible(key, object)) return clock;
  if (auto* announcer = qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  switch (kindOf(widget)) {
    case Kind::Window: return new QAccessibleWidget(widget, QAccessible::Window);
    case Kind::StatusLine: return new QAccessibleWidget(widget, QAccessible::StatusBar);
    case Kind::None: break;
  }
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

void makeWindowAccessible(QWidget* window) {
  installAccessibleFactory();
  setKind(window, Kind::Window);
}

void makeStatusLineAccessible(QWidget* line) {
  installAccessibleFactory();
  setKind(line, Kind::StatusLine);
}

}  // namespace tictac
