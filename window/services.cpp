// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/services.h"

#include <QLocale>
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
  // The same fields on a 24-hour clock, two digits each, between the
  // locale's own separators: the day period goes, with the spaces that
  // set it apart.
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || c == u'\'') {
      out += c;
      continue;
    }
    const auto runOf = [&](auto belongs) {
      while (i + 1 < format.size() && belongs(format[i + 1])) ++i;
    };
    if (c == u'a' || c == u'A') {
      runOf([](QChar next) { return next == u'p' || next == u'P'; });
      while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
      while (i + 1 < format.size() && format[i + 1].isSpace()) ++i;
      if (!out.isEmpty() && i + 1 < format.size()) out += u' ';
      continue;
    }
    if (c == u'h' || c == u'H' || c == u'm' || c == u's') {
      runOf([c](QChar next) { return next == c; });
      const QChar field = c == u'h' ? u'H' : c;
      out += field;
      out += field;
      continue;
    }
    out += c;
  }
  return out.trimmed();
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
  const int unit = msOfDay / unitMs_;
  const auto cached = static_cast<std::size_t>(unit - firstUnit_);
  if (unit >= firstUnit_ && cached < texts_.size()) return texts_[cached];
  // The clock asks for one text a second, each time after a second's sleep
  // in which the formatting code has gone cold again: the next minute's
  // texts, formatted while it is warm, cost hardly more than one.
  constexpr int kMsPerDay = 24 * 3600000;
  const int batch = unitMs_ >= 1000 ? 60 : 1;
  texts_.clear();
  firstUnit_ = unit;
  // A unit's text is that of its start: the format shows nothing finer.
  // The text asked for is always made, the following ones up to midnight.
  for (int i = 0; i < batch && (i == 0 || qint64{unit + i} * unitMs_ < kMsPerDay); ++i) {
    const QTime start = QTime::fromMSecsSinceStartOfDay((unit + i) * unitMs_);
    texts_.push_back(locale_.toString(start, format_).toStdString());
  }
  return texts_.front();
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
