// Interactive games played headless: start, clicks, the computer's ticks,
// evaluation and scoring, and the game clock.
#include <QTest>

#include <cstdint>

#include "fakes.h"

using namespace tictac;
using tictac::test::TFixture;
using tictac::test::TSeededFixture;

namespace {

// Clicks on the cells given as digits, each for the side to move.
void Click(TFixture& f, const QString& cells) {
  for (QChar c : cells) f.game.PlaceMark(c.digitValue() - 1);
}

}  // namespace

class TstGame : public QObject {
  Q_OBJECT
 private slots:
  void startsWithAnEmptyBoardAndTheCrossToMove() {
    TFixture f;
    QCOMPARE(f.random.randomized, 1);
    QCOMPARE(f.state().Board, kEmptyBoard);
    QCOMPARE(f.state().ResultText, std::string());
    QCOMPARE(f.view.result, std::string());
    QCOMPARE(f.state().CrossWins, 0);
    QCOMPARE(f.state().CircleWins, 0);
    QCOMPARE(f.state().Draws, 0);
    QVERIFY(!f.state().ComputerToMove);
    QVERIFY(f.state().GameActive);
    QVERIFY(f.view.timerRunning);
    QVERIFY(f.state().SeriesIdle);
    QCOMPARE(f.game.ElapsedText(f.ticks.now), std::string("00:00:00"));
  }

  void computerBeginsOpensFromTheBook_data() {
    QTest::addColumn<int>("draw");
    for (int d : {0, 4, 8}) QTest::addRow("draw %d opens on cell %d", d, d + 1) << d;
  }
  void computerBeginsOpensFromTheBook() {
    QFETCH(int, draw);
    TFixture f;
    f.random.strict = true;
    f.controls.computerBegins = true;
    f.game.NewGame();
    QVERIFY(f.state().ComputerToMove);  // read at the new game
    f.random.ints = {draw};
    f.computer.ComputerTurn();
    TBoard expected = kEmptyBoard;
    expected[draw] = kCircle;
    QCOMPARE(f.state().Board, expected);
    QCOMPARE(f.random.belowCalls, std::vector<int>{9});  // drawn over "123456789"
    QVERIFY(!f.state().ComputerToMove);
  }

  void computerBeginsIsReadAtEachNewGame() {
    TFixture f;
    f.controls.computerBegins = true;
    QVERIFY(!f.state().ComputerToMove);  // the running game keeps its side
    f.game.NewGame();
    QVERIFY(f.state().ComputerToMove);
    f.controls.computerBegins = false;
    f.game.NewGame();
    QVERIFY(!f.state().ComputerToMove);
  }

  void crossWinsAgainstTheRulesWith34978() {
    TFixture f;
    f.random.strict = true;  // book and rules only: no random draw allowed
    const int crosses[] = {3, 4, 9, 7, 8};
    const int answers[] = {5, 1, 6, 2};
    for (int i = 0; i < 5; ++i) {
      f.game.PlaceMark(crosses[i] - 1);
      if (i == 4) break;
      const TBoard before = f.state().Board;
      f.computer.ComputerTurn();
      QCOMPARE(f.state().Board[answers[i] - 1], kCircle);
      TBoard after = before;
      after[answers[i] - 1] = kCircle;
      QCOMPARE(f.state().Board, after);
    }
    QCOMPARE(f.state().Board, TBoard("221122111"));
    QCOMPARE(f.state().ResultText, kTextCrossWins);
    QCOMPARE(f.state().CrossWins, 1);
    QVERIFY(!f.state().GameActive);
  }

  void eachResultIsLabelledAndCountedOnce_data() {
    QTest::addColumn<bool>("computerBegins");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("crossWins");
    QTest::addColumn<int>("circleWins");
    QTest::addColumn<int>("draws");
    QTest::newRow("cross line: Gratulation!") << false << "14253" << "Gratulation!" << 1 << 0 << 0;
    QTest::newRow("circle line: Schade!") << false << "142596" << "Schade!" << 0 << 1 << 0;
    QTest::newRow("full board: Unentschieden") << false << "132465798" << "Unentschieden" << 0 << 0 << 1;
    QTest::newRow("circle opens and wins") << true << "41526" << "Schade!" << 0 << 1 << 0;
  }
  void eachResultIsLabelledAndCountedOnce() {
    QFETCH(bool, computerBegins);
    QFETCH(QString, clicks);
    QFETCH(QString, text);
    QFETCH(int, crossWins);
    QFETCH(int, circleWins);
    QFETCH(int, draws);
    TFixture f;
    f.controls.computerBegins = computerBegins;
    f.game.NewGame();
    Click(f, clicks.left(clicks.size() - 1));
    QVERIFY(f.state().GameActive);
    QCOMPARE(f.state().ResultText, std::string());
    Click(f, clicks.right(1));
    // Repaints after the end draw again but do not score again.
    f.game.RepaintBoardView();
    f.game.RepaintBoardView();
    QCOMPARE(f.state().ResultText, text.toStdString());
    QCOMPARE(f.view.result, text.toStdString());
    QCOMPARE(f.state().CrossWins, crossWins);
    QCOMPARE(f.state().CircleWins, circleWins);
    QCOMPARE(f.state().Draws, draws);
    QVERIFY(!f.state().GameActive);
    QVERIFY(!f.view.timerRunning);
  }

  void clicksAfterTheEndAreIgnored() {
    TFixture f;
    Click(f, "14253");
    QVERIFY(!f.state().GameActive);
    const TBoard board = f.state().Board;
    const bool toMove = f.state().ComputerToMove;
    const int draws = f.view.boardDraws;
    f.game.PlaceMark(8);
    QCOMPARE(f.state().Board, board);
    QCOMPARE(f.state().ComputerToMove, toMove);
    QCOMPARE(f.view.boardDraws, draws);  // not even a repaint
    QCOMPARE(f.state().CrossWins, 1);
  }

  void clicksThatWriteNothingStillRepaint_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("occupied cell") << 0;
    QTest::newRow("index below the board") << -1;
    QTest::newRow("index past the board") << 9;
  }
  void clicksThatWriteNothingStillRepaint() {
    QFETCH(int, index);
    TFixture f;
    Click(f, "15");
    const TBoard board = f.state().Board;
    QCOMPARE(board, TBoard("100020000"));
    const int boardDraws = f.view.boardDraws;
    const int scoreDraws = f.view.scoreDraws;
    f.game.PlaceMark(index);
    QCOMPARE(f.state().Board, board);
    QVERIFY(!f.state().ComputerToMove);
    QCOMPARE(f.view.boardDraws, boardDraws + 1);
    QCOMPARE(f.view.scoreDraws, scoreDraws + 1);
  }

  void clickPlaysForTheSideToMove() {
    TFixture f;
    f.controls.computerBegins = true;
    f.game.NewGame();
    f.game.PlaceMark(4);
    QCOMPARE(f.state().Board, TBoard("000020000"));
    QVERIFY(!f.state().ComputerToMove);
    f.game.PlaceMark(0);
    QCOMPARE(f.state().Board, TBoard("100020000"));
    QVERIFY(f.state().ComputerToMove);
  }

  void countersSurviveNewGames() {
    TFixture f;
    Click(f, "14253");          // cross wins
    f.game.NewGame();
    Click(f, "142596");         // circle wins
    f.game.NewGame();
    Click(f, "13");             // abandoned: not scored
    f.game.NewGame();
    Click(f, "132465798");      // draw
    f.game.NewGame();
    QCOMPARE(f.state().CrossWins, 1);
    QCOMPARE(f.state().CircleWins, 1);
    QCOMPARE(f.state().Draws, 1);
    QCOMPARE(f.state().Board, kEmptyBoard);
    QCOMPARE(f.state().ResultText, std::string());
    QVERIFY(f.state().GameActive);
  }

  void newGameDuringASeriesOnlyAsksItToStop() {
    TSeededFixture f;
    f.random.Seed(1);
    bool checked = false;
    f.view.onPump = [&] {
      if (checked) return;
      checked = true;
      const TBoard board = f.state().Board;
      const int draws = f.view.boardDraws;
      f.game.NewGame();
      QVERIFY(f.state().SeriesIdle);
      QVERIFY(!f.state().GameActive);
      QVERIFY(!f.view.seriesCaption);  // "Abbruch" is gone with the request
      QCOMPARE(f.state().Board, board);
      QCOMPARE(f.view.boardDraws, draws);
      QCOMPARE(f.state().CrossWins + f.state().CircleWins + f.state().Draws, 0);
    };
    f.computer.RunSeries();
    QVERIFY(checked);
    QVERIFY(!f.state().GameActive);  // the request started no game
    f.game.NewGame();
    QVERIFY(f.state().GameActive);
    QCOMPARE(f.state().Board, kEmptyBoard);
  }

  void ticksWhileTheCrossIsToMoveOnlyRefreshTheClock() {
    TFixture f;
    f.random.strict = true;
    Click(f, "1");
    f.computer.ComputerTurn();  // circle answers 5
    QVERIFY(!f.state().ComputerToMove);
    const TBoard board = f.state().Board;
    const int draws = f.view.boardDraws;
    const auto calls = f.random.belowCalls;
    f.ticks.now += 65000;
    f.computer.ComputerTurn();
    f.computer.ComputerTurn();
    QCOMPARE(f.view.clock, std::string("00:01:05"));
    QCOMPARE(f.state().Board, board);
    QVERIFY(!f.state().ComputerToMove);
    QCOMPARE(f.view.boardDraws, draws);
    QCOMPARE(f.random.belowCalls, calls);
  }

  void computerToMoveFlipsAfterTheWinningMove() {
    TFixture f;
    f.random.strict = true;
    Click(f, "14259");  // crosses 1 2 9, circles 4 5: the circle wins at 6
    QVERIFY(f.state().ComputerToMove);
    f.computer.ComputerTurn();
    QCOMPARE(f.state().Board, TBoard("110222001"));
    QCOMPARE(f.state().ResultText, kTextCircleWins);
    QVERIFY(!f.state().GameActive);
    QVERIFY(!f.state().ComputerToMove);
  }

  void clock_data() {
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<int>("msOfDay");
    QTest::addColumn<QString>("text");
    constexpr quint32 kHour = 3600000;
    QTest::newRow("0 s") << 5000u << 5000u << 0 << "00:00:00";
    QTest::newRow("59 s") << 5000u << 64000u << 59000 << "00:00:59";
    QTest::newRow("999 ms still reads 0 s") << 0u << 999u << 999 << "00:00:00";
    QTest::newRow("one hour") << 0u << kHour << int(kHour) << "01:00:00";
    QTest::newRow("23:59:59") << 0u << 86399000u << 86399000 << "23:59:59";
    QTest::newRow("24 hours wrap to 00:00:00") << 0u << 24 * kHour << 0 << "00:00:00";
    QTest::newRow("25 hours read 01:00:00") << 7u << 25 * kHour + 7 << int(kHour) << "01:00:00";
    QTest::newRow("tick counter wraps under the game")
        << 0xFFFFFFFFu - 1999 << 3000u << 5000 << "00:00:05";
  }
  void clock() {
    QFETCH(quint32, start);
    QFETCH(quint32, now);
    QFETCH(int, msOfDay);
    QFETCH(QString, text);
    QCOMPARE(ElapsedMsOfDay(now, start), msOfDay);
    TFixture f;
    f.state().StartTick = start;
    QCOMPARE(f.game.ElapsedText(now), text.toStdString());
  }

  void clockRunsFromTheStartOfTheGame() {
    TFixture f;
    f.ticks.now = 0xFFFFFFFFu - 500;
    f.game.NewGame();
    f.ticks.now = 1500;  // 2001 ms later, across the wrap
    f.computer.ComputerTurn();
    QCOMPARE(f.view.clock, std::string("00:00:02"));
  }
};

QTEST_APPLESS_MAIN(TstGame)
#include "tst_game.moc"
