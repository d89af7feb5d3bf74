// SPDX-License-Identifier: GPL-3.0-or-later
// Interactive games played headless: start, clicks, the computer's ticks,
// evaluation and scoring, and the game clock.
#include <QTest>

#include <cstdint>

#include "fakes.h"

using namespace tictac;
using tictac::test::Fixture;
using tictac::test::SeededFixture;

namespace {

// Clicks on the cells given as digits, each for the side to move.
void Click(Fixture& f, const QString& cells) {
  for (QChar c : cells) f.game.PlaceMark(c.digitValue() - 1);
}

}  // namespace

class GameTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithAnEmptyBoardAndTheCrossToMove() {
    Fixture f;
    QCOMPARE(f.random.randomized, 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QCOMPARE(f.state().resultText, std::string());
    QCOMPARE(f.view.result, std::string());
    QCOMPARE(f.state().crossWins, 0);
    QCOMPARE(f.state().circleWins, 0);
    QCOMPARE(f.state().draws, 0);
    QVERIFY(!f.state().computerToMove);
    QVERIFY(f.state().gameActive);
    QVERIFY(f.view.timerRunning);
    QVERIFY(f.state().seriesIdle);
    QCOMPARE(f.game.ElapsedText(f.ticks.now), std::string("00:00:00"));
  }

  void computerBeginsOpensFromTheBook_data() {
    QTest::addColumn<int>("draw");
    for (int d : {0, 4, 8}) QTest::addRow("draw %d opens on cell %d", d, d + 1) << d;
  }
  void computerBeginsOpensFromTheBook() {
    QFETCH(int, draw);
    Fixture f;
    f.random.strict = true;
    f.controls.computerBegins = true;
    f.game.NewGame();
    QVERIFY(f.state().computerToMove);  // read at the new game
    f.random.ints = {draw};
    f.computer.ComputerTurn();
    Board expected = kEmptyBoard;
    expected[draw] = kCircle;
    QCOMPARE(f.state().board, expected);
    QCOMPARE(f.random.belowCalls, std::vector<int>{9});  // drawn over "123456789"
    QVERIFY(!f.state().computerToMove);
  }

  void computerBeginsIsReadAtEachNewGame() {
    Fixture f;
    f.controls.computerBegins = true;
    QVERIFY(!f.state().computerToMove);  // the running game keeps its side
    f.game.NewGame();
    QVERIFY(f.state().computerToMove);
    f.controls.computerBegins = false;
    f.game.NewGame();
    QVERIFY(!f.state().computerToMove);
  }

  void crossWinsAgainstTheRulesWith34978() {
    Fixture f;
    f.random.strict = true;  // book and rules only: no random draw allowed
    const int crosses[] = {3, 4, 9, 7, 8};
    const int answers[] = {5, 1, 6, 2};
    for (int i = 0; i < 5; ++i) {
      f.game.PlaceMark(crosses[i] - 1);
      if (i == 4) break;
      const Board before = f.state().board;
      f.computer.ComputerTurn();
      QCOMPARE(f.state().board[answers[i] - 1], kCircle);
      Board after = before;
      after[answers[i] - 1] = kCircle;
      QCOMPARE(f.state().board, after);
    }
    QCOMPARE(f.state().board, Board("221122111"));
    QCOMPARE(f.state().resultText, kTextCrossWins);
    QCOMPARE(f.state().crossWins, 1);
    QVERIFY(!f.state().gameActive);
  }

  void eachResultIsLabelledAndCountedOnce_data() {
    QTest::addColumn<bool>("computerBegins");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("crossWins");
    QTest::addColumn<int>("circleWins");
    QTest::addColumn<int>("draws");
    QTest::newRow("cross line: Gratulation!") << false << "14253"
                                              << "Gratulation!" << 1 << 0 << 0;
    QTest::newRow("circle line: Schade!") << false << "142596"
                                          << "Schade!" << 0 << 1 << 0;
    QTest::newRow("full board: Unentschieden") << false << "132465798"
                                               << "Unentschieden" << 0 << 0 << 1;
    QTest::newRow("circle opens and wins") << true << "41526"
                                           << "Schade!" << 0 << 1 << 0;
  }
  void eachResultIsLabelledAndCountedOnce() {
    QFETCH(bool, computerBegins);
    QFETCH(QString, clicks);
    QFETCH(QString, text);
    QFETCH(int, crossWins);
    QFETCH(int, circleWins);
    QFETCH(int, draws);
    Fixture f;
    f.controls.computerBegins = computerBegins;
    f.game.NewGame();
    Click(f, clicks.left(clicks.size() - 1));
    QVERIFY(f.state().gameActive);
    QCOMPARE(f.state().resultText, std::string());
    Click(f, clicks.right(1));
    // Repaints after the end draw again but do not score again.
    f.game.RepaintBoardView();
    f.game.RepaintBoardView();
    QCOMPARE(f.state().resultText, text.toStdString());
    QCOMPARE(f.view.result, text.toStdString());
    QCOMPARE(f.state().crossWins, crossWins);
    QCOMPARE(f.state().circleWins, circleWins);
    QCOMPARE(f.state().draws, draws);
    QVERIFY(!f.state().gameActive);
    QVERIFY(!f.view.timerRunning);
  }

  void clicksAfterTheEndAreIgnored() {
    Fixture f;
    Click(f, "14253");
    QVERIFY(!f.state().gameActive);
    const Board board = f.state().board;
    const bool toMove = f.state().computerToMove;
    const int draws = f.view.boardDraws;
    f.game.PlaceMark(8);
    QCOMPARE(f.state().board, board);
    QCOMPARE(f.state().computerToMove, toMove);
    QCOMPARE(f.view.boardDraws, draws);  // not even a repaint
    QCOMPARE(f.state().crossWins, 1);
  }

  void clicksThatWriteNothingStillRepaint_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("occupied cell") << 0;
    QTest::newRow("index below the board") << -1;
    QTest::newRow("index past the board") << 9;
  }
  void clicksThatWriteNothingStillRepaint() {
    QFETCH(int, index);
    Fixture f;
    Click(f, "15");
    const Board board = f.state().board;
    QCOMPARE(board, Board("100020000"));
    const int boardDraws = f.view.boardDraws;
    const int scoreDraws = f.view.scoreDraws;
    f.game.PlaceMark(index);
    QCOMPARE(f.state().board, board);
    QVERIFY(!f.state().computerToMove);
    QCOMPARE(f.view.boardDraws, boardDraws + 1);
    QCOMPARE(f.view.scoreDraws, scoreDraws + 1);
  }

  void clickPlaysForTheSideToMove() {
    Fixture f;
    f.controls.computerBegins = true;
    f.game.NewGame();
    f.game.PlaceMark(4);
    QCOMPARE(f.state().board, Board("000020000"));
    QVERIFY(!f.state().computerToMove);
    f.game.PlaceMark(0);
    QCOMPARE(f.state().board, Board("100020000"));
    QVERIFY(f.state().computerToMove);
  }

  void countersSurviveNewGames() {
    Fixture f;
    Click(f, "14253");  // cross wins
    f.game.NewGame();
    Click(f, "142596");  // circle wins
    f.game.NewGame();
    Click(f, "13");  // abandoned: not scored
    f.game.NewGame();
    Click(f, "132465798");  // draw
    f.game.NewGame();
    QCOMPARE(f.state().crossWins, 1);
    QCOMPARE(f.state().circleWins, 1);
    QCOMPARE(f.state().draws, 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QCOMPARE(f.state().resultText, std::string());
    QVERIFY(f.state().gameActive);
  }

  void newGameDuringASeriesOnlyAsksItToStop() {
    SeededFixture f;
    f.random.Seed(1);
    bool checked = false;
    f.view.onPump = [&] {
      if (checked) return;
      checked = true;
      const Board board = f.state().board;
      const int draws = f.view.boardDraws;
      f.game.NewGame();
      QVERIFY(f.state().seriesIdle);
      QVERIFY(!f.state().gameActive);
      QVERIFY(!f.view.seriesCaption);  // "Abbruch" is gone with the request
      QCOMPARE(f.state().board, board);
      QCOMPARE(f.view.boardDraws, draws);
      QCOMPARE(f.state().crossWins + f.state().circleWins + f.state().draws, 0);
    };
    f.computer.RunSeries();
    QVERIFY(checked);
    QVERIFY(!f.state().gameActive);  // the request started no game
    f.game.NewGame();
    QVERIFY(f.state().gameActive);
    QCOMPARE(f.state().board, kEmptyBoard);
  }

  void ticksWhileTheCrossIsToMoveOnlyRefreshTheClock() {
    Fixture f;
    f.random.strict = true;
    Click(f, "1");
    f.computer.ComputerTurn();  // circle answers 5
    QVERIFY(!f.state().computerToMove);
    const Board board = f.state().board;
    const int draws = f.view.boardDraws;
    const auto calls = f.random.belowCalls;
    f.ticks.now += 65000;
    f.computer.ComputerTurn();
    f.computer.ComputerTurn();
    QCOMPARE(f.view.clock, std::string("00:01:05"));
    QCOMPARE(f.state().board, board);
    QVERIFY(!f.state().computerToMove);
    QCOMPARE(f.view.boardDraws, draws);
    QCOMPARE(f.random.belowCalls, calls);
  }

  void computerToMoveFlipsAfterTheWinningMove() {
    Fixture f;
    f.random.strict = true;
    Click(f, "14259");  // crosses 1 2 9, circles 4 5: the circle wins at 6
    QVERIFY(f.state().computerToMove);
    f.computer.ComputerTurn();
    QCOMPARE(f.state().board, Board("110222001"));
    QCOMPARE(f.state().resultText, kTextCircleWins);
    QVERIFY(!f.state().gameActive);
    QVERIFY(!f.state().computerToMove);
  }

  void clockReadsTheTimeSinceTheGameStarted_data() {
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
  void clockReadsTheTimeSinceTheGameStarted() {
    QFETCH(quint32, start);
    QFETCH(quint32, now);
    QFETCH(int, msOfDay);
    QFETCH(QString, text);
    QCOMPARE(ElapsedMsOfDay(now, start), msOfDay);
    Fixture f;
    f.ticks.now = start;
    f.game.NewGame();  // the game starts at `start`
    QCOMPARE(f.game.ElapsedText(now), text.toStdString());
  }

  void clockRunsFromTheStartOfTheGame() {
    Fixture f;
    f.ticks.now = 0xFFFFFFFFu - 500;
    f.game.NewGame();
    f.ticks.now = 1500;  // 2001 ms later, across the wrap
    f.computer.ComputerTurn();
    QCOMPARE(f.view.clock, std::string("00:00:02"));
  }
};

QTEST_APPLESS_MAIN(GameTest)
#include "tst_game.moc"
