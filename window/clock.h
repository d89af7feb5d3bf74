// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: the time a game has run, shown as a time of day in the
// locale's digits and separators, and read to screen readers in words.
#pragma once

#include <QLabel>

class QAccessibleInterface;

namespace tictac {

// The text of the clock after `elapsedMs` of a game in `locale`: hours,
// minutes and seconds on a 24-hour clock, in the locale's digits, between
// the separator it writes between hours and minutes, with its hours of one
// or two digits. No day period and no zone: an elapsed time has neither.
// Where the locale spells the units out (Thai, Japanese, Korean), its
// short format's separator is used, or a colon. The clock shows a time of
// day, so it wraps after 24 hours; a negative time reads as the start.
QString clockText(qint64 elapsedMs, const QLocale& locale);

// The clock as a screen reader speaks it: "0 Stunden 1 Minute 22 Sekunden",
// in any locale.
QString spokenClock(qint64 elapsedMs);

// The clock on screen: a label, sized to its text, in the font its parent
// gives it. A new time is not announced: the clock changes every second
// all game long, and a screen reader reads the time, in words, when the
// player asks for it (see clockAccessible).
class ClockLabel final : public QLabel {
  Q_OBJECT
 public:
  explicit ClockLabel(QWidget* parent = nullptr);

  // Shows the time a game has run; the label is empty until the first call.
  void setElapsed(qint64 elapsedMs);
  qint64 elapsed() const { return m_elapsedMs; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  qint64 m_elapsedMs = 0;
};

// An accessibility factory (QAccessible::InterfaceFactory) for the clock:
// a static text named with the spoken form of the time it shows, worked
// out when a reader asks. Returns nullptr for any other object.
QAccessibleInterface* clockAccessible(const QString& key, QObject* object);

}  // namespace tictac
