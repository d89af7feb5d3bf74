// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/clock.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLocale>
#include <QTime>
#include <algorithm>

namespace tictac {

namespace {

constexpr qint64 kMsPerDay = qint64{24} * 3600 * 1000;

QTime timeOfDay(qint64 elapsedMs) {
  return QTime::fromMSecsSinceStartOfDay(
      static_cast<int>(std::max<qint64>(elapsedMs, 0) % kMsPerDay));
}

// How a time format writes the hours, and what it puts between the hours
// and the minutes.
struct HourField {
  QString hour;       // "H", "HH", "h" or "hh"; empty if the format has no hours
  QString separator;  // empty unless the minutes follow the hours directly
};

HourField hourFieldOf(const QString& format) {
  HourField found;
  QString literal;  // the text since the last field, quotes resolved
  const qsizetype size = format.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = format[i];
    if (c == u'\'') {
      // Quoted text, in which (as outside) two quotes stand for one.
      for (++i; i < size; ++i) {
        if (format[i] != u'\'') {
          literal += format[i];
        } else if (i + 1 < size && format[i + 1] == u'\'') {
          literal += u'\'';
          ++i;
        } else {
          break;
        }
      }
      continue;
    }
    if (!QStringView(u"hHmszaApPt").contains(c)) {
      literal += c;
      continue;
    }
    qsizetype end = i + 1;
    while (end < size && format[end] == c) ++end;
    const QString field = format.mid(i, end - i);
    i = end - 1;
    if (found.hour.isEmpty()) {
      if (c == u'h' || c == u'H') found.hour = field;
    } else {
      // Anything but the minutes right after the hours leaves no separator.
      if (c == u'm') found.separator = literal;
      return found;
    }
    literal.clear();
  }
  return found;
}

// Whether `text` parts numbers without words: punctuation and spaces only.
bool isSeparator(const QString& text) {
  return !text.trimmed().isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.isLetterOrNumber() || c.isMark();
  });
}

QString quoted(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// The spoken count of one unit: "1 Minute", "2 Minuten".
QString spokenUnit(int count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// The clock as a screen reader sees it: a static text whose name is the
// time in words.
class ClockAccessible final : public QAccessibleWidget {
 public:
  explicit ClockAccessible(ClockLabel* clock) : QAccessibleWidget(clock, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const auto* clock = static_cast<const ClockLabel*>(widget());
    return clock->text().isEmpty() ? QString() : spokenClock(clock->elapsed());
  }
};

}  // namespace

QString clockFormat(const QLocale& locale) {
  // The long format gives the hours and the separator; where it spells the
  // units out, the short one, which some such locales write with digits
  // and a colon.
  const HourField longFormat = hourFieldOf(locale.timeFormat(QLocale::LongFormat));
  HourField chosen = longFormat;
  if (!isSeparator(chosen.separator)) chosen = hourFieldOf(locale.timeFormat(QLocale::ShortFormat));
  if (!isSeparator(chosen.separator)) chosen = {longFormat.hour, QStringLiteral(":")};
  // A 12-hour clock's hours become two digits of a 24-hour one.
  const QString hours = chosen.hour == u"H" ? QStringLiteral("H") : QStringLiteral("HH");
  const QString separator = quoted(chosen.separator);
  return hours + separator + QStringLiteral("mm") + separator + QStringLiteral("ss");
}

QString clockText(qint64 elapsedMs, const QLocale& locale, const QString& format) {
  return locale.toString(timeOfDay(elapsedMs), format);
}

QString clockText(qint64 elapsedMs, const QLocale& locale) {
  return clockText(elapsedMs, locale, clockFormat(locale));
}

QString spokenClock(qint64 elapsedMs) {
  const int seconds = timeOfDay(elapsedMs).msecsSinceStartOfDay() / 1000;
  return spokenUnit(seconds / 3600, "Stunde", "Stunden") + u' ' +
         spokenUnit(seconds / 60 % 60, "Minute", "Minuten") + u' ' +
         spokenUnit(seconds % 60, "Sekunde", "Sekunden");
}

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent), m_format(clockFormat(locale())) {
  setTextFormat(Qt::PlainText);
  // QLabel tells assistive technology of every new text unless the label
  // has an accessible name of its own; with one, a second's change wakes
  // no screen reader. clockAccessible() names the clock by its time.
  setAccessibleName(QStringLiteral("Spielzeit"));
}

void ClockLabel::setElapsed(qint64 elapsedMs) {
  m_elapsedMs = elapsedMs;
  m_shown = true;
  showElapsed();
}

void ClockLabel::showElapsed() {
  const QString shown = clockText(m_elapsedMs, locale(), m_format);
  if (shown == text()) return;
  setText(shown);
  adjustSize();
}

void ClockLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    m_format = clockFormat(locale());
    if (m_shown) showElapsed();
  } else if (event->type() == QEvent::FontChange) {
    adjustSize();
  }
}

QAccessibleInterface* clockAccessible(const QString&, QObject* object) {
  auto* clock = qobject_cast<ClockLabel*>(object);
  return clock ? new ClockAccessible(clock) : nullptr;
}

}  // namespace tictac
