// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/clock.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace tictac {

namespace {

constexpr qint64 kMsPerDay = qint64{24} * 3600 * 1000;

QTime timeOfDay(qint64 elapsedMs) {
  return QTime::fromMSecsSinceStartOfDay(
      static_cast<int>(std::max<qint64>(elapsedMs, 0) % kMsPerDay));
}

// How a time format writes its first hours ("H", "HH", "h" or "hh"), and
// what it puts between them and the minutes: the text between, quotes
// resolved, or nothing unless the minutes follow the hours directly.
struct HourField {
  QString hour;
  QString separator;
};

HourField hourFieldOf(const QString& format) {
  // Quoted text (in which, as outside, two quotes stand for one) and
  // anything but the hours before them; then quoted text and anything but
  // a field up to the next field.
  static const QRegularExpression kHours(
      QStringLiteral("^(?:'(?:[^']|'')*'|[^hH'])*(H+|h+)((?:'(?:[^']|'')*'|[^hHmszaApPt'])*)(m?)"));
  static const QRegularExpression kQuote(QStringLiteral("'('?)"));
  const QRegularExpressionMatch match = kHours.match(format);
  if (!match.hasMatch()) return {};
  QString separator = match.captured(3).isEmpty() ? QString() : match.captured(2);
  return {match.captured(1), separator.replace(kQuote, QStringLiteral("\\1"))};
}

// Whether `text` parts numbers without words: punctuation and spaces only.
bool isSeparator(const QString& text) {
  return !text.trimmed().isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.isLetterOrNumber() || c.isMark();
  });
}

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

QString clockText(qint64 elapsedMs, const QLocale& locale) {
  // The long format gives the hours and the separator; where it spells the
  // units out, the short one, which some such locales write with digits
  // and a colon.
  const HourField longFormat = hourFieldOf(locale.timeFormat(QLocale::LongFormat));
  HourField chosen = longFormat;
  if (!isSeparator(chosen.separator)) chosen = hourFieldOf(locale.timeFormat(QLocale::ShortFormat));
  if (!isSeparator(chosen.separator)) chosen = {longFormat.hour, QStringLiteral(":")};
  const QTime time = timeOfDay(elapsedMs);
  // A 12-hour clock's hours become two digits of a 24-hour one.
  return locale.toString(time, chosen.hour == u"H" ? u"H" : u"HH") + chosen.separator +
         locale.toString(time, u"mm") + chosen.separator + locale.toString(time, u"ss");
}

QString spokenClock(qint64 elapsedMs) {
  const int seconds = timeOfDay(elapsedMs).msecsSinceStartOfDay() / 1000;
  return spokenUnit(seconds / 3600, "Stunde", "Stunden") + u' ' +
         spokenUnit(seconds / 60 % 60, "Minute", "Minuten") + u' ' +
         spokenUnit(seconds % 60, "Sekunde", "Sekunden");
}

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // QLabel tells assistive technology of every new text unless the label
  // has an accessible name of its own; with one, a second's change wakes
  // no screen reader. clockAccessible() names the clock by its time.
  setAccessibleName(QStringLiteral("Spielzeit"));
}

void ClockLabel::setElapsed(qint64 elapsedMs) {
  m_elapsedMs = elapsedMs;
  const QString shown = clockText(m_elapsedMs, locale());
  if (shown == text()) return;
  setText(shown);
  adjustSize();
}

void ClockLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // Empty until the first time is set.
  if (event->type() == QEvent::LocaleChange && !text().isEmpty())
    setElapsed(m_elapsedMs);
  else if (event->type() == QEvent::FontChange)
    adjustSize();
}

QAccessibleInterface* clockAccessible(const QString&, QObject* object) {
  auto* clock = qobject_cast<ClockLabel*>(object);
  return clock ? new ClockAccessible(clock) : nullptr;
}

}  // namespace tictac
