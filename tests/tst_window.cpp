// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window driven as a person drives it: real clicks, real keys,
// the real 50 ms timer, and what ends up on screen.
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <string_view>

#include "pixels.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {
QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A dark scheme as desktops hand one over.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53), base(35, 35, 35), light(230, 230, 230);
  for (const auto role :
       {QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase})
    dark.setColor(role, window);
  dark.setColor(QPalette::Base, base);
  for (const auto role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    dark.setColor(role, light);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  return dark;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The highest contrast with `ground` of any pixel in `area` (logical): the
// core of the text's strokes, where antialiasing has not thinned them.
double StrongestContrast(const QImage& image, const QRect& area, const QColor& ground) {
  const qreal dpr = image.devicePixelRatio();
  const QRect device = DevicePixels(area, dpr) & image.rect();
  double strongest = 1;
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x)
      strongest = std::max(strongest, Contrast(image.pixelColor(x, y), ground));
  return strongest;
}

bool GrabsDevicePixels(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).width() ==
         qRound(window.width() * window.devicePixelRatioF());
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithAnEmptyBoardAndTheCrossToMove() {
    WindowFixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Tic-Tac-Toe"));
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(f.state().gameActive);
    QVERIFY(TurnTimerOf(f.window)->isActive());
    QCOMPARE(TurnTimerOf(f.window)->interval(), 50);
    QVERIFY(!f.state().computerToMove);
    QVERIFY(ResultLabel(f.window)->text().isEmpty());
    QCOMPARE(f.state().crossWins + f.state().draws + f.state().circleWins, 0);
    QCOMPARE(Grab(ScoreViewOf(f.window)),
             Opaque(RenderScore(ScoreViewOf(f.window)->size(), f.window.devicePixelRatioF(),
                                {0, 0, 0})));
    QCOMPARE(Grab(BoardViewOf(f.window)).size(),
             layout::kBoardView.size() * f.window.devicePixelRatioF());
  }

  void shippedLayout() {
    WindowFixture f;
    // The window opens at its size, the panel down its left edge, the board
    // in the rest; the panel's controls are checked one by one below.
    QCOMPARE(f.window.size(), layout::kWindowSize);
    QCOMPARE(SidePanel(f.window)->geometry(),
             QRect(0, 0, layout::kSidePanelWidth, layout::kWindowSize.height()));
    QCOMPARE(BoardViewOf(f.window)->geometry(), layout::kBoardView);
    QCOMPARE(NewGameButton(f.window)->text(), QStringLiteral("Neues Spiel"));
    QCOMPARE(SeriesButton(f.window)->text(), QStringLiteral("Computer gegen Computer"));
    QCOMPARE(ComputerBeginsBox(f.window)->text(), QStringLiteral("Computer beginnt"));
    QVERIFY(!ComputerBeginsBox(f.window)->isChecked());
    QCOMPARE(IntelligenceFieldOf(f.window)->value(), 100);
    QCOMPARE(IntelligenceFieldOf(f.window)->minimum(), 0);
    QCOMPARE(IntelligenceFieldOf(f.window)->maximum(), 100);
    QCOMPARE(ResultsHeading(f.window)->text(), QStringLiteral("Ergebnisse"));
    QCOMPARE(HelpText(f.window)->text().split(u'\n').size(), 11);
    QCOMPARE(OpeningBookList(f.window)->count(), 19);
    QCOMPARE(OpeningBookList(f.window)->item(5)->text(), QStringLiteral("000010000\t1379"));
  }

  void panelControlSitsWhereTheLayoutPutsIt_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < layout::kPanelControls.size(); ++i)
      QTest::newRow(layout::kPanelControls[i].objectName) << static_cast<int>(i);
  }
  void panelControlSitsWhereTheLayoutPutsIt() {
    // Each control of the layout, with the clock and the result showing
    // their texts after a won game: on the panel and shown, at its place,
    // at its size (or larger where it grows with its text), inside the
    // panel, and clear of every other control but the one it is meant to
    // cover, above which it then sits.
    QFETCH(int, index);
    const layout::PanelControl& control = layout::kPanelControls[index];
    WindowFixture f;
    QVERIFY(f.PlayGame(std::array{3, 4, 9, 7, 8}));
    QCOMPARE(ResultLabel(f.window)->text(), QStringLiteral("Gratulation!"));

    QWidget* panel = SidePanel(f.window);
    const auto onPanel = [panel](const char* name) {
      return panel->findChild<QWidget*>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
    };
    const auto describe = [](const char* name, const QRect& r) {
      return QStringLiteral("%1 at %2,%3 %4 x %5")
          .arg(QLatin1StringView(name))
          .arg(r.x())
          .arg(r.y())
          .arg(r.width())
          .arg(r.height());
    };
    QWidget* widget = onPanel(control.objectName);
    QVERIFY2(widget, "not a control of the side panel");
    QVERIFY(widget->isVisible());
    const QRect geometry = widget->geometry();
    QCOMPARE(geometry.topLeft(), control.geometry.topLeft());
    if (control.growsWithText) {
      QVERIFY2(geometry.width() >= control.geometry.width() &&
                   geometry.height() >= control.geometry.height(),
               qPrintable(describe(control.objectName, geometry)));
    } else if (!control.geometry.isEmpty()) {
      QCOMPARE(geometry.size(), control.geometry.size());
    } else {
      QVERIFY2(!geometry.isEmpty(), qPrintable(describe(control.objectName, geometry)));
    }
    QVERIFY2(panel->rect().contains(geometry), qPrintable(describe(control.objectName, geometry)));

    for (const layout::PanelControl& other : layout::kPanelControls) {
      if (&other == &control) continue;
      const QWidget* otherWidget = onPanel(other.objectName);
      QVERIFY2(otherWidget, other.objectName);
      if (control.over && std::string_view(control.over) == other.objectName) {
        const QWidget* top = panel->childAt(geometry.center());
        QVERIFY2(top == widget || widget->isAncestorOf(top),
                 qPrintable(describe(other.objectName, otherWidget->geometry())));
      } else if (!other.over || std::string_view(other.over) != control.objectName) {
        QVERIFY2(!geometry.intersects(otherWidget->geometry()),
                 qPrintable(describe(control.objectName, geometry) + QStringLiteral(" overlaps ") +
                            describe(other.objectName, otherWidget->geometry())));
      }
    }
  }

  void theKnownLineWinsThroughRealClicks() {
    // A player who opens and plays 3, 4, 9, 7, 8 at intelligence 100 wins:
    // the circle answers 5, 1, 6 and 2.
    WindowFixture f;
    for (const int n : {3, 4, 9, 7}) QVERIFY(f.PlayCross(n));
    QCOMPARE(f.state().board, std::string("221122101"));
    f.ClickCell(8);
    QCOMPARE(f.state().board, std::string("221122111"));
    QCOMPARE(ResultLabel(f.window)->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().crossWins, 1);
    QVERIFY(!f.state().gameActive);
    QVERIFY(!TurnTimerOf(f.window)->isActive());

    // The views show it: a cross on cell 8, and the score view as rendered
    // for one cross win.
    QTRY_VERIFY(
        IsColour(PixelAt(Grab(BoardViewOf(f.window)), f.CellCentre(8).x(), f.CellCentre(8).y()),
                 kNavy));
    const QImage score = Grab(ScoreViewOf(f.window));
    QCOMPARE(score, Opaque(RenderScore(ScoreViewOf(f.window)->size(), score.devicePixelRatio(),
                                       {1, 0, 0})));

    // The game is over: clicks change nothing, the timer stays off.
    f.ClickCell(4);
    QTest::qWait(120);
    QCOMPARE(f.state().board, std::string("221122111"));
    QCOMPARE(f.state().crossWins, 1);

    // A new game keeps the count and clears the result.
    QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(ResultLabel(f.window)->text().isEmpty());
    QCOMPARE(f.state().crossWins, 1);
    QVERIFY(TurnTimerOf(f.window)->isActive());
  }

  void countsShowInARightToLeftLayout() {
    // Started with -reverse, the window is laid out right to left; the
    // counts are still written beside their glyphs, as in any layout.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    WindowFixture f;
    const bool played = f.PlayGame(kWinningCrosses);
    const QImage score = Grab(ScoreViewOf(f.window));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(played);
    QCOMPARE(f.state().crossWins, 1);
    QCOMPARE(score, Opaque(RenderScore(ScoreViewOf(f.window)->size(), score.devicePixelRatio(),
                                       {1, 0, 0})));
  }

  void computerBeginsOnTheFirstTick() {
    WindowFixture f;
    QTest::mouseClick(ComputerBeginsBox(f.window), Qt::LeftButton);
    QVERIFY(ComputerBeginsBox(f.window)->isChecked());
    QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
    QVERIFY(f.state().computerToMove);
    QTRY_COMPARE(std::count(f.state().board.begin(), f.state().board.end(), '2'), 1);
    QVERIFY(!f.state().computerToMove);
  }

  void clockReadsElapsedTimeWithoutZone() {
    WindowFixture f;
    f.ticks.now = f.state().startTick + 5000;
    QTRY_COMPARE(ClockViewOf(f.window)->ShownText(), QStringLiteral("00:00:05"));
    f.ticks.now = f.state().startTick + 3723000;
    QTRY_COMPARE(ClockViewOf(f.window)->ShownText(), QStringLiteral("01:02:03"));
  }

  void timeFormatDropsTheZone_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::newRow("German") << "de_DE"
                            << "HH:mm:ss";
    QTest::newRow("US English") << "en_US"
                                << "h:mm:ss AP";
    QTest::newRow("British English") << "en_GB"
                                     << "HH:mm:ss";
  }
  void timeFormatDropsTheZone() {
    QFETCH(QString, locale);
    QTEST(TimeFormatWithoutZone(QLocale(locale)), "format");
  }

  void clockIsAnElapsedTimeInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");  // after 1 h 2 min 3 s
    QTest::newRow("German, as it was") << "de_DE"
                                       << "HH:mm:ss"
                                       << "01:02:03";
    QTest::newRow("Finnish keeps its own 24-hour format") << "fi_FI"
                                                          << "H.mm.ss"
                                                          << "1.02.03";
    QTest::newRow("US English loses AM and PM") << "en_US"
                                                << "HH:mm:ss"
                                                << "01:02:03";
    QTest::newRow("Arabic keeps its digits") << "ar_EG"
                                             << "HH:mm:ss" << QString::fromUtf8("٠١:٠٢:٠٣");
    QTest::newRow("Korean keeps its separators")
        << "ko_KR" << QString::fromUtf8("HH시 mm분 ss초") << QString::fromUtf8("01시 02분 03초");
  }
  void clockIsAnElapsedTimeInEveryLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    const QLocale here(locale);
    QCOMPARE(ClockFormat(here), format);
    QTEST(here.toString(QTime::fromMSecsSinceStartOfDay(3723000), ClockFormat(here)), "text");
    QCOMPARE(FormatUnitMs(ClockFormat(here)), 1000);
  }

  void clockShowsEachTimeAsAFreshPaintWould() {
    // A clock of its own: the game's would go on showing the game's time.
    QWidget window;
    window.resize(300, 60);
    auto* clock = new ClockView(&window);
    QFont font = GameFont();
    font.setPixelSize(13);
    clock->setFont(font);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Seconds, minutes and hours turning over, each change repainting only
    // what changed; then other locales' clocks, one laid out whole.
    for (const char* text :
         {"00:00:09", "00:00:10", "00:00:59", "00:01:00", "00:59:59", "01:00:00", "1.02.03",
          "1.02.04", "01시 02분 03초", "٠١:٠٢:٠٣", "01 ساعة 02", "00:00:00"}) {
      clock->ShowTime(QString::fromUtf8(text));
      QCOMPARE(clock->size(), clock->sizeHint());
      // A digit left over from before stays, however long one waits.
      QTRY_VERIFY2(OnScreen(window, *clock) == Grab(clock), text);
    }
  }

  void clockTextsAreTheLocalesFormattingToTheSecond() {
    LocaleTimeFormat clock;
    const QLocale here = QLocale::system();
    const QString format = ClockFormat(here);
    const auto expected = [&](int ms) {
      return here.toString(QTime::fromMSecsSinceStartOfDay(ms), format).toStdString();
    };
    // In order, as a game's clock asks, across the minutes' edges; then out
    // of order, as a new game or a game going on past midnight asks.
    for (int ms = 0; ms < 150000; ms += 250) QCOMPARE(clock.TimeOfDay(ms), expected(ms));
    for (const int ms : {3599999, 3600000, 999, 86399999, 86340000, 61000, 60999, 0})
      QCOMPARE(clock.TimeOfDay(ms), expected(ms));
  }

  void enterClicksNewGame_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("check box") << "computerBeginsBox";
    QTest::newRow("spin field") << "intelligenceField";
    QTest::newRow("new game button") << "newGameButton";
  }
  void enterClicksNewGame() {
    QFETCH(QString, focus);
    WindowFixture f;
    QVERIFY(f.PlayCross(1));
    QVERIFY(f.state().board != kEmptyBoard);
    QWidget* target = focus == "computerBeginsBox"
                          ? static_cast<QWidget*>(ComputerBeginsBox(f.window))
                      : focus == "intelligenceField"
                          ? static_cast<QWidget*>(IntelligenceFieldOf(f.window))
                          : NewGameButton(f.window);
    f.window.activateWindow();
    target->setFocus();
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy clicks(NewGameButton(f.window), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(!ComputerBeginsBox(f.window)->isChecked());  // Enter did not toggle it
  }

  void desktopShortcutsCloseAndStartANewGame_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Ctrl+Q quits") << QKeySequence(Qt::CTRL | Qt::Key_Q) << true;
    QTest::newRow("Ctrl+W closes") << QKeySequence(Qt::CTRL | Qt::Key_W) << true;
    QTest::newRow("Ctrl+N is Neues Spiel") << QKeySequence(Qt::CTRL | Qt::Key_N) << false;
  }
  void desktopShortcutsCloseAndStartANewGame() {
    QFETCH(QKeySequence, keys);
    QFETCH(bool, closes);
    WindowFixture f;
    QVERIFY(f.PlayCross(1));
    QVERIFY(f.TabToBoard());  // from the board too, which takes keys of its own
    QSignalSpy clicks(NewGameButton(f.window), &QPushButton::clicked);
    QTest::keySequence(QApplication::focusWidget(), keys);
    QCOMPARE(f.window.isVisible(), !closes);
    QCOMPARE(clicks.count(), closes ? 0 : 1);
    if (closes)
      QVERIFY(!f.state().gameActive);
    else
      QCOMPARE(f.state().board, kEmptyBoard);
  }

  void closeShortcutEndsARunningSeries() {
    WindowFixture f;
    QTimer::singleShot(200, &f.window, [&] {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.window,
                      Qt::Key_W, Qt::ControlModifier);
    });
    QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);  // returns once the series has
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(!HasEmptyCell(f.state().board));  // its last game was played out
    QVERIFY(f.state().draws > 0);
  }

  void tabOrderSkipsTheHiddenList() {
    WindowFixture f;
    f.window.activateWindow();
    ComputerBeginsBox(f.window)->setFocus();
    QTRY_VERIFY(ComputerBeginsBox(f.window)->hasFocus());
    // The board comes last, after the controls, and the chain wraps round.
    const QList<QWidget*> expected{NewGameButton(f.window), SeriesButton(f.window),
                                   IntelligenceFieldOf(f.window), BoardViewOf(f.window),
                                   ComputerBeginsBox(f.window)};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY2(now == next || next->isAncestorOf(now),
               qPrintable(now ? now->objectName() + now->metaObject()->className() : "none"));
    }
    QVERIFY(OpeningBookList(f.window)->isHidden());
    QCOMPARE(OpeningBookList(f.window)->focusPolicy(), Qt::NoFocus);
  }

  void resizingMovesOnlyTheBoard() {
    WindowFixture f;
    const QRect button = NewGameButton(f.window)->geometry();
    const QRect score = ScoreViewOf(f.window)->geometry();
    f.window.resize(1400, 900);
    QTRY_COMPARE(BoardViewOf(f.window)->size(), QSize(1400 - layout::kSidePanelWidth, 900));
    QCOMPARE(SidePanel(f.window)->width(), layout::kSidePanelWidth);
    QCOMPARE(NewGameButton(f.window)->geometry(), button);
    QCOMPARE(ScoreViewOf(f.window)->geometry(), score);
    // The grid follows: cell 5's centre is the view's centre, give or take
    // the rounding of the cell size.
    const QPoint centre = f.CellCentre(5);
    QVERIFY(qAbs(centre.x() - (1400 - layout::kSidePanelWidth) / 2) <= 2 &&
            qAbs(centre.y() - 900 / 2) <= 2);
    QTRY_VERIFY(
        IsColour(PixelAt(Grab(BoardViewOf(f.window)), centre.x() - 100, centre.y()), Qt::white));
    f.ClickCell(5);
    QCOMPARE(f.state().board[4], kCross);
  }

  void tinyBoardIgnoresClicks() {
    WindowFixture f;
    f.window.resize(layout::kSidePanelWidth + 64, 64);
    QTRY_COMPARE(BoardViewOf(f.window)->size(), QSize(64, 64));
    QTest::mouseClick(BoardViewOf(f.window), Qt::LeftButton, {}, QPoint(32, 32));
    QCOMPARE(f.state().board, kEmptyBoard);
    Grab(BoardViewOf(f.window));  // drawing with no cells is harmless
  }

  void evaluatesWhileHidden() {
    // A hidden window gets no paint events; the game is scored all the same.
    WindowFixture f;
    f.window.hide();
    for (const int index : {2, 3, 8, 6}) {
      f.window.game().PlaceMark(index);
      QVERIFY(QTest::qWaitFor([&] { return !f.state().computerToMove; }, 2000));
    }
    f.window.game().PlaceMark(7);
    QCOMPARE(ResultLabel(f.window)->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().crossWins, 1);
    QVERIFY(!TurnTimerOf(f.window)->isActive());
    // Showing it again neither restarts nor rescores the game.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.state().crossWins, 1);
    QVERIFY(!f.state().gameActive);
  }

  void exposeShowsTheWholeBoardAndNewGameClearsIt() {
    // A series writes its last circle without asking for a repaint. A paint
    // the window system asks for shows the board as the game holds it, that
    // circle included; "Neues Spiel" then clears every mark on screen,
    // whether its drawing was asked for or not.
    WindowFixture f;
    if (!GrabsDevicePixels(f.window))
      QSKIP("this platform's screen grab does not hand back device pixels");
    QMetaObject::invokeMethod(
        &f.window, [&] { QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton); },
        Qt::QueuedConnection);
    QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);  // returns once stopped
    const Board full = f.state().board;
    QVERIFY(!HasEmptyCell(full));
    const QSize size = BoardViewOf(f.window)->size();
    const qreal dpr = f.window.devicePixelRatioF();
    BoardViewOf(f.window)->repaint();  // as an expose
    QVERIFY(WorstChannel(BoardOnScreen(f.window), RenderBoard(size, dpr, full)) <= 3);
    QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    QTRY_VERIFY(WorstChannel(BoardOnScreen(f.window), RenderBoard(size, dpr, kEmptyBoard)) <= 3);
  }

  void panelTextShowsWhole() {
    // Each label holds its whole text in the font the package brings, and
    // the "%" after the spin field is not hidden under it.
    WindowFixture f;
    for (QLabel* label :
         {IntelligenceLabel(f.window), ResultsHeading(f.window), HelpText(f.window)}) {
      const QFontMetrics metrics(label->font());
      const QRect text = metrics.boundingRect(QRect(QPoint(0, 0), QSize(10000, 10000)),
                                              Qt::AlignLeft | Qt::AlignTop, label->text());
      QVERIFY2(label->contentsRect().contains(text.translated(label->contentsRect().topLeft())),
               qPrintable(QStringLiteral("%1: text %2 x %3 in %4 x %5")
                              .arg(label->objectName())
                              .arg(text.width())
                              .arg(text.height())
                              .arg(label->width())
                              .arg(label->height())));
    }
    QLabel* intelligence = IntelligenceLabel(f.window);
    const QString caption = intelligence->text();
    const int percent = intelligence->x() +
                        QFontMetrics(intelligence->font()).horizontalAdvance(caption.chopped(1));
    QVERIFY(caption.endsWith(u'%'));
    QVERIFY2(percent > IntelligenceFieldOf(f.window)->geometry().right(),
             qPrintable(QStringLiteral("the %% at x %1, the field ends at %2")
                            .arg(percent)
                            .arg(IntelligenceFieldOf(f.window)->geometry().right())));
  }

  void panelTextIsReadableUnderADarkPalette() {
    // A dark desktop palette, handed over before the window is made, must
    // not reach what is drawn on the panel's fixed grey: the text of the
    // check box, the labels and the score digits keeps a contrast of at
    // least 4.5:1 (WCAG AA) with the grey.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    WindowFixture f;
    QVERIFY(f.PlayGame(kWinningCrosses));  // a count, and the clock read
    QTRY_VERIFY(!ClockViewOf(f.window)->ShownText().isEmpty());
    QWidget* panel = SidePanel(f.window);
    const QImage image = panel->grab().toImage();

    QStyleOptionButton option;
    option.initFrom(ComputerBeginsBox(f.window));
    const QRect boxText = ComputerBeginsBox(f.window)->style()->subElementRect(
        QStyle::SE_CheckBoxContents, &option, ComputerBeginsBox(f.window));
    const QWidget* score = ScoreViewOf(f.window);
    const std::pair<const char*, QRect> texts[] = {
        {"Computer beginnt", boxText.translated(ComputerBeginsBox(f.window)->pos())},
        {"Intelligenz", IntelligenceLabel(f.window)->geometry()},
        {"clock", ClockViewOf(f.window)->geometry()},
        {"Ergebnisse", ResultsHeading(f.window)->geometry()},
        {"help text", HelpText(f.window)->geometry()},
        {"score digits", ScoreCountRect(score->size(), 0).translated(score->pos())},
    };
    QApplication::setPalette(original);
    for (const auto& [what, area] : texts) {
      const double contrast = StrongestContrast(image, area, kLightGrey);
      QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(what).arg(contrast)));
    }
  }

  void panelLooksTheSameUnderAnyPalette() {
    // The light palette's rendering is what every palette gets: the panel
    // under a dark one is pixel for pixel the panel under the default.
    const auto panelUnder = [](const QPalette& palette) {
      const QPalette original = QApplication::palette();
      QApplication::setPalette(palette);
      WindowFixture f;
      const QImage image = SidePanel(f.window)->grab().toImage();
      QApplication::setPalette(original);
      return image;
    };
    QCOMPARE(panelUnder(DarkPalette()), panelUnder(QApplication::palette()));
  }

  void intelligenceIsTheTextAsTyped_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("intelligence");   // as the computer reads it, uncommitted
    QTest::addColumn<QString>("committed");  // what the field shows on leaving it
    const QString arabic = QStringLiteral("ar_EG");
    QTest::newRow("a number") << "de_DE"
                              << "42" << 42 << "42";
    QTest::newRow("emptied commits as the minimum") << "de_DE"
                                                    << "" << 0 << "0";
    QTest::newRow("zero") << "de_DE"
                          << "0" << 0 << "0";
    QTest::newRow("above 100 plays as typed") << "de_DE"
                                              << "150" << 150 << "100";
    QTest::newRow("below 0 plays as typed") << "de_DE"
                                            << "-5" << -5 << "0";
    QTest::newRow("letters are refused") << "de_DE"
                                         << "abc" << 0 << "0";
    QTest::newRow("leading zeros") << "de_DE"
                                   << "007" << 7 << "7";
    QTest::newRow("Arabic-Indic digits")
        << arabic << QString::fromUtf8("٤٢") << 42 << QString::fromUtf8("٤٢");
    QTest::newRow("Arabic-Indic above 100")
        << arabic << QString::fromUtf8("١٥٠") << 150 << QString::fromUtf8("١٠٠");
    QTest::newRow("plain digits in an Arabic locale")
        << arabic << "42" << 42 << QString::fromUtf8("٤٢");
  }
  void intelligenceIsTheTextAsTyped() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QLocale::setDefault(QLocale(locale));
    WindowFixture f;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QSpinBox* field = IntelligenceFieldOf(f.window);
    f.window.activateWindow();
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : typed)  // any digits, as a keyboard layout types them
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTEST(f.window.Intelligence(), "intelligence");
    ComputerBeginsBox(f.window)->setFocus();  // leaving the field commits it
    QVERIFY(QTest::qWaitFor([&] { return !field->hasFocus(); }));
    QTEST(field->text(), "committed");
    QCOMPARE(f.window.Intelligence(), field->value());
  }

  void seriesAtTheShownFullIntelligenceDrawsInAnyDigits() {
    // The field shows "١٠٠" in an Arabic locale, and the computer plays at
    // full strength: every game of a series is a draw.
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
    WindowFixture f;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(IntelligenceFieldOf(f.window)->text(), QString::fromUtf8("١٠٠"));
    QCOMPARE(f.window.Intelligence(), 100);
    QTimer::singleShot(300, SeriesButton(f.window), [&] { SeriesButton(f.window)->click(); });
    QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);  // returns once stopped
    QVERIFY(f.state().draws > 10);
    QCOMPARE(f.state().crossWins + f.state().circleWins, 0);
  }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
