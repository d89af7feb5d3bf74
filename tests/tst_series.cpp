// SPDX-License-Identifier: GPL-3.0-or-later
// Computer against computer, one step at a time: every game at full
// intelligence, the draw limit, a stop, and scoring.
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fakes.h"

using namespace tictac;
using tictac::test::board;
using tictac::test::Fixture;
using tictac::test::gamesCounted;
using tictac::test::marks;
using tictac::test::marksOf;
using tictac::test::ScriptedRandom;
using tictac::test::SeededFixture;
using tictac::test::textOf;

namespace {

const double kLargestDraw = std::nextafter(1.0, 0.0);

// Walks every game a series can play at full intelligence, whatever its
// random draws are, by asking the book and the selector for each draw.
class SeriesTree {
 public:
  int leaves = 0;
  int bookDrawNodes = 0;  // positions where the book draws among several cells
  int fallbackNodes = 0;  // positions where no rule fires
  QString failure;

  // The series opens with the circle; a finished line does not end a game.
  void walk(const Board& position, Mark toMove) {
    if (!failure.isEmpty()) return;
    if (!hasEmptyCell(position)) {
      ++leaves;
      if (boardResult(position) != Result::Draw)
        failure = QStringLiteral("series game ends in %1, not a draw").arg(textOf(position));
      return;
    }
    for (int index : choices(position, toMove)) {
      if (index < 0 || index >= kCellCount || position[index] != Mark::Empty) {
        failure = QStringLiteral("move %1 on %2").arg(index).arg(textOf(position));
        return;
      }
      Board next = position;
      next[index] = toMove;
      walk(next, opponent(toMove));
    }
  }

 private:
  // Every cell the side to move can play here, one per possible draw.
  std::vector<int> choices(const Board& position, Mark own) {
    const Variant variant = own == Mark::Circle ? Variant::SeriesCircle : Variant::SeriesCross;
    std::vector<int> cells;

    ScriptedRandom probe;  // an unscripted draw reads 0
    const int bookIndex = bookMove(position, probe);
    if (!probe.belowCalls.empty()) {
      ++bookDrawNodes;
      for (int d = 0; d < probe.belowCalls.front(); ++d) {
        ScriptedRandom random;
        random.strict = true;
        random.ints = {d};
        cells.push_back(computerMove(position, own, variant, 100, random));
      }
      return cells;
    }
    if (bookIndex >= 0) return {bookIndex};

    // At full intelligence the gate takes the rules for every r below 1.
    ScriptedRandom ruled;
    ruled.strict = true;
    ruled.reals = {kLargestDraw};
    ruled.ints = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int ruleIndex = computerMove(position, own, variant, 100, ruled);
    if (ruled.belowCalls.empty()) return {ruleIndex};

    // No rule fired: the fallback may land on any empty cell.
    ++fallbackNodes;
    for (int i = 0; i < kCellCount; ++i) {
      if (position[i] != Mark::Empty) continue;
      ScriptedRandom random;
      random.strict = true;
      random.reals = {kLargestDraw};
      random.ints = {i};
      cells.push_back(computerMove(position, own, variant, 100, random));
    }
    return cells;
  }
};

// What a step must show at its place in a game: five steps to a game, the
// first four a pair of moves shown, the fifth the circle's filling move,
// which is not shown, and the count.
QString stepFault(int stepInGame, const SeriesStep& step, const Board& position) {
  const bool last = stepInGame == 4;
  const int expectedMarks = last ? kCellCount : 2 * (stepInGame + 1);
  if (marks(position) != expectedMarks || step.boardShown == last || step.scored != last)
    return QStringLiteral("step %1 of a game: board %2, shown %3, scored %4")
        .arg(stepInGame + 1)
        .arg(textOf(position))
        .arg(step.boardShown)
        .arg(step.scored);
  if (last && marksOf(position, Mark::Circle) != 5)
    return QStringLiteral("the circle did not open: %1").arg(textOf(position));
  return {};
}

}  // namespace

class SeriesTest : public QObject {
  Q_OBJECT
 private slots:
  void everySeriesGameAtFullIntelligenceIsADraw() {
    SeriesTree tree;
    tree.walk(kEmptyBoard, Mark::Circle);
    QVERIFY2(tree.failure.isEmpty(), qPrintable(tree.failure));
    // Nine openings, four corners after the centre, and fallbacks on top.
    QVERIFY2(tree.leaves >= 12, qPrintable(QString::number(tree.leaves)));
    QVERIFY(tree.bookDrawNodes >= 2);  // the empty board and the centre circle
    QVERIFY(tree.fallbackNodes > 0);
  }

  void unstoppedSeriesEndsAtTheDrawLimit() {
    SeededFixture f(20240601);
    f.game.startSeries();
    QStringList faults;
    int steps = 0;
    SeriesStep step;
    do {
      step = playSeriesStep(f.game, f.intelligence, f.random);
      const QString fault = stepFault(steps % 5, step, f.state().board);
      if (!fault.isEmpty() && faults.size() < 10) faults << fault;
      if (step.ended != (f.state().score.draws == kSeriesDrawLimit) && faults.size() < 10)
        faults << QStringLiteral("step %1 ended %2").arg(steps).arg(step.ended);
      ++steps;
    } while (!step.ended && steps <= 5 * kSeriesDrawLimit);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QCOMPARE(steps, 5 * kSeriesDrawLimit);
    QCOMPARE(f.state().score, (Score{0, kSeriesDrawLimit, 0}));
    QCOMPARE(f.state().phase, Phase::Over);
    QCOMPARE(f.state().result, Result::Open);
    QVERIFY(!hasEmptyCell(f.state().board));  // the last game stays on show
  }

  void stepWithoutARunningSeriesDoesNothing() {
    Fixture f;
    f.random.strict = true;
    const SeriesStep before = playSeriesStep(f.game, 100, f.random);  // before any game
    QVERIFY(!before.boardShown && !before.scored && !before.ended);
    f.game.newGame(false);
    f.game.placeMark(4);
    const SeriesStep during = playSeriesStep(f.game, 100, f.random);  // an interactive game
    QVERIFY(!during.boardShown && !during.scored && !during.ended);
    QCOMPARE(f.state().board, board("000010000"));
    QCOMPARE(f.state().phase, Phase::CircleToMove);
    QVERIFY(f.random.belowCalls.empty());
    QCOMPARE(f.random.realCalls, 0);
  }

  void stepsAfterTheEndChangeNothing() {
    SeededFixture f(5);
    f.game.startSeries();
    playSeriesStep(f.game, f.intelligence, f.random);
    finishSeriesGame(f.game, f.intelligence, f.random);  // Abbruch
    const GameState ended = f.state();
    const SeriesStep late = playSeriesStep(f.game, f.intelligence, f.random);
    QVERIFY(!late.boardShown && !late.scored && !late.ended);
    QCOMPARE(f.state().board, ended.board);
    QCOMPARE(f.state().score, ended.score);
    QCOMPARE(f.state().phase, Phase::Over);
  }

  void stopFinishesTheCurrentGame_data() {
    QTest::addColumn<int>("stopAfterStep");
    QTest::addColumn<int>("games");
    QTest::newRow("before the first step: nothing to count") << 0 << 0;
    QTest::newRow("during the first game") << 2 << 1;
    QTest::newRow("in the pause after the second game") << 10 << 2;
    QTest::newRow("at the third game's first step") << 11 << 3;
  }
  void stopFinishesTheCurrentGame() {
    QFETCH(int, stopAfterStep);
    QFETCH(int, games);
    SeededFixture f(7);
    // Tallies of interactive play, one of each.
    f.playGame(test::kWinningCrosses);
    f.playGame(test::kLosingCrosses);
    f.playGame(test::kDrawnCrosses);
    QCOMPARE(f.state().score, (Score{1, 1, 1}));
    QCOMPARE(f.state().result, Result::Draw);

    f.game.startSeries();
    QCOMPARE(f.state().phase, Phase::Series);
    QCOMPARE(f.state().score, Score{});
    QCOMPARE(f.state().board, kEmptyBoard);
    QCOMPARE(f.state().result, Result::Open);
    for (int step = 0; step < stopAfterStep; ++step)
      playSeriesStep(f.game, f.intelligence, f.random);
    // "Neues Spiel" while the series runs starts nothing.
    f.game.newGame(false);
    QCOMPARE(f.state().phase, Phase::Series);
    finishSeriesGame(f.game, f.intelligence, f.random);
    QCOMPARE(f.state().score, (Score{0, games, 0}));
    QCOMPARE(f.state().phase, Phase::Over);  // a stop starts no game
    // The last game was played out; a series stopped before it began
    // keeps its empty board.
    QCOMPARE(hasEmptyCell(f.state().board), games == 0);

    f.game.newGame(false);  // the next press starts a game, the counts kept
    QVERIFY(f.game.isActive());
    QCOMPARE(f.state().score.draws, games);
  }

  void doubleLinesCountForTheCross() {
    // Lines for both marks count for the cross: a quirk kept on purpose.
    SeededFixture f(3);
    f.intelligence = 0;
    f.game.startSeries();
    int crossWins = 0, circleWins = 0, draws = 0, doubleLines = 0, games = 0;
    QStringList faults;
    while (games < 300) {
      const SeriesStep step = playSeriesStep(f.game, f.intelligence, f.random);
      const GameState& s = f.state();
      if (step.ended) faults << QStringLiteral("ended after %1 games").arg(games);
      if (!step.scored) continue;
      ++games;
      const bool cross = hasLine(s.board, Mark::Cross);
      const bool circle = hasLine(s.board, Mark::Circle);
      if (cross && circle) {
        ++doubleLines;
        if (s.score.crossWins != crossWins + 1) faults << textOf(s.board);
      }
      crossWins += cross;
      circleWins += !cross && circle;
      draws += !cross && !circle;
      if (s.score != Score{crossWins, draws, circleWins})
        faults << QStringLiteral("scored wrongly: %1").arg(textOf(s.board));
      if (!faults.isEmpty()) break;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    QVERIFY(doubleLines > 0);
    QVERIFY(crossWins > doubleLines && circleWins > 0 && draws > 0);
    QCOMPARE(gamesCounted(f.state()), 300);
  }

  void intelligenceIsReadAtEachStep() {
    Fixture f;
    f.random.strict = true;
    f.game.startSeries();
    // The book: the circle drawn onto cell 1, the cross into the centre.
    f.random.ints = {0};
    playSeriesStep(f.game, 0, f.random);
    QCOMPARE(f.state().board, board("200010000"));
    // At 0 both sides play at random: circle on 9, cross on 2.
    f.random.reals = {0.5, 0.5};
    f.random.ints = {8, 1};
    playSeriesStep(f.game, 0, f.random);
    QCOMPARE(f.state().board, board("210010002"));
    // At 100 both follow the rules, with no integer draw: the circle blocks
    // 2 5 8, the cross blocks 7 8 9.
    f.random.reals = {0.5, 0.5};
    playSeriesStep(f.game, 100, f.random);
    QCOMPARE(f.state().board, board("210010122"));
    QVERIFY(f.random.reals.empty() && f.random.ints.empty());
  }
};

QTEST_APPLESS_MAIN(SeriesTest)
#include "tst_series.moc"
