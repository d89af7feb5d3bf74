// SPDX-License-Identifier: GPL-3.0-or-later
// Interactive games played headless: new games, clicks, the computer's
// replies, evaluation and scoring.
#include <QTest>

#include <vector>

#include "fakes.h"

using namespace tictac;
using tictac::test::board;
using tictac::test::Fixture;
using tictac::test::gamesCounted;
using tictac::test::SeededFixture;
Q_DECLARE_METATYPE(tictac::Result)
Q_DECLARE_METATYPE(tictac::Phase)

namespace {

// Clicks on the cells given as digits (as numbered on screen), each for
// the side to move.
void click(Fixture& f, const QString& cells) {
  for (QChar c : cells) f.game.placeMark(c.digitValue() - 1);
}

}  // namespace

class GameTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithNoGameAnEmptyBoardAndNoCounts() {
    const Game game;
    QCOMPARE(game.state().board, kEmptyBoard);
    QCOMPARE(game.state().phase, Phase::Over);
    QCOMPARE(game.state().result, Result::Open);
    QCOMPARE(game.state().score, Score{});
    QVERIFY(!game.isActive());
    QVERIFY(!game.isSeriesRunning());
    QCOMPARE(game.markToMove(), Mark::Empty);
  }

  void newGameGivesTheFirstMoveToTheSideChosen_data() {
    QTest::addColumn<bool>("computerBegins");
    QTest::addColumn<Phase>("phase");
    QTest::newRow("player begins: the cross") << false << Phase::CrossToMove;
    QTest::newRow("computer begins: the circle") << true << Phase::CircleToMove;
  }
  void newGameGivesTheFirstMoveToTheSideChosen() {
    QFETCH(bool, computerBegins);
    QFETCH(Phase, phase);
    Fixture f;
    // From a finished game with a result shown, and from one in progress.
    f.game.newGame(false);
    click(f, "14253");
    QCOMPARE(f.state().result, Result::CrossWin);
    f.game.newGame(computerBegins);
    QCOMPARE(f.state().phase, phase);
    QCOMPARE(f.state().board, kEmptyBoard);
    QCOMPARE(f.state().result, Result::Open);
    f.game.newGame(!computerBegins);
    f.game.placeMark(0);
    f.game.newGame(computerBegins);
    QCOMPARE(f.state().phase, phase);
    QCOMPARE(f.state().board, kEmptyBoard);
  }

  void computerBeginsOpensFromTheBook_data() {
    QTest::addColumn<int>("draw");
    for (int d : {0, 4, 8}) QTest::addRow("draw %d opens on cell %d", d, d + 1) << d;
  }
  void computerBeginsOpensFromTheBook() {
    QFETCH(int, draw);
    Fixture f;
    f.random.strict = true;
    f.game.newGame(true);
    f.random.ints = {draw};
    QCOMPARE(playComputerTurn(f.game, 100, f.random), draw);
    Board expected = kEmptyBoard;
    expected[draw] = Mark::Circle;
    QCOMPARE(f.state().board, expected);
    QCOMPARE(f.random.belowCalls, std::vector<int>{9});  // drawn over "123456789"
    QCOMPARE(f.state().phase, Phase::CrossToMove);
  }

  void crossWinsAgainstTheRulesWith34978() {
    Fixture f;
    f.random.strict = true;  // book and rules only: no random draw allowed
    f.game.newGame(false);
    const int crosses[] = {3, 4, 9, 7, 8};
    const int answers[] = {5, 1, 6, 2};
    for (int i = 0; i < 5; ++i) {
      QVERIFY(f.game.placeMark(crosses[i] - 1));
      if (i == 4) break;
      const Board before = f.state().board;
      QCOMPARE(playComputerTurn(f.game, 100, f.random), answers[i] - 1);
      Board after = before;
      after[answers[i] - 1] = Mark::Circle;
      QCOMPARE(f.state().board, after);
    }
    QCOMPARE(f.state().board, board("221122111"));
    QCOMPARE(f.state().result, Result::CrossWin);
    QCOMPARE(f.state().score, (Score{1, 0, 0}));
    QCOMPARE(f.state().phase, Phase::Over);
  }

  void eachResultIsCountedOnce_data() {
    QTest::addColumn<bool>("computerBegins");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<Result>("result");
    QTest::addColumn<int>("crossWins");
    QTest::addColumn<int>("circleWins");
    QTest::addColumn<int>("draws");
    QTest::newRow("cross line") << false << "14253" << Result::CrossWin << 1 << 0 << 0;
    QTest::newRow("circle line") << false << "142596" << Result::CircleWin << 0 << 1 << 0;
    QTest::newRow("full board") << false << "132465798" << Result::Draw << 0 << 0 << 1;
    QTest::newRow("circle opens and wins") << true << "41526" << Result::CircleWin << 0 << 1 << 0;
    QTest::newRow("a line made by the last cell is a win, not a draw")
        << false << "132457689" << Result::CrossWin << 1 << 0 << 0;
  }
  void eachResultIsCountedOnce() {
    QFETCH(bool, computerBegins);
    QFETCH(QString, clicks);
    QFETCH(Result, result);
    QFETCH(int, crossWins);
    QFETCH(int, circleWins);
    QFETCH(int, draws);
    Fixture f;
    f.game.newGame(computerBegins);
    click(f, clicks.left(clicks.size() - 1));
    QVERIFY(f.game.isActive());
    QCOMPARE(f.state().result, Result::Open);
    QCOMPARE(gamesCounted(f.state()), 0);
    click(f, clicks.right(1));
    // Whatever comes after the end scores nothing again.
    click(f, "123456789");
    QCOMPARE(playComputerTurn(f.game, 100, f.random), -1);
    QCOMPARE(f.state().result, result);
    QCOMPARE(f.state().score, (Score{crossWins, draws, circleWins}));
    QCOMPARE(f.state().phase, Phase::Over);
    QVERIFY(!f.game.isActive());
  }

  void clicksAfterTheEndAreIgnored() {
    Fixture f;
    f.game.newGame(false);
    click(f, "14253");
    QVERIFY(!f.game.isActive());
    const GameState before = f.state();
    QVERIFY(!f.game.placeMark(8));
    QCOMPARE(f.state().board, before.board);
    QCOMPARE(f.state().phase, before.phase);
    QCOMPARE(f.state().score, (Score{1, 0, 0}));
  }

  void clicksBeforeTheFirstGameAreIgnored() {
    Game game;
    QVERIFY(!game.placeMark(4));
    QCOMPARE(game.state().board, kEmptyBoard);
    QCOMPARE(game.state().phase, Phase::Over);
  }

  void clicksThatPlaceNothingKeepTheTurn_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("occupied cell") << 0;
    QTest::newRow("index below the board") << -1;
    QTest::newRow("index past the board") << 9;
  }
  void clicksThatPlaceNothingKeepTheTurn() {
    QFETCH(int, index);
    Fixture f;
    f.game.newGame(false);
    click(f, "15");
    QCOMPARE(f.state().board, board("100020000"));
    QVERIFY(!f.game.placeMark(index));
    QCOMPARE(f.state().board, board("100020000"));
    QCOMPARE(f.state().phase, Phase::CrossToMove);
  }

  void clickPlaysForTheSideToMove() {
    Fixture f;
    f.game.newGame(true);
    QCOMPARE(f.game.markToMove(), Mark::Circle);
    QVERIFY(f.game.placeMark(4));
    QCOMPARE(f.state().board, board("000020000"));
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    QCOMPARE(f.game.markToMove(), Mark::Cross);
    QVERIFY(f.game.placeMark(0));
    QCOMPARE(f.state().board, board("100020000"));
    QCOMPARE(f.state().phase, Phase::CircleToMove);
  }

  void countersSurviveNewGames() {
    Fixture f;
    f.game.newGame(false);
    click(f, "14253");  // cross wins
    f.game.newGame(false);
    click(f, "142596");  // circle wins
    f.game.newGame(false);
    click(f, "13");  // abandoned: not scored
    f.game.newGame(false);
    click(f, "132465798");  // draw
    f.game.newGame(false);
    QCOMPARE(f.state().score, (Score{1, 1, 1}));
    QCOMPARE(f.state().board, kEmptyBoard);
    QCOMPARE(f.state().result, Result::Open);
    QVERIFY(f.game.isActive());
  }

  void playedGamesAgainstTheRulesEndAsScripted() {
    Fixture f;
    f.random.strict = true;  // book answers without a draw, rules always
    f.playGame(test::kWinningCrosses);
    QCOMPARE(f.state().result, Result::CrossWin);
    f.playGame(test::kLosingCrosses);
    QCOMPARE(f.state().result, Result::CircleWin);
    f.playGame(test::kDrawnCrosses);
    QCOMPARE(f.state().result, Result::Draw);
    QCOMPARE(f.state().score, (Score{1, 1, 1}));
  }

  void neitherNewGameNorAClickTouchesARunningSeries() {
    SeededFixture f(1);
    f.game.startSeries();
    playSeriesStep(f.game, f.intelligence, f.random);
    const Board shown = f.state().board;
    f.game.newGame(false);
    f.game.startSeries();
    QVERIFY(!f.game.placeMark(8));
    QCOMPARE(f.state().phase, Phase::Series);
    QVERIFY(!f.game.isActive());
    QCOMPARE(f.state().board, shown);
    QCOMPARE(gamesCounted(f.state()), 0);
  }

  void computerTurnWhileTheCrossIsToMoveDoesNothing() {
    Fixture f;
    f.random.strict = true;
    f.game.newGame(false);
    click(f, "1");
    QVERIFY(playComputerTurn(f.game, 100, f.random) >= 0);  // circle answers 5
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    const Board before = f.state().board;
    const auto calls = f.random.belowCalls;
    const int reals = f.random.realCalls;
    QCOMPARE(playComputerTurn(f.game, 100, f.random), -1);
    QCOMPARE(playComputerTurn(f.game, 100, f.random), -1);
    QCOMPARE(f.state().board, before);
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    QCOMPARE(f.random.belowCalls, calls);
    QCOMPARE(f.random.realCalls, reals);
  }

  void computerTurnOutsideAGameDoesNothing() {
    Fixture f;
    f.random.strict = true;
    QCOMPARE(playComputerTurn(f.game, 100, f.random), -1);  // before the first game
    f.game.startSeries();
    QCOMPARE(playComputerTurn(f.game, 100, f.random), -1);  // during a series
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(f.random.belowCalls.empty());
    QCOMPARE(f.random.realCalls, 0);
  }

  void circlesWinningMoveEndsTheGame() {
    Fixture f;
    f.random.strict = true;
    f.game.newGame(false);
    click(f, "14259");  // crosses 1 2 9, circles 4 5: the circle wins at 6
    QCOMPARE(f.state().phase, Phase::CircleToMove);
    QVERIFY(playComputerTurn(f.game, 100, f.random) >= 0);
    QCOMPARE(f.state().board, board("110222001"));
    QCOMPARE(f.state().result, Result::CircleWin);
    QCOMPARE(f.state().phase, Phase::Over);
    QCOMPARE(f.game.markToMove(), Mark::Empty);
    QCOMPARE(f.state().score, (Score{0, 0, 1}));
  }

  void intelligenceIsReadAtEachMove() {
    // The same draw of 0.5 on each move, the setting changed between the
    // circle's moves: at random below 50, the rules from 50 on.
    Fixture f;
    f.random.strict = true;
    f.game.newGame(false);
    click(f, "1");
    QVERIFY(playComputerTurn(f.game, 100, f.random) >= 0);  // the book's centre
    QCOMPARE(f.state().board, board("100020000"));
    click(f, "2");  // the rules would block at 3
    f.random.reals = {0.5};
    f.random.ints = {8};
    QVERIFY(playComputerTurn(f.game, 49, f.random) >= 0);
    QCOMPARE(f.state().board, board("110020002"));
    click(f, "4");
    f.random.reals = {0.5};
    QVERIFY(playComputerTurn(f.game, 50, f.random) >= 0);  // block at 3
    QCOMPARE(f.state().board, board("112120002"));
    QVERIFY(f.random.reals.empty());
  }
};

QTEST_APPLESS_MAIN(GameTest)
#include "tst_game.moc"
