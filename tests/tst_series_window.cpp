// SPDX-License-Identifier: GPL-3.0-or-later
// The computer-against-computer series in the real window: started and
// stopped by real clicks while the window's own timer plays it step by step
// in the event loop, as the program's event loop runs it.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

#include "pixels.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

const QString kSeriesCaption = QStringLiteral("Computer gegen Computer");
const QString kStopCaption = QStringLiteral("Abbruch");

// Runs the event loop, as the program's exec() does, until `done` holds or
// `ms` have passed; `done` is looked at between the events the loop
// handles, so between two steps of a series. False on the timeout.
bool runUntil(const std::function<bool()>& done, int ms = 60000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer look;
  look.setInterval(0);
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done()) loop.exit(0);
  });
  QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
  look.start();
  return loop.exec() == 0;
}

bool seriesRunning(const WindowFixture& f) { return f.window.game().isSeriesRunning(); }

// Starts a series by a click on its button and lets it run until it has
// counted `games` games and is in the middle of the next one, its board
// neither empty nor full: a stop now falls in a game still being played.
bool startSeriesAndPlay(WindowFixture& f, int games) {
  QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
  return runUntil([&] {
    const GameState& s = f.state();
    return s.phase == Phase::Series && gamesCounted(s) >= games && marks(s.board) > 0 &&
           hasEmptyCell(s.board);
  });
}

bool waitForSeriesEnd(WindowFixture& f, int ms = 60000) {
  return runUntil([&] { return !seriesRunning(f); }, ms);
}

}  // namespace

class SeriesWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void stopClickStopsTheSeriesAfterItsGame() {
    WindowFixture f;
    // Interactive scores are discarded when a series starts.
    QVERIFY(f.playCross(1));
    QVERIFY(startSeriesAndPlay(f, 20));
    QCOMPARE(seriesButton(f.window)->text(), kStopCaption);
    QCOMPARE(f.state().phase, Phase::Series);
    QVERIFY(!f.active());
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
    QVERIFY(seriesTimer(f.window)->isActive());
    const int atStop = gamesCounted(f.state());
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    // The caption changes at once; the series ends after its game.
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    QCOMPARE(f.state().phase, Phase::SeriesStopping);
    QVERIFY(seriesTimer(f.window)->isActive());

    QVERIFY(waitForSeriesEnd(f));
    const GameState& s = f.state();
    QCOMPARE(s.phase, Phase::Over);
    QVERIFY(!seriesTimer(f.window)->isActive());
    QVERIFY(!f.active());
    QVERIFY(s.score.draws >= 20);
    // Full intelligence draws every game.
    QCOMPARE(s.score.crossWins + s.score.circleWins, 0);
    // The stopping game was played out and counted, and no other begun.
    QCOMPARE(marks(s.board), 9);
    QCOMPARE(gamesCounted(s), atStop + 1);
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    // The counts stay on display.
    QTRY_COMPARE(grab(scoreView(f.window)),
                 renderScore(scoreView(f.window)->size(), f.window.devicePixelRatioF(), s.score)
                     .convertToFormat(QImage::Format_RGB32));
  }

  // Between two games, with the last one counted and its full board still
  // shown, a stop ends the series before another game begins.
  void stopBetweenGamesEndsTheSeriesAtOnce() {
    WindowFixture f;
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(runUntil([&] {
      const GameState& s = f.state();
      return s.phase == Phase::Series && gamesCounted(s) >= 3 && !hasEmptyCell(s.board);
    }));
    const int atStop = gamesCounted(f.state());
    const Board counted = f.state().board;
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    QVERIFY(waitForSeriesEnd(f));
    QCOMPARE(f.state().phase, Phase::Over);
    QCOMPARE(gamesCounted(f.state()), atStop);
    QCOMPARE(f.state().board, counted);
    QVERIFY(!seriesTimer(f.window)->isActive());
  }

  void duringASeriesTheBoardIgnoresClicks() {
    WindowFixture f;
    QVERIFY(startSeriesAndPlay(f, 3));
    const Board before = f.state().board;
    for (int n = 1; n <= 9; ++n) f.clickCell(n);
    QCOMPARE(f.state().board, before);
    QCOMPARE(f.state().phase, Phase::Series);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(waitForSeriesEnd(f));
  }

  void newGameStopsTheSeriesWithoutStartingAGame() {
    WindowFixture f;
    QVERIFY(startSeriesAndPlay(f, 2));
    const int atStop = gamesCounted(f.state());
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    // The series is stopping: its button no longer offers "Abbruch".
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    QCOMPARE(f.state().phase, Phase::SeriesStopping);
    QVERIFY(waitForSeriesEnd(f));
    QVERIFY(!f.active());
    QCOMPARE(f.state().phase, Phase::Over);
    QCOMPARE(marks(f.state().board), 9);
    QCOMPARE(gamesCounted(f.state()), atStop + 1);
    QVERIFY(!clockTimer(f.window)->isActive());
    // With the series over, "Neues Spiel" starts a game again.
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QVERIFY(f.active());
    QCOMPARE(f.state().board, kEmptyBoard);
  }

  void secondNewGameWaitsForTheSeriesToEnd() {
    WindowFixture f;
    QVERIFY(startSeriesAndPlay(f, 2));
    const int atStop = gamesCounted(f.state());
    const Board stopped = f.state().board;
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);  // stop request
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);  // a new game, please
    // The stopped series still plays its game on the same board.
    QVERIFY(!f.active());
    QCOMPARE(f.state().board, stopped);
    QCOMPARE(f.state().phase, Phase::SeriesStopping);
    QVERIFY(waitForSeriesEnd(f));
    // Started as soon as the series had ended, on a fresh board, with the
    // series' last game counted first.
    QVERIFY(f.active());
    QVERIFY(clockTimer(f.window)->isActive());
    QVERIFY(!seriesTimer(f.window)->isActive());
    QCOMPARE(gamesCounted(f.state()), atStop + 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(resultLabel(f.window)->text().isEmpty());
    QVERIFY(f.playCross(5));
    QCOMPARE(marks(f.state().board), 2);
  }

  void seriesAskedForWhileOneStopsStartsOnceItHasEnded() {
    WindowFixture f;
    QVERIFY(startSeriesAndPlay(f, 3));
    const int atStop = gamesCounted(f.state());
    const Board stopped = f.state().board;
    // What each step leaves: the first series finishing its game, then the
    // second one from its first position.
    struct Seen {
      Phase phase;
      Board board;
      Score score;
    };
    std::vector<Seen> seen;
    QObject::connect(seriesTimer(f.window), &QTimer::timeout, &f.window, [&] {
      seen.push_back({f.state().phase, f.state().board, f.state().score});
    });
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);  // "Abbruch"
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);  // a new series, please
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    QCOMPARE(f.state().board, stopped);
    QCOMPARE(gamesCounted(f.state()), atStop);
    QVERIFY(runUntil([&] { return gamesCounted(f.state()) < atStop; }));
    QCOMPARE(f.state().phase, Phase::Series);
    QCOMPARE(seriesButton(f.window)->text(), kStopCaption);
    QVERIFY(seriesTimer(f.window)->isActive());

    // The old series' game went on from where it was stopped, with the old
    // counts, until the new series began on an empty board from zero.
    std::size_t restart = 0;
    while (restart < seen.size() && seen[restart].phase == Phase::SeriesStopping) ++restart;
    QVERIFY2(restart > 0, "the new series began before the stopped one played on");
    QVERIFY(restart < seen.size());
    for (std::size_t i = 0; i < restart; ++i) {
      QCOMPARE(seen[i].score.crossWins + seen[i].score.draws + seen[i].score.circleWins, atStop);
      for (int cell = 0; cell < kCellCount; ++cell)
        if (stopped[cell] != Mark::Empty) QCOMPARE(seen[i].board[cell], stopped[cell]);
    }
    QCOMPARE(seen[restart].phase, Phase::Series);
    QCOMPARE(seen[restart].score, Score{});
    QVERIFY(marks(seen[restart].board) <= 2);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(waitForSeriesEnd(f));
  }

  // Every step's position reaches the screen while the series runs: the
  // board view's pixels change as it goes, each time to a position the
  // series has just played.
  void seriesPaintsItsPositionsAsItGoes() {
    WindowFixture f;
    BoardView* view = boardView(f.window);
    std::vector<Board> played{kEmptyBoard};
    QObject::connect(seriesTimer(f.window), &QTimer::timeout, &f.window,
                     [&] { played.push_back(view->board()); });
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    std::set<Board> shown;
    QImage last = boardOnScreen(f.window);
    int changes = 0;
    for (int look = 0; look < 12; ++look) {
      const std::size_t since = played.size();
      QTest::qWait(20);
      QVERIFY(seriesRunning(f));
      QVERIFY(played.size() > since);
      const QImage screen = boardOnScreen(f.window);
      // The position painted last: one of this wait's, or the one before,
      // which a position that fills the board leaves on screen. The latest
      // are the likeliest, so they are tried first.
      const std::size_t from = since > 2 ? since - 2 : 0;
      std::set<Board> tried;
      bool matched = false;
      for (std::size_t i = played.size(); i > from && !matched; --i) {
        const Board& board = played[i - 1];
        if (!tried.insert(board).second) continue;
        matched = worstChannel(screen,
                               renderBoard(view->size(), screen.devicePixelRatio(), board)) <= 3;
        if (matched) shown.insert(board);
      }
      QVERIFY2(matched, qPrintable(QStringLiteral("look %1: the screen shows none of the %2 "
                                                  "positions just played")
                                       .arg(look)
                                       .arg(tried.size())));
      if (screen != last) ++changes;
      last = screen;
    }
    QVERIFY2(shown.size() >= 2 && changes >= 2,
             qPrintable(QStringLiteral("%1 positions shown, %2 changes on screen")
                            .arg(shown.size())
                            .arg(changes)));
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(waitForSeriesEnd(f));
  }

  // At full intelligence every game is a draw, so a series nobody stops
  // ends by itself at the draw limit.
  void unstoppedSeriesEndsAtTheDrawLimit() {
    WindowFixture f;
    QCOMPARE(intelligenceField(f.window)->value(), 100);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QCOMPARE(seriesButton(f.window)->text(), kStopCaption);
    QVERIFY(waitForSeriesEnd(f, 280000));
    const GameState& s = f.state();
    QCOMPARE(s.score, (Score{0, kSeriesDrawLimit, 0}));
    QCOMPARE(s.phase, Phase::Over);
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    QVERIFY(!seriesTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
  }

  void closingDuringASeriesEndsTheEventLoop() {
    // Closing the window stops the series, and the program's event loop
    // returns instead of playing on without a window.
    WindowFixture f;
    QElapsedTimer sinceClose;
    bool runningAtClose = false;
    int gamesAtClose = -1;
    bool watchdogFired = false;
    QTimer::singleShot(0, &f.window,
                       [&] { QTest::mouseClick(seriesButton(f.window), Qt::LeftButton); });
    QTimer::singleShot(100, &f.window, [&] {
      runningAtClose = f.state().phase == Phase::Series && seriesTimer(f.window)->isActive();
      gamesAtClose = gamesCounted(f.state());
      sinceClose.start();
      f.window.close();
    });
    // Should the loop not return, this ends it, so the test reports
    // rather than hangs.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      watchdogFired = true;
      QCoreApplication::exit(2);
    });
    watchdog.start(5000);
    const int code = QApplication::exec();
    const qint64 elapsed = sinceClose.isValid() ? sinceClose.elapsed() : -1;
    watchdog.stop();
    QVERIFY(runningAtClose);
    QVERIFY2(!watchdogFired, "the event loop did not return after the close");
    QCOMPARE(code, 0);
    QVERIFY2(elapsed >= 0 && elapsed < 1000, qPrintable(QString::number(elapsed)));
    QVERIFY(f.window.isHidden());
    // What the loop left pending starts nothing either.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!seriesTimer(f.window)->isActive());
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
    QVERIFY(gamesCounted(f.state()) - gamesAtClose <= 1);
  }
};

QTEST_MAIN(SeriesWindowTest)
#include "tst_series_window.moc"
