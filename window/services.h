// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's services as the window supplies them to the game.
#pragma once

#include <QListWidget>
#include <QLocale>
#include <string>
#include <vector>

#include "computer/book.h"
#include "game/platform.h"

namespace tictac {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the
// system's tick counter.
class SystemTicks final : public TickCounter {
 public:
  std::uint32_t Now() override;
};

// The game clock in the user's locale: its long time format without the
// zone, or where that has a day period, hours, minutes and seconds on a
// 24-hour clock. Made once, and again after Forget().
class LocaleTimeFormat final : public TimeFormat {
 public:
  std::string TimeOfDay(int msOfDay) override;
  int MsUntilChange(int msOfDay) override;
  // The system locale has changed.
  void Forget() {
    made_ = false;
    texts_.clear();
  }

 private:
  void Make();

  bool made_ = false;
  QLocale locale_;
  QString format_;
  int unitMs_ = 1000;  // the smallest field the format shows
  // The texts of the units from firstUnit_ on, formatted together.
  std::vector<std::string> texts_;
  int firstUnit_ = 0;
};

// The long time format of `locale` with any zone field removed.
QString TimeFormatWithoutZone(const QLocale& locale);
// The format of the game clock in `locale`: an elapsed time has no time
// zone, and no "AM" or "PM" either. A 12-hour format gives way to two-digit
// hours, minutes and seconds with the locale's own separator.
QString ClockFormat(const QLocale& locale);
// How long the text of `format` stays the same: a millisecond, a second, a
// minute or an hour, by the smallest field it shows.
int FormatUnitMs(const QString& format);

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
