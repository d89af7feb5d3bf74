// SPDX-License-Identifier: GPL-3.0-or-later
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
void RunSeriesWith(WindowFixture& f, int games, const std::function<void()>& during) {
  bool done = false;
  auto* poll = new QTimer(&f.window);
  QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
    const GameState& s = f.state();
    if (done || !s.seriesRunning) return;
    if (s.crossWins + s.draws + s.circleWins < games) return;
    done = true;
    poll->stop();
    during();
  });
  poll->start(0);
  QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);
  delete poll;
  QVERIFY2(done, "the series ended before the test could act in it");
}

}  // namespace

class SeriesWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void stopClickStopsTheSeriesAfterItsGame() {
    WindowFixture f;
    // Interactive scores are discarded when a series starts.
    QVERIFY(f.PlayCross(1));
    RunSeriesWith(f, 20, [&] {
      QCOMPARE(SeriesButton(f.window)->text(), QStringLiteral("Abbruch"));
      QVERIFY(!f.state().seriesIdle);
      QVERIFY(!f.state().gameActive);
      QVERIFY(!TurnTimerOf(f.window)->isActive());
      QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);
      // The caption changes at once; the loop ends after its game.
      QCOMPARE(SeriesButton(f.window)->text(), QStringLiteral("Computer gegen Computer"));
      QVERIFY(f.state().seriesIdle);
      QVERIFY(f.state().seriesRunning);
    });
    const GameState& s = f.state();
    QVERIFY(!s.seriesRunning);
    QVERIFY(s.seriesIdle);
    QVERIFY(!s.gameActive);
    QVERIFY(s.draws >= 20);
    QCOMPARE(s.crossWins + s.circleWins, 0);  // full intelligence draws every game
    QCOMPARE(Marks(s.board), 9);              // the stopping game was played out
    // The counts stay on display.
    QTRY_COMPARE(Grab(ScoreViewOf(f.window)),
                 RenderScore(ScoreViewOf(f.window)->size(), f.window.devicePixelRatioF(),
                             {s.crossWins, s.draws, s.circleWins})
                     .convertToFormat(QImage::Format_RGB32));
  }

  void duringASeriesTheBoardIgnoresClicks() {
    WindowFixture f;
    RunSeriesWith(f, 3, [&] {
      const Board before = f.state().board;
      for (int n = 1; n <= 9; ++n) f.ClickCell(n);
      QCOMPARE(f.state().board, before);
      QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);
    });
  }

  void newGameStopsTheSeriesWithoutStartingAGame() {
    WindowFixture f;
    RunSeriesWith(f, 2, [&] {
      QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
      // The series is stopping: its button no longer offers "Abbruch".
      QCOMPARE(SeriesButton(f.window)->text(), QStringLiteral("Computer gegen Computer"));
    });
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(!f.state().gameActive);
    QCOMPARE(Marks(f.state().board), 9);
    // With the series over, "Neues Spiel" starts a game again.
    QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
    QVERIFY(f.state().gameActive);
    QCOMPARE(f.state().board, kEmptyBoard);
  }

  void secondNewGameWaitsForTheSeriesToEnd() {
    WindowFixture f;
    bool gameDuringLoop = false;
    RunSeriesWith(f, 2, [&] {
      QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);  // stop request
      QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);  // a new game, please
      gameDuringLoop = f.state().gameActive;
    });
    QVERIFY(!gameDuringLoop);
    // Started as soon as the loop had returned, on a fresh board.
    QVERIFY(f.state().gameActive);
    QVERIFY(TurnTimerOf(f.window)->isActive());
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(ResultLabel(f.window)->text().isEmpty());
    QVERIFY(f.PlayCross(5));
    QCOMPARE(Marks(f.state().board), 2);
  }

  void closingDuringASeriesEndsTheEventLoop() {
    // Closing the window stops the series after its game, and the event
    // loop it was pumping returns instead of playing on without a window.
    WindowFixture f;
    QEventLoop loop;
    QElapsedTimer sinceClose;
    QTimer::singleShot(0, &f.window,
                       [&] { QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton); });
    QTimer::singleShot(100, &f.window, [&] {
      QVERIFY(f.state().seriesRunning);
      sinceClose.start();
      f.window.close();
    });
    QObject::connect(SeriesButton(f.window), &QPushButton::clicked, &loop, [&] {
      if (!f.state().seriesRunning) loop.quit();
    });
    loop.exec();
    QVERIFY(sinceClose.isValid());
    QVERIFY2(sinceClose.elapsed() < 1000, qPrintable(QString::number(sinceClose.elapsed())));
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(f.window.isHidden());
    QVERIFY(!TurnTimerOf(f.window)->isActive());
  }
};

QTEST_MAIN(SeriesWindowTest)
#include "tst_series_window.moc"
