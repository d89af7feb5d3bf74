// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "window/announcer.h"
#include "window/boardaccessible.h"
#include "window/boardview.h"
#include "window/clock.h"

namespace tictac {

namespace {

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
