// The computer-against-computer series in the real window: started and
// stopped by real clicks while its loop runs inside the button's handler.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>

#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

// Runs `during` once the series loop has played `games` games, from inside
// one of its event pumps, then clicks "Computer gegen Computer" and returns
// when the series handler does.
void RunSeriesWith(TWindowFixture& f, int games, const std::function<void()>& during) {
  bool done = false;
  auto* poll = new QTimer(&f.window);
  QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
    const TGameState& s = f.state();
    if (done || !s.SeriesRunning) return;
    if (s.CrossWins + s.Draws + s.CircleWins < games) return;
    done = true;
    poll->stop();
    during();
  });
  poll->start(0);
  QTest::mouseClick(f.window.Button2, Qt::LeftButton);
  delete poll;
  QVERIFY2(done, "the series ended before the test could act in it");
}

int Marks(const TBoard& board) {
  return static_cast<int>(std::count_if(board.begin(), board.end(),
                                        [](char c) { return c != kEmpty; }));
}

QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TstSeriesWindow : public QObject {
  Q_OBJECT
 private slots:
  void abbruchStopsAfterTheCurrentGame() {
    TWindowFixture f;
    // Interactive scores are discarded when a series starts.
    QVERIFY(f.PlayCross(1));
    RunSeriesWith(f, 20, [&] {
      QCOMPARE(f.window.Button2->text(), QStringLiteral("Abbruch"));
      QVERIFY(!f.state().SeriesIdle);
      QVERIFY(!f.state().GameActive);
      QVERIFY(!f.window.Timer1->isActive());
      QTest::mouseClick(f.window.Button2, Qt::LeftButton);
      // The caption changes at once; the loop ends after its game.
      QCOMPARE(f.window.Button2->text(), QStringLiteral("Computer gegen Computer"));
      QVERIFY(f.state().SeriesIdle);
      QVERIFY(f.state().SeriesRunning);
    });
    const TGameState& s = f.state();
    QVERIFY(!s.SeriesRunning);
    QVERIFY(s.SeriesIdle);
    QVERIFY(!s.GameActive);
    QVERIFY(s.Draws >= 20);
    QCOMPARE(s.CrossWins + s.CircleWins, 0);  // full intelligence draws every game
    QCOMPARE(Marks(s.Board), 9);               // the stopping game was played out
    // The counts stay on display.
    QTRY_COMPARE(Grab(f.window.pb2),
                 RenderScore(f.window.pb2->size(), f.window.devicePixelRatioF(),
                             {s.CrossWins, s.Draws, s.CircleWins})
                     .convertToFormat(QImage::Format_RGB32));
  }

  void duringASeriesTheBoardIgnoresClicks() {
    TWindowFixture f;
    RunSeriesWith(f, 3, [&] {
      const TBoard before = f.state().Board;
      for (int n = 1; n <= 9; ++n) f.ClickCell(n);
      QCOMPARE(f.state().Board, before);
      QTest::mouseClick(f.window.Button2, Qt::LeftButton);
    });
  }

  void newGameStopsTheSeriesWithoutStartingAGame() {
    TWindowFixture f;
    RunSeriesWith(f, 2, [&] {
      QTest::mouseClick(f.window.Button1, Qt::LeftButton);
      // The series is stopping: its button no longer offers "Abbruch".
      QCOMPARE(f.window.Button2->text(), QStringLiteral("Computer gegen Computer"));
    });
    QVERIFY(!f.state().SeriesRunning);
    QVERIFY(!f.state().GameActive);
    QCOMPARE(Marks(f.state().Board), 9);
    // With the series over, "Neues Spiel" starts a game again.
    QTest::mouseClick(f.window.Button1, Qt::LeftButton);
    QVERIFY(f.state().GameActive);
    QCOMPARE(f.state().Board, kEmptyBoard);
  }

  void secondNewGameWaitsForTheSeriesToEnd() {
    TWindowFixture f;
    bool gameDuringLoop = false;
    RunSeriesWith(f, 2, [&] {
      QTest::mouseClick(f.window.Button1, Qt::LeftButton);  // stop request
      QTest::mouseClick(f.window.Button1, Qt::LeftButton);  // a new game, please
      gameDuringLoop = f.state().GameActive;
    });
    QVERIFY(!gameDuringLoop);
    // Started as soon as the loop had returned, on a fresh board.
    QVERIFY(f.state().GameActive);
    QVERIFY(f.window.Timer1->isActive());
    QCOMPARE(f.state().Board, kEmptyBoard);
    QVERIFY(f.window.Label2->text().isEmpty());
    QVERIFY(f.PlayCross(5));
    QCOMPARE(Marks(f.state().Board), 2);
  }

  void closingDuringASeriesEndsTheEventLoop() {
    // Closing the window stops the series after its game, and the event
    // loop it was pumping returns instead of playing on without a window.
    TWindowFixture f;
    QEventLoop loop;
    QElapsedTimer sinceClose;
    QTimer::singleShot(0, &f.window, [&] { QTest::mouseClick(f.window.Button2, Qt::LeftButton); });
    QTimer::singleShot(100, &f.window, [&] {
      QVERIFY(f.state().SeriesRunning);
      sinceClose.start();
      f.window.close();
    });
    QObject::connect(f.window.Button2, &QPushButton::clicked, &loop, [&] {
      if (!f.state().SeriesRunning) loop.quit();
    });
    loop.exec();
    QVERIFY(sinceClose.isValid());
    QVERIFY2(sinceClose.elapsed() < 1000, qPrintable(QString::number(sinceClose.elapsed())));
    QVERIFY(!f.state().SeriesRunning);
    QVERIFY(f.window.isHidden());
    QVERIFY(!f.window.Timer1->isActive());
  }
};

QTEST_MAIN(TstSeriesWindow)
#include "tst_series_window.moc"
