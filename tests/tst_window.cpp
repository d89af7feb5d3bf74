// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window driven as a person drives it: real clicks, real keys,
// the real timers, and what ends up on screen.
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "pixels.h"
#include "window/intelligencefield.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {
QImage opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A dark scheme as desktops hand one over.
QPalette darkPalette() {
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
double luminance(const QColor& c) {
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The highest contrast with `ground` of any pixel in `area` (logical): the
// core of the text's strokes, where antialiasing has not thinned them.
double strongestContrast(const QImage& image, const QRect& area, const QColor& ground) {
  const qreal dpr = image.devicePixelRatio();
  const QRect device = devicePixels(area, dpr) & image.rect();
  double strongest = 1;
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x)
      strongest = std::max(strongest, contrast(image.pixelColor(x, y), ground));
  return strongest;
}

IntelligenceField* intelligenceFieldOf(const QObject& window) {
  return find<IntelligenceField>(window, "intelligenceField");
}

// Runs the event loop until the series has ended, as the program's own
// loop runs it: qWaitFor sleeps between its passes, and a series would
// play only one frame in each.
bool waitForSeriesEnd(const MainWindow& window) {
  return runUntil([&] { return !window.game().isSeriesRunning(); });
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithAnEmptyBoardAndTheCrossToMove() {
    WindowFixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Tic-Tac-Toe"));
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(f.active());
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    // The game runs: its clock is going; the computer waits for the cross.
    QVERIFY(clockTimer(f.window)->isActive());
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(resultLabel(f.window)->text().isEmpty());
    QCOMPARE(f.state().score, Score{});
    QCOMPARE(grab(scoreView(f.window)),
             opaque(renderScore(scoreView(f.window)->size(), f.window.devicePixelRatioF(), {})));
    QCOMPARE(grab(boardView(f.window)).size(),
             layout::kBoardView.size() * f.window.devicePixelRatioF());
  }

  void circleAnswersOneBeatAfterTheCross() {
    // The cross's click starts the reply's timer, a beat long; the
    // circle's mark is there once it has fired, and not before: the loop
    // sees no circle for as long as the timer runs.
    WindowFixture f;
    QTimer* reply = replyTimer(f.window);
    QSignalSpy fired(reply, &QTimer::timeout);
    f.clickCell(3);
    QCOMPARE(f.state().board, board("001000000"));
    QCOMPARE(f.state().phase, Phase::CircleToMove);
    QVERIFY(reply->isActive());
    QVERIFY(reply->isSingleShot());
    QCOMPARE(reply->interval(), kReplyDelayMs);
    int circlesBeforeReply = 0;
    QVERIFY(runUntil([&] {
      if (fired.isEmpty()) circlesBeforeReply += marksOf(f.state().board, Mark::Circle);
      return !fired.isEmpty();
    }));
    QCOMPARE(circlesBeforeReply, 0);
    QCOMPARE(marksOf(f.state().board, Mark::Circle), 1);
    QCOMPARE(f.state().board[2], Mark::Cross);
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    QVERIFY(!reply->isActive());
    QCOMPARE(fired.count(), 1);
  }

  void panelStandsLeftOfTheBoardWithTheControlsInOrder() {
    // The side panel down the window's left edge, the board filling the
    // rest; the panel's controls on it, whole, from the top in the order
    // they are read.
    WindowFixture f;
    QCOMPARE(f.window.size(), layout::kWindowSize);
    const QWidget* panel = sidePanel(f.window);
    QCOMPARE(panel->geometry(), QRect(0, 0, panel->width(), f.window.height()));
    QCOMPARE(boardView(f.window)->geometry(),
             QRect(panel->width(), 0, f.window.width() - panel->width(), f.window.height()));
    const QList<QWidget*> fromTop{newGameButton(f.window),     computerBeginsBox(f.window),
                                  intelligenceField(f.window), clockLabel(f.window),
                                  resultsHeading(f.window),    resultLabel(f.window),
                                  scoreView(f.window),         helpText(f.window),
                                  seriesButton(f.window)};
    int above = -1;
    for (const QWidget* control : fromTop) {
      const QString what = control->objectName();
      QVERIFY2(control->isVisible(), qPrintable(what));
      QVERIFY2(control->parentWidget() == panel, qPrintable(what));
      QVERIFY2(panel->rect().contains(control->geometry()), qPrintable(what));
      QVERIFY2(control->y() > above, qPrintable(what));
      above = control->y();
    }
    QCOMPARE(newGameButton(f.window)->text(), QStringLiteral("Neues Spiel"));
    QCOMPARE(seriesButton(f.window)->text(), QStringLiteral("Computer gegen Computer"));
    QCOMPARE(computerBeginsBox(f.window)->text(), QStringLiteral("Computer beginnt"));
    QVERIFY(!computerBeginsBox(f.window)->isChecked());
    QSpinBox* intelligence = intelligenceField(f.window);
    QCOMPARE(intelligence->value(), 100);
    // Full intelligence is as far as the arrows go.
    QTest::keyClick(intelligence, Qt::Key_Up);
    QCOMPARE(intelligence->value(), 100);
    QCOMPARE(resultsHeading(f.window)->text(), QStringLiteral("Ergebnisse"));
    QCOMPARE(helpText(f.window)->text().split(u'\n').size(), 11);
  }

  void theKnownLineWinsThroughRealClicks() {
    // A player who opens and plays 3, 4, 9, 7, 8 at intelligence 100 wins:
    // the circle answers 5, 1, 6 and 2.
    WindowFixture f;
    for (const int n : {3, 4, 9, 7}) QVERIFY(f.playCross(n));
    QCOMPARE(f.state().board, board("221122101"));
    f.clickCell(8);
    QCOMPARE(f.state().board, board("221122111"));
    QCOMPARE(resultLabel(f.window)->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().score.crossWins, 1);
    QVERIFY(!f.active());
    // Nothing runs on: no reply is due, and the clock has stopped.
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());

    // The views show it: a cross on cell 8, and the score view as rendered
    // for one cross win.
    const QPoint eight = f.cellCentre(7);
    QTRY_VERIFY_WITH_TIMEOUT(isColour(pixelAt(grab(boardView(f.window)), eight.x(), eight.y()),
                                      kNavy),
                             kHangMs);
    const QImage score = grab(scoreView(f.window));
    QCOMPARE(score,
             opaque(renderScore(scoreView(f.window)->size(), score.devicePixelRatio(), {1, 0, 0})));

    // The game is over: clicks change nothing, and no reply comes.
    f.clickCell(4);
    QVERIFY(waitForReplyIdle(f.window));
    QCOMPARE(f.state().board, board("221122111"));
    QCOMPARE(f.state().score.crossWins, 1);

    // A new game keeps the count and clears the result.
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(resultLabel(f.window)->text().isEmpty());
    QCOMPARE(f.state().score.crossWins, 1);
    QVERIFY(f.active());
    QVERIFY(clockTimer(f.window)->isActive());
  }

  void countsShowInARightToLeftLayout() {
    // Started with -reverse, the window is laid out right to left; the
    // counts are still written beside their glyphs, as in any layout.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    WindowFixture f;
    const bool played = f.playGame(kWinningCrosses);
    const QImage score = grab(scoreView(f.window));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(played);
    QCOMPARE(f.state().score.crossWins, 1);
    QCOMPARE(score,
             opaque(renderScore(scoreView(f.window)->size(), score.devicePixelRatio(), {1, 0, 0})));
  }

  void computerBeginsABeatAfterNewGame() {
    WindowFixture f;
    QTest::mouseClick(computerBeginsBox(f.window), Qt::LeftButton);
    QVERIFY(computerBeginsBox(f.window)->isChecked());
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().phase, Phase::CircleToMove);
    QVERIFY(replyTimer(f.window)->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(marksOf(f.state().board, Mark::Circle), 1, kHangMs);
    QCOMPARE(marksOf(f.state().board, Mark::Cross), 0);
    QCOMPARE(f.state().phase, Phase::CrossToMove);
  }

  void clockRunsFromZeroWhileAGameRuns() {
    // A new game's clock reads zero, goes on by the second while the game
    // runs, and stands still once it is over, until the next game.
    QElapsedTimer sinceStart;
    sinceStart.start();
    WindowFixture f;
    ClockLabel* clock = clockLabel(f.window);
    QCOMPARE(clock->elapsed(), qint64(0));
    const QString zero = clock->text();
    QCOMPARE(zero, QStringLiteral("00:00:00"));

    QVERIFY(waitForClockTick(f.window));
    QVERIFY2(clock->elapsed() >= 1000, qPrintable(QString::number(clock->elapsed())));
    QVERIFY(clock->elapsed() <= sinceStart.elapsed());
    QVERIFY(clock->text() != zero);
    QVERIFY(clockTimer(f.window)->isActive());

    QVERIFY(f.playGame(kWinningCrosses));
    QVERIFY(!f.active());
    const qint64 stopped = clock->elapsed();
    const QString shown = clock->text();
    QVERIFY(!clockTimer(f.window)->isActive());
    // Past the next whole second of this game: a clock started now has
    // its first whole second later than that.
    WindowFixture later;
    QVERIFY(waitForClockTick(later.window));
    QCOMPARE(clock->elapsed(), stopped);
    QCOMPARE(clock->text(), shown);

    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QCOMPARE(clock->elapsed(), qint64(0));
    QCOMPARE(clock->text(), zero);
    QVERIFY(clockTimer(f.window)->isActive());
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
    QVERIFY(f.playCross(1));
    QVERIFY(f.state().board != kEmptyBoard);
    QWidget* target = find<QWidget>(f.window, qPrintable(focus));
    f.window.activateWindow();
    target->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus() ||
                                 target->isAncestorOf(QApplication::focusWidget()),
                             kHangMs);
    QSignalSpy clicks(newGameButton(f.window), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(!computerBeginsBox(f.window)->isChecked());  // Enter did not toggle it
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
    QVERIFY(f.playCross(1));
    QVERIFY(f.tabToBoard());  // from the board too, which takes keys of its own
    QSignalSpy clicks(newGameButton(f.window), &QPushButton::clicked);
    QTest::keySequence(QApplication::focusWidget(), keys);
    QCOMPARE(f.window.isVisible(), !closes);
    QCOMPARE(clicks.count(), closes ? 0 : 1);
    if (!closes) {
      QCOMPARE(f.state().board, kEmptyBoard);
      return;
    }
    // Nothing runs on without the window: the clock has stopped.
    QVERIFY(!clockTimer(f.window)->isActive());
    QVERIFY(!f.active());
  }

  void tabVisitsTheControlsAndTheBoardLast() {
    WindowFixture f;
    f.window.activateWindow();
    computerBeginsBox(f.window)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(computerBeginsBox(f.window)->hasFocus(), kHangMs);
    // The board comes last, after the controls, and the chain wraps round.
    const QList<QWidget*> expected{newGameButton(f.window), seriesButton(f.window),
                                   intelligenceField(f.window), boardView(f.window),
                                   computerBeginsBox(f.window)};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY2(now == next || next->isAncestorOf(now),
               qPrintable(now ? now->objectName() + now->metaObject()->className() : "none"));
    }
  }

  void resizingMovesOnlyTheBoard() {
    WindowFixture f;
    const QRect button = newGameButton(f.window)->geometry();
    const QRect score = scoreView(f.window)->geometry();
    f.window.resize(1400, 900);
    QTRY_COMPARE_WITH_TIMEOUT(boardView(f.window)->size(), QSize(1199, 900), kHangMs);
    QCOMPARE(sidePanel(f.window)->width(), layout::kSidePanelWidth);
    QCOMPARE(newGameButton(f.window)->geometry(), button);
    QCOMPARE(scoreView(f.window)->geometry(), score);
    // The grid follows: cell 5's centre is the view's centre, give or take
    // the rounding of the cell size.
    const QPoint centre = f.cellCentre(4);
    QVERIFY(qAbs(centre.x() - 1199 / 2) <= 2 && qAbs(centre.y() - 900 / 2) <= 2);
    QTRY_VERIFY_WITH_TIMEOUT(isColour(pixelAt(grab(boardView(f.window)), centre.x() - 100,
                                              centre.y()),
                                      Qt::white),
                             kHangMs);
    f.clickCell(5);
    QCOMPARE(f.state().board[4], Mark::Cross);
  }

  void tinyBoardIgnoresClicks() {
    WindowFixture f;
    f.window.resize(layout::kSidePanelWidth + 64, 64);
    QTRY_COMPARE_WITH_TIMEOUT(boardView(f.window)->size(), QSize(64, 64), kHangMs);
    QTest::mouseClick(boardView(f.window), Qt::LeftButton, {}, QPoint(32, 32));
    QCOMPARE(f.state().board, kEmptyBoard);
    // Drawing with no cells is harmless: the view draws what the renderer
    // draws at that size, and no mark.
    const QImage drawn = grab(boardView(f.window));
    QCOMPARE(drawn.size(), QSize(64, 64) * f.window.devicePixelRatioF());
    QVERIFY(worstChannel(drawn, renderBoard({64, 64}, drawn.devicePixelRatio(), kEmptyBoard)) <= 3);
    int markPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        markPixels += isColour(drawn.pixelColor(x, y), kNavy) ||
                      isColour(drawn.pixelColor(x, y), kRed);
    QCOMPARE(markPixels, 0);
  }

  void evaluatesWhileHidden() {
    // A hidden window gets no paint events; the game is scored all the same.
    WindowFixture f;
    f.window.hide();
    BoardView* view = boardView(f.window);
    for (const int index : {2, 3, 8, 6}) {
      view->pressCell(index);
      QVERIFY(QTest::qWaitFor([&] { return f.state().phase != Phase::CircleToMove; }, kHangMs));
    }
    view->pressCell(7);
    QCOMPARE(resultLabel(f.window)->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().score.crossWins, 1);
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
    // Showing it again neither restarts nor rescores the game.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.state().score.crossWins, 1);
    QVERIFY(!f.active());
  }

  void exposeShowsTheWholeBoardAndNewGameClearsIt() {
    // A series writes its last circle without asking for a repaint. A paint
    // the window system asks for shows the board as the game holds it, that
    // circle included; "Neues Spiel" then clears every mark on screen,
    // whether its drawing was asked for or not.
    WindowFixture f;
    if (!grabsDevicePixels(f.window))
      QSKIP("this platform's screen grab does not hand back device pixels");
    // Started and at once asked to stop: the series plays its first game.
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(waitForSeriesEnd(f.window));
    const Board full = f.state().board;
    QVERIFY(!hasEmptyCell(full));
    const QSize size = boardView(f.window)->size();
    const qreal dpr = f.window.devicePixelRatioF();
    boardView(f.window)->repaint();  // as an expose
    QVERIFY(worstChannel(boardOnScreen(f.window), renderBoard(size, dpr, full)) <= 3);
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    QTRY_VERIFY_WITH_TIMEOUT(worstChannel(boardOnScreen(f.window),
                                          renderBoard(size, dpr, kEmptyBoard)) <= 3,
                             kHangMs);
  }

  void panelTextShowsWhole() {
    // Each label holds its whole text in the font the package brings, and
    // the "%" after the spin field is not hidden under it.
    WindowFixture f;
    for (QLabel* label :
         {intelligenceLabel(f.window), resultsHeading(f.window), helpText(f.window)}) {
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
    QLabel* intelligence = intelligenceLabel(f.window);
    const QString caption = intelligence->text();
    const int percent = intelligence->x() +
                        QFontMetrics(intelligence->font()).horizontalAdvance(caption.chopped(1));
    QVERIFY(caption.endsWith(u'%'));
    QVERIFY2(percent > intelligenceField(f.window)->geometry().right(),
             qPrintable(QStringLiteral("the %% at x %1, the field ends at %2")
                            .arg(percent)
                            .arg(intelligenceField(f.window)->geometry().right())));
  }

  void panelTextIsReadableUnderADarkPalette() {
    // A dark desktop palette, handed over before the window is made, must
    // not reach what is drawn on the panel's fixed grey: the text of the
    // check box, the labels and the score digits keeps a contrast of at
    // least 4.5:1 (WCAG AA) with the grey.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(darkPalette());
    WindowFixture f;
    QVERIFY(f.playGame(kWinningCrosses));  // a count, and the clock read
    QTRY_VERIFY_WITH_TIMEOUT(!clockLabel(f.window)->text().isEmpty(), kHangMs);
    QWidget* panel = sidePanel(f.window);
    const QImage image = panel->grab().toImage();

    QStyleOptionButton option;
    option.initFrom(computerBeginsBox(f.window));
    const QRect boxText = computerBeginsBox(f.window)->style()->subElementRect(
        QStyle::SE_CheckBoxContents, &option, computerBeginsBox(f.window));
    const QWidget* score = scoreView(f.window);
    const std::pair<const char*, QRect> texts[] = {
        {"Computer beginnt", boxText.translated(computerBeginsBox(f.window)->pos())},
        {"Intelligenz", intelligenceLabel(f.window)->geometry()},
        {"clock", clockLabel(f.window)->geometry()},
        {"Ergebnisse", resultsHeading(f.window)->geometry()},
        {"help text", helpText(f.window)->geometry()},
        {"score digits", score->findChild<QLabel*>()->geometry().translated(score->pos())},
    };
    QApplication::setPalette(original);
    for (const auto& [what, area] : texts) {
      const double ratio = strongestContrast(image, area, kLightGrey);
      QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(what).arg(ratio)));
    }
  }

  void panelLooksTheSameUnderAnyPalette() {
    // The light palette's rendering is what every palette gets: the panel
    // under a dark one is pixel for pixel the panel under the default.
    const auto panelUnder = [](const QPalette& palette) {
      const QPalette original = QApplication::palette();
      QApplication::setPalette(palette);
      WindowFixture f;
      QImage image = sidePanel(f.window)->grab().toImage();
      QApplication::setPalette(original);
      return image;
    };
    QCOMPARE(panelUnder(darkPalette()), panelUnder(QApplication::palette()));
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
    IntelligenceField* field = intelligenceFieldOf(f.window);
    f.window.activateWindow();
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : typed)  // any digits, as a keyboard layout types them
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTEST(field->typedValue(), "intelligence");
    computerBeginsBox(f.window)->setFocus();  // leaving the field commits it
    QVERIFY(QTest::qWaitFor([&] { return !field->hasFocus(); }));
    QTEST(field->text(), "committed");
    QCOMPARE(field->typedValue(), field->value());
  }

  void seriesAtTheShownFullIntelligenceDrawsInAnyDigits() {
    // The field shows "١٠٠" in an Arabic locale, and the computer plays at
    // full strength: every game of a series is a draw.
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
    WindowFixture f;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(intelligenceField(f.window)->text(), QString::fromUtf8("١٠٠"));
    QCOMPARE(intelligenceFieldOf(f.window)->typedValue(), 100);
    QTimer::singleShot(300, seriesButton(f.window), [&] { seriesButton(f.window)->click(); });
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(waitForSeriesEnd(f.window));
    QVERIFY(f.state().score.draws > 10);
    QCOMPARE(f.state().score.crossWins + f.state().score.circleWins, 0);
  }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
