// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's services as the window supplies them to the game.
#pragma once

#include <QListWidget>
#include <string>

#include "computer/book.h"
#include "game/platform.h"

namespace tictac {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the
// system's tick counter.
class SystemTicks final : public TickCounter {
 public:
  std::uint32_t Now() override;
};

// The user's long time format, without its time zone: a clock of elapsed
// time has none.
class LocaleTimeFormat final : public TimeFormat {
 public:
  std::string TimeOfDay(int msOfDay) override;
};

// The long time format of the system locale with any zone field removed.
QString TimeFormatWithoutZone(const QLocale& locale);

// The opening book, read from the hidden list's items at every lookup.
class ListWidgetBook final : public BookItems {
 public:
  explicit ListWidgetBook(const QListWidget& list) : list_(list) {}
  int Count() const override { return list_.count(); }
  std::string_view Item(int index) const override;

 private:
  const QListWidget& list_;
  mutable std::string item_;  // the text handed out last
};

}  // namespace tictac
