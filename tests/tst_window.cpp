// The whole window driven as a person drives it: real clicks, real keys,
// the real 50 ms timer, and what ends up on screen.
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "pixels.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {
QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
}  // namespace

class TstWindow : public QObject {
  Q_OBJECT
 private slots:
  void startsWithAnEmptyBoardAndTheCrossToMove() {
    TWindowFixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Tic-Tac-Toe"));
    QCOMPARE(f.state().Board, kEmptyBoard);
    QVERIFY(f.state().GameActive);
    QVERIFY(f.window.Timer1->isActive());
    QCOMPARE(f.window.Timer1->interval(), 50);
    QVERIFY(!f.state().ComputerToMove);
    QVERIFY(f.window.Label2->text().isEmpty());
    QCOMPARE(f.state().CrossWins + f.state().Draws + f.state().CircleWins, 0);
    QCOMPARE(Grab(f.window.pb2), Opaque(RenderScore(f.window.pb2->size(), f.window.devicePixelRatioF(), {0, 0, 0})));
    QCOMPARE(Grab(f.window.pb1).size(), QSize(752, 714) * f.window.devicePixelRatioF());
  }

  void shippedLayout() {
    TWindowFixture f;
    QCOMPARE(f.window.size(), QSize(953, 714));
    QCOMPARE(f.window.Panel3->width(), 201);
    QCOMPARE(f.window.pb1->size(), QSize(752, 714));
    QCOMPARE(f.window.pb1->mapTo(&f.window, QPoint(0, 0)), QPoint(201, 0));
    QCOMPARE(f.window.pb2->geometry(), QRect(8, 192, 185, 169));
    QCOMPARE(f.window.Button1->geometry(), QRect(24, 24, 145, 25));
    QCOMPARE(f.window.Button1->text(), QStringLiteral("Neues Spiel"));
    QCOMPARE(f.window.Button2->text(), QStringLiteral("Computer gegen Computer"));
    QCOMPARE(f.window.CheckBox1->text(), QStringLiteral("Computer beginnt"));
    QVERIFY(!f.window.CheckBox1->isChecked());
    QCOMPARE(f.window.Spin1->value(), 100);
    QCOMPARE(f.window.Spin1->minimum(), 0);
    QCOMPARE(f.window.Spin1->maximum(), 100);
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Ergebnisse"));
    QCOMPARE(f.window.Label4->text().split(u'\n').size(), 11);
    QCOMPARE(f.window.Liste->count(), 19);
    QCOMPARE(f.window.Liste->item(5)->text(), QStringLiteral("000010000\t1379"));
  }

  void theKnownLineWinsThroughRealClicks() {
    // A player who opens and plays 3, 4, 9, 7, 8 at intelligence 100 wins:
    // the circle answers 5, 1, 6 and 2.
    TWindowFixture f;
    for (const int n : {3, 4, 9, 7}) QVERIFY(f.PlayCross(n));
    QCOMPARE(f.state().Board, std::string("221122101"));
    f.ClickCell(8);
    QCOMPARE(f.state().Board, std::string("221122111"));
    QCOMPARE(f.window.Label2->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().CrossWins, 1);
    QVERIFY(!f.state().GameActive);
    QVERIFY(!f.window.Timer1->isActive());

    // The views show it: a cross on cell 8, and the score view as rendered
    // for one cross win.
    QTRY_VERIFY(IsColour(PixelAt(Grab(f.window.pb1), f.CellCentre(8).x(), f.CellCentre(8).y()), kNavy));
    const QImage score = Grab(f.window.pb2);
    QCOMPARE(score, Opaque(RenderScore(f.window.pb2->size(), score.devicePixelRatio(), {1, 0, 0})));

    // The game is over: clicks change nothing, the timer stays off.
    f.ClickCell(4);
    QTest::qWait(120);
    QCOMPARE(f.state().Board, std::string("221122111"));
    QCOMPARE(f.state().CrossWins, 1);

    // A new game keeps the count and clears the result.
    QTest::mouseClick(f.window.Button1, Qt::LeftButton);
    QCOMPARE(f.state().Board, kEmptyBoard);
    QVERIFY(f.window.Label2->text().isEmpty());
    QCOMPARE(f.state().CrossWins, 1);
    QVERIFY(f.window.Timer1->isActive());
  }

  void computerBeginsOnTheFirstTick() {
    TWindowFixture f;
    QTest::mouseClick(f.window.CheckBox1, Qt::LeftButton);
    QVERIFY(f.window.CheckBox1->isChecked());
    QTest::mouseClick(f.window.Button1, Qt::LeftButton);
    QVERIFY(f.state().ComputerToMove);
    QTRY_COMPARE(std::count(f.state().Board.begin(), f.state().Board.end(), '2'), 1);
    QVERIFY(!f.state().ComputerToMove);
  }

  void clockReadsElapsedTimeWithoutZone() {
    TWindowFixture f;
    f.ticks.now = f.state().StartTick + 5000;
    QTRY_COMPARE(f.window.Label1->text(), QStringLiteral("00:00:05"));
    f.ticks.now = f.state().StartTick + 3723000;
    QTRY_COMPARE(f.window.Label1->text(), QStringLiteral("01:02:03"));
  }

  void timeFormatDropsTheZone_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::newRow("German") << "de_DE" << "HH:mm:ss";
    QTest::newRow("US English") << "en_US" << "h:mm:ss AP";
    QTest::newRow("British English") << "en_GB" << "HH:mm:ss";
  }
  void timeFormatDropsTheZone() {
    QFETCH(QString, locale);
    QTEST(TimeFormatWithoutZone(QLocale(locale)), "format");
  }

  void enterClicksNewGame_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("check box") << "CheckBox1";
    QTest::newRow("spin field") << "Spin1";
    QTest::newRow("new game button") << "Button1";
  }
  void enterClicksNewGame() {
    QFETCH(QString, focus);
    TWindowFixture f;
    QVERIFY(f.PlayCross(1));
    QVERIFY(f.state().Board != kEmptyBoard);
    QWidget* target = focus == "CheckBox1" ? static_cast<QWidget*>(f.window.CheckBox1)
                      : focus == "Spin1"   ? static_cast<QWidget*>(f.window.Spin1)
                                           : f.window.Button1;
    f.window.activateWindow();
    target->setFocus();
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy clicks(f.window.Button1, &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.state().Board, kEmptyBoard);
    QVERIFY(!f.window.CheckBox1->isChecked());  // Enter did not toggle it
  }

  void tabOrderSkipsTheHiddenList() {
    TWindowFixture f;
    f.window.activateWindow();
    f.window.CheckBox1->setFocus();
    QTRY_VERIFY(f.window.CheckBox1->hasFocus());
    const QList<QWidget*> expected{f.window.Button1, f.window.Button2,
                                   f.window.Spin1, f.window.CheckBox1};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY2(now == next || next->isAncestorOf(now),
               qPrintable(now ? now->objectName() + now->metaObject()->className() : "none"));
    }
    QVERIFY(f.window.Liste->isHidden());
    QCOMPARE(f.window.Liste->focusPolicy(), Qt::NoFocus);
  }

  void resizingMovesOnlyTheBoard() {
    TWindowFixture f;
    const QRect button = f.window.Button1->geometry();
    const QRect score = f.window.pb2->geometry();
    f.window.resize(1400, 900);
    QTRY_COMPARE(f.window.pb1->size(), QSize(1199, 900));
    QCOMPARE(f.window.Panel3->width(), 201);
    QCOMPARE(f.window.Button1->geometry(), button);
    QCOMPARE(f.window.pb2->geometry(), score);
    // The grid follows: cell 5's centre is the view's centre, give or take
    // the rounding of the cell size.
    const QPoint centre = f.CellCentre(5);
    QVERIFY(qAbs(centre.x() - 1199 / 2) <= 2 && qAbs(centre.y() - 900 / 2) <= 2);
    QTRY_VERIFY(IsColour(PixelAt(Grab(f.window.pb1), centre.x() - 100, centre.y()), Qt::white));
    f.ClickCell(5);
    QCOMPARE(f.state().Board[4], kCross);
  }

  void tinyBoardIgnoresClicks() {
    TWindowFixture f;
    f.window.resize(201 + 64, 64);
    QTRY_COMPARE(f.window.pb1->size(), QSize(64, 64));
    QTest::mouseClick(f.window.pb1, Qt::LeftButton, {}, QPoint(32, 32));
    QCOMPARE(f.state().Board, kEmptyBoard);
    Grab(f.window.pb1);  // drawing with no cells is harmless
  }

  void evaluatesWhileHidden() {
    // A hidden window gets no paint events; the game is scored all the same.
    TWindowFixture f;
    f.window.hide();
    for (const int index : {2, 3, 8, 6}) {
      f.window.Game().PlaceMark(index);
      QVERIFY(QTest::qWaitFor([&] { return !f.state().ComputerToMove; }, 2000));
    }
    f.window.Game().PlaceMark(7);
    QCOMPARE(f.window.Label2->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().CrossWins, 1);
    QVERIFY(!f.window.Timer1->isActive());
    // Showing it again neither restarts nor rescores the game.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.state().CrossWins, 1);
    QVERIFY(!f.state().GameActive);
  }

  void screenNeverKeepsAnUnrequestedMark() {
    // The series writes its last circle without asking for a repaint. A
    // paint the window system asks for in between must not show it, or the
    // next request, which redraws only changed cells, would leave it on
    // screen for good.
    TWindowFixture f;
    // What the window shows, not a fresh rendering: the screen's copy of it.
    if (f.window.screen()->grabWindow(f.window.winId()).width() !=
        qRound(f.window.width() * f.window.devicePixelRatioF()))
      QSKIP("this platform's screen grab does not hand back device pixels");
    const auto onScreen = [&](int n, int dx) {
      QImage screen = f.window.screen()->grabWindow(f.window.winId()).toImage();
      screen.setDevicePixelRatio(f.window.devicePixelRatioF());
      const QPoint at = f.window.pb1->mapTo(&f.window, f.CellCentre(n)) + QPoint(dx, 0);
      return PixelAt(screen, at.x(), at.y());
    };
    const int ring = -MarkSize(ComputeGeometry(752, 714));  // left edge of a circle
    QTRY_VERIFY(IsColour(onScreen(9, ring), Qt::white));
    f.window.Game().State.Board[8] = kCircle;  // no repaint asked for
    f.window.pb1->repaint();                     // an expose
    QVERIFY(IsColour(onScreen(9, ring), Qt::white));
    f.window.Game().State.Board[8] = kEmpty;
    f.window.Game().State.Board[0] = kCross;
    f.window.Game().RepaintBoardView();
    QTRY_VERIFY(IsColour(onScreen(1, 0), kNavy));
    QVERIFY(IsColour(onScreen(9, ring), Qt::white));
  }

  void intelligenceIsTheTextAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("intelligence");
    QTest::newRow("a number") << "42" << 42;
    QTest::newRow("emptied") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
  }
  void intelligenceIsTheTextAsTyped() {
    QFETCH(QString, typed);
    TWindowFixture f;
    f.window.activateWindow();
    f.window.Spin1->setFocus();
    QTest::keyClick(f.window.Spin1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.window.Spin1, Qt::Key_Delete);
    QTest::keyClicks(f.window.Spin1, typed);
    QTEST(f.window.Intelligence(), "intelligence");
  }
};

QTEST_MAIN(TstWindow)
#include "tst_window.moc"
