// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/services.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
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

namespace {

// Calls `each` with every character of `format` outside quoted literals.
template <class Each>
void ForFields(const QString& format, Each each) {
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'')
      quoted = !quoted;
    else if (!quoted)
      each(c);
  }
}

}  // namespace

QString ClockFormat(const QLocale& locale) {
  const QString format = TimeFormatWithoutZone(locale);
  bool dayPeriod = false;
  ForFields(format, [&](QChar c) { dayPeriod = dayPeriod || c == u'a' || c == u'A'; });
  if (!dayPeriod) return format;
  // The separator the locale writes between hours and minutes.
  QString separator = QStringLiteral(":");
  const qsizetype hours = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
  const qsizetype minutes = format.indexOf(u'm', hours + 1);
  if (hours >= 0 && minutes > hours) {
    qsizetype from = hours;
    while (from < minutes && (format[from] == u'h' || format[from] == u'H')) ++from;
    if (from < minutes) separator = format.mid(from, minutes - from);
  }
  if (separator.contains(u'\'')) separator = QStringLiteral(":");
  return QStringLiteral("HH%1mm%1ss").arg(separator);
}

int FormatUnitMs(const QString& format) {
  int unit = 24 * 3600000;
  ForFields(format, [&](QChar c) {
    if (c == u'z') unit = std::min(unit, 1);
    if (c == u's') unit = std::min(unit, 1000);
    if (c == u'm') unit = std::min(unit, 60000);
    if (c == u'h' || c == u'H') unit = std::min(unit, 3600000);
  });
  return unit;
}

void LocaleTimeFormat::Make() {
  locale_ = QLocale::system();
  format_ = ClockFormat(locale_);
  unitMs_ = FormatUnitMs(format_);
  made_ = true;
}

std::string LocaleTimeFormat::TimeOfDay(int msOfDay) {
  if (!made_) Make();
  return locale_.toString(QTime::fromMSecsSinceStartOfDay(msOfDay), format_).toStdString();
}

int LocaleTimeFormat::MsUntilChange(int msOfDay) {
  if (!made_) Make();
  return unitMs_ - msOfDay % unitMs_;
}

std::string_view ListWidgetBook::Item(int index) const {
  item_ = list_.item(index)->text().toStdString();
  return item_;
}

}  // namespace tictac
