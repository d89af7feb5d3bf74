// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: its text in many locales, its spoken form, and the label
// that shows it without waking screen readers every second.
#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QTest>
#include <algorithm>

#include "window/clock.h"
#include "window/layout.h"

using namespace tictac;

namespace {

struct SentEvent {
  QAccessible::Event type;
  QObject* object;
};

QList<SentEvent>& sentEvents() {
  static QList<SentEvent> events;
  return events;
}

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// The side panel's width less the clock's left edge.
constexpr int kClockRoom = layout::kSidePanelWidth - layout::kClockLabel.x();

QFont panelFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(13);
  return font;
}

// The numbers a text shows, read digit by digit in any script; the digits
// that are not `locale`'s own are counted in `foreign`.
QList<int> numbersIn(const QString& text, const QLocale& locale, int* foreign) {
  QList<int> numbers;
  bool inNumber = false;
  for (const char32_t c : text.toUcs4()) {
    if (!QChar::isDigit(c)) {
      inNumber = false;
      continue;
    }
    const int digit = QChar::digitValue(c);
    if (locale.toString(digit) != QString::fromUcs4(&c, 1)) ++*foreign;
    if (!inNumber) numbers << 0;
    numbers.back() = numbers.back() * 10 + digit;
    inNumber = true;
  }
  return numbers;
}

}  // namespace

// Qt's offscreen platform has no accessibility bridge, so QAccessible::
// isActive() stays false and Qt hands no event to an update handler. This
// test's own definition of the function through which every widget sends
// its events takes the place of Qt's (the program's definition comes
// first for the calls Qt's libraries make) and keeps what it is sent.
void QAccessible::updateAccessibility(QAccessibleEvent* event) {
  sentEvents().append({event->type(), event->object()});
}

class ClockTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QAccessible::installFactory(clockAccessible); }

  void clockText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German") << "de_DE" << 22 * kSecond << "00:00:22";
    QTest::newRow("German, every field") << "de_DE" << kHour + kMinute + kSecond << "01:01:01";
    QTest::newRow("German, last second of a day") << "de_DE" << kDay - 1 << "23:59:59";
    QTest::newRow("German, wraps after a day") << "de_DE" << kDay + 22 * kSecond << "00:00:22";
    QTest::newRow("German, before the start") << "de_DE" << -5 * kSecond << "00:00:00";
    QTest::newRow("US English") << "en_US" << 22 * kSecond << "00:00:22";
    QTest::newRow("US English, afternoon without PM")
        << "en_US" << 13 * kHour + 4 * kMinute + 22 * kSecond << "13:04:22";
    QTest::newRow("Persian, without the zone's brackets") << "fa_IR" << 2 * kSecond << "۰:۰۰:۰۲";
    QTest::newRow("Thai, in digits not words") << "th_TH" << 4 * kSecond << "00:00:04";
    QTest::newRow("Japanese, in digits not words") << "ja_JP" << 4 * kSecond << "0:00:04";
    QTest::newRow("Korean, 12-hour, in digits not words")
        << "ko_KR" << 13 * kHour + 4 * kMinute + 22 * kSecond << "13:04:22";
    QTest::newRow("Egyptian Arabic, 12-hour")
        << "ar_EG" << 13 * kHour + 4 * kMinute + 22 * kSecond << "١٣:٠٤:٢٢";
    QTest::newRow("Finnish, with its own separator") << "fi_FI" << 22 * kSecond << "0.00.22";
    QTest::newRow("Canadian French, units spelled out") << "fr_CA" << 22 * kSecond << "00:00:22";
    QTest::newRow("Bulgarian, without its hour mark") << "bg_BG" << 22 * kSecond << "0:00:22";
    QTest::newRow("Albanian, without the day period's comma")
        << "sq_AL" << 22 * kSecond << "00:00:22";
  }
  void clockText() {
    QFETCH(QString, locale);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    QCOMPARE(tictac::clockText(elapsedMs, QLocale(locale)), expected);
  }

  // Every locale Qt knows: the clock shows the hours of a 24-hour clock,
  // the minutes and the seconds in the locale's own digits, with no words,
  // and it fits the side panel.
  void clockReadsAsNumbersInEveryLocale() {
    const qint64 elapsed = 13 * kHour + 4 * kMinute + 22 * kSecond;
    const QList<int> fields{13, 4, 22};
    ClockLabel label;
    label.setFont(panelFont());
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage,
                                                            QLocale::AnyScript,
                                                            QLocale::AnyTerritory);
    QVERIFY(locales.size() > 100);
    for (const QLocale& locale : locales) {
      const QString text = tictac::clockText(elapsed, locale);
      const QString where = locale.name() + QStringLiteral(": ") + text;
      QVERIFY2(std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }),
               qPrintable(where));
      int foreign = 0;
      QVERIFY2(numbersIn(text, locale, &foreign) == fields, qPrintable(where));
      QVERIFY2(foreign == 0, qPrintable(where));
      label.setLocale(locale);
      label.setElapsed(elapsed);
      QCOMPARE(label.text(), text);
      QCOMPARE(label.size(), label.sizeHint());
      QVERIFY2(label.width() <= kClockRoom, qPrintable(where));
    }
  }

  void spokenClock_data() {
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seconds") << 22 * kSecond << "0 Stunden 0 Minuten 22 Sekunden";
    QTest::newRow("one of each") << kHour + kMinute + kSecond << "1 Stunde 1 Minute 1 Sekunde";
    QTest::newRow("two of each") << 2 * kHour + 2 * kMinute + 2 * kSecond
                                 << "2 Stunden 2 Minuten 2 Sekunden";
    QTest::newRow("part of a second") << qint64{999} << "0 Stunden 0 Minuten 0 Sekunden";
    QTest::newRow("wraps after a day") << kDay + kMinute << "0 Stunden 1 Minute 0 Sekunden";
    QTest::newRow("before the start") << -kMinute << "0 Stunden 0 Minuten 0 Sekunden";
  }
  void spokenClock() {
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    QCOMPARE(tictac::spokenClock(elapsedMs), expected);
  }

  void labelIsEmptyUntilTheFirstTime() {
    ClockLabel label;
    QVERIFY(label.text().isEmpty());
    QVERIFY(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name).isEmpty());
    label.setElapsed(0);
    QCOMPARE(label.text(), QStringLiteral("00:00:00"));
  }

  void labelFollowsItsLocale() {
    ClockLabel label;
    label.setLocale(QLocale(QStringLiteral("fa_IR")));
    label.setElapsed(2 * kSecond);
    QCOMPARE(label.text(), QStringLiteral("۰:۰۰:۰۲"));
    label.setLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(label.text(), QStringLiteral("00:00:02"));
  }

  void labelIsSizedToItsText() {
    QWidget panel;
    auto* label = new ClockLabel(&panel);
    label->setFont(panelFont());
    label->setElapsed(22 * kSecond);
    QCOMPARE(label->size(), label->sizeHint());
    QFont larger = panelFont();
    larger.setPixelSize(26);
    label->setFont(larger);
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() > QFontMetrics(panelFont()).horizontalAdvance(label->text()));
  }

  // A screen reader that asks for the clock hears the time in words, in
  // any locale, though no change of it was announced.
  void accessibleNameIsTheSpokenTime_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Persian") << "fa_IR";
    QTest::newRow("Thai") << "th_TH";
  }
  void accessibleNameIsTheSpokenTime() {
    QFETCH(QString, locale);
    ClockLabel label;
    label.setLocale(QLocale(locale));
    QAccessibleInterface* clock = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(clock);
    QCOMPARE(clock->role(), QAccessible::StaticText);
    label.setElapsed(kHour + kMinute + 22 * kSecond);
    QCOMPARE(clock->text(QAccessible::Name), QStringLiteral("1 Stunde 1 Minute 22 Sekunden"));
    label.setElapsed(kHour + kMinute + 23 * kSecond);
    QCOMPARE(clock->text(QAccessible::Name), QStringLiteral("1 Stunde 1 Minute 23 Sekunden"));
  }

  // A plain label announces every new text; the clock, shown in a window
  // and changing ten times, announces nothing.
  void clockChangesSendNoAccessibilityEvent_data() {
    QTest::addColumn<bool>("clock");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain label") << false << 10;
    QTest::newRow("clock") << true << 0;
  }
  void clockChangesSendNoAccessibilityEvent() {
    QFETCH(bool, clock);
    QFETCH(int, expected);
    QWidget window;
    window.resize(layout::kSidePanelWidth, 200);
    ClockLabel* clockLabel = clock ? new ClockLabel(&window) : nullptr;
    QLabel* label = clock ? clockLabel : new QLabel(&window);
    label->move(64, 116);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QAccessible::queryAccessibleInterface(label));
    sentEvents().clear();
    for (int second = 0; second < 10; ++second) {
      if (clockLabel)
        clockLabel->setElapsed(second * kSecond);
      else
        label->setText(tictac::clockText(second * kSecond, label->locale()));
    }
    QCOMPARE(sentEvents().size(), expected);
    for (const SentEvent& event : std::as_const(sentEvents())) {
      QCOMPARE(event.type, QAccessible::NameChanged);
      QCOMPARE(event.object, label);
    }
  }
};

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
