// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/services.h"

#include <QLocale>
#include <QTime>
#include <chrono>

namespace tictac {

std::uint32_t SystemTicks::Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

QString TimeFormatWithoutZone(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  // Drop every run of 't' (the zone) outside quoted literals, with the
  // spaces before it; spaces left at the start go with trimmed().
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') {
      while (i + 1 < format.size() && format[i + 1] == u't') ++i;
      while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
      continue;
    }
    out += c;
  }
  return out.trimmed();
}

std::string LocaleTimeFormat::TimeOfDay(int msOfDay) {
  const QLocale locale = QLocale::system();
  return locale
      .toString(QTime::fromMSecsSinceStartOfDay(msOfDay),
                TimeFormatWithoutZone(locale))
      .toStdString();
}

std::string_view ListWidgetBook::Item(int index) const {
  item_ = list_.item(index)->text().toStdString();
  return item_;
}

}  // namespace tictac
