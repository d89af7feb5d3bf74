// SPDX-License-Identifier: GPL-3.0-or-later
// Computer against computer: every branch at full intelligence, the draw
// limit, stop requests from inside the loop's pauses, and scoring.
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fakes.h"

using namespace tictac;
using tictac::test::Marks;
using tictac::test::ScriptedRandom;
using tictac::test::SeededFixture;

namespace {

int Games(const GameState& s) { return s.crossWins + s.circleWins + s.draws; }

// Walks every game a series can play at full intelligence, whatever its
// random draws are, by asking the book and the selector for each draw.
class SeriesTree {
 public:
  int leaves = 0;
  int bookDrawNodes = 0;  // positions where the book draws among several cells
  int fallbackNodes = 0;  // positions where no rule fires
  QString failure;

  // The series opens with the circle; a finished line does not end a game.
  void Walk(const Board& board, bool circleToMove) {
    if (!failure.isEmpty()) return;
    if (!HasEmptyCell(board)) {
      ++leaves;
      if (BoardResult(board) != Result::kDraw)
        failure = QStringLiteral("series game ends in %1, not a draw")
                      .arg(QString::fromStdString(board));
      return;
    }
    const char own = circleToMove ? kCircle : kCross;
    for (int cell : Choices(board, circleToMove)) {
      if (cell < 1 || cell > 9 || board[cell - 1] != kEmpty) {
        failure = QStringLiteral("move %1 on %2").arg(cell).arg(QString::fromStdString(board));
        return;
      }
      Board next = board;
      next[cell - 1] = own;
      Walk(next, !circleToMove);
    }
  }

 private:
  // Every cell the side to move can play here, one per possible draw.
  std::vector<int> Choices(const Board& board, bool circleToMove) {
    const char own = circleToMove ? kCircle : kCross;
    const char opp = circleToMove ? kCross : kCircle;
    const Variant variant = circleToMove ? Variant::kSeriesCircle : Variant::kSeriesCross;
    std::vector<int> cells;

    ScriptedRandom probe;  // an unscripted draw reads 0
    const int bookCell = BookMove(board, book_, probe);
    if (!probe.belowCalls.empty()) {
      ++bookDrawNodes;
      for (int d = 0; d < probe.belowCalls.front(); ++d) {
        ScriptedRandom random;
        random.strict = true;
        random.ints = {d};
        cells.push_back(BookMove(board, book_, random));
      }
      return cells;
    }
    if (bookCell > 0) return {bookCell};

    // At full intelligence the gate takes the rules for every r below 1.
    ScriptedRandom ruled;
    ruled.strict = true;
    ruled.reals = {kLargestDraw};
    ruled.ints = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int ruleCell = ChooseMove(board, own, opp, variant, 100, ruled);
    if (ruled.belowCalls.empty()) return {ruleCell};

    // No rule fired: the fallback may land on any empty cell.
    ++fallbackNodes;
    for (int c = 1; c <= 9; ++c) {
      if (board[c - 1] != kEmpty) continue;
      ScriptedRandom random;
      random.strict = true;
      random.reals = {kLargestDraw};
      random.ints = {c - 1};
      cells.push_back(ChooseMove(board, own, opp, variant, 100, random));
    }
    return cells;
  }

  static inline const double kLargestDraw = std::nextafter(1.0, 0.0);
  const ListBook book_ = ShippedBook();
};

// Runs `action` at the pumps whose numbers are listed; records the loop's
// nesting depth and what the series shows at each pause.
struct PumpScript {
  struct Action {
    int pump;
    char what;  // 'N' Neues Spiel, 'S' the series button, 'C' closing
  };
  std::vector<Action> actions;
  int depth = 0;
  int maxDepth = 0;
  QList<int> games;  // counted games at each pump
  QStringList faults;

  void Install(SeededFixture& f) {
    f.view.onPump = [this, &f] {
      ++depth;
      maxDepth = std::max(maxDepth, depth);
      const int pump = f.view.pumps;
      const GameState& s = f.state();
      games.push_back(Games(s));
      // Four pauses inside each game after each pair of moves, the fifth
      // after it is scored: a reset or nested game would break the count.
      const int pause = (pump - 1) % 5;
      const int expectedMarks = pause < 4 ? 2 * (pause + 1) : 9;
      if (Marks(s.board) != expectedMarks)
        faults
            << QStringLiteral("pump %1: board %2").arg(pump).arg(QString::fromStdString(s.board));
      if (s.gameActive) faults << QStringLiteral("pump %1: interactive game active").arg(pump);
      for (const Action& a : actions) {
        if (a.pump != pump) continue;
        if (a.what == 'N') f.game.NewGame();
        if (a.what == 'S') f.computer.RunSeries();
        if (a.what == 'C') f.game.Close();
      }
      --depth;
    };
  }
};

}  // namespace

class SeriesTest : public QObject {
  Q_OBJECT
 private slots:
  void everySeriesGameAtFullIntelligenceIsADraw() {
    SeriesTree tree;
    tree.Walk(kEmptyBoard, true);
    QVERIFY2(tree.failure.isEmpty(), qPrintable(tree.failure));
    // Nine openings, four corners after the centre, and fallbacks on top.
    QVERIFY2(tree.leaves >= 12, qPrintable(QString::number(tree.leaves)));
    QVERIFY(tree.bookDrawNodes >= 2);  // the empty board and the centre circle
    QVERIFY(tree.fallbackNodes > 0);
  }

  void unstoppedSeriesEndsAtTheDrawLimit() {
    SeededFixture f;
    f.random.Seed(20240601);
    int games = 0;
    QStringList faults;
    f.view.onPump = [&] {
      const Board& board = f.state().board;
      if (HasEmptyCell(board)) return;
      ++games;
      // The circle opens and fills the board; the cross does not move then.
      const auto circles = std::count(board.begin(), board.end(), kCircle);
      if (circles != 5) faults << QString::fromStdString(board);
    };
    f.computer.RunSeries();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    QCOMPARE(games, kSeriesDrawLimit);
    QCOMPARE(f.state().draws, kSeriesDrawLimit);
    QCOMPARE(f.state().crossWins, 0);
    QCOMPARE(f.state().circleWins, 0);
    QCOMPARE(f.view.pumps, 5 * kSeriesDrawLimit);
    QVERIFY(f.state().seriesIdle);
    QVERIFY(!f.view.seriesCaption);
    QVERIFY(!f.state().gameActive);
  }

  void stopRequestFinishesTheCurrentGame_data() {
    QTest::addColumn<int>("stopAtPump");
    QTest::addColumn<bool>("viaNewGame");
    QTest::addColumn<int>("games");
    QTest::newRow("Abbruch during the first game") << 2 << false << 1;
    QTest::newRow("Neues Spiel during the first game") << 2 << true << 1;
    QTest::newRow("Abbruch in the pause after the second game") << 10 << false << 2;
    QTest::newRow("Neues Spiel during the third game") << 13 << true << 3;
  }
  void stopRequestFinishesTheCurrentGame() {
    QFETCH(int, stopAtPump);
    QFETCH(bool, viaNewGame);
    QFETCH(int, games);
    SeededFixture f;
    f.random.Seed(7);
    // Tallies of interactive play, one of each.
    f.PlayGame(test::kWinningCrosses);
    f.PlayGame(test::kLosingCrosses);
    f.PlayGame(test::kDrawnCrosses);
    QCOMPARE(f.state().crossWins, 1);
    QCOMPARE(f.state().circleWins, 1);
    QCOMPARE(f.state().draws, 1);
    bool clearedAtStart = false;
    bool captionWhileRunning = false;
    f.view.onPump = [&] {
      if (f.view.pumps == 1) {
        clearedAtStart = Games(f.state()) == 0;
        captionWhileRunning = f.view.seriesCaption;
      }
      if (f.view.pumps != stopAtPump) return;
      if (viaNewGame)
        f.game.NewGame();
      else
        f.computer.RunSeries();
    };
    f.computer.RunSeries();
    QVERIFY(clearedAtStart);
    QVERIFY(captionWhileRunning);
    QCOMPARE(f.view.pumps, 5 * games);
    QVERIFY(!HasEmptyCell(f.state().board));  // the last game was played out
    QCOMPARE(f.state().draws, games);
    QCOMPARE(f.state().crossWins + f.state().circleWins, 0);
    QVERIFY(f.state().seriesIdle);
    QVERIFY(!f.view.seriesCaption);
    QVERIFY(!f.state().gameActive);  // a stop request starts no game
    QVERIFY(!f.view.timerRunning);

    f.game.NewGame();  // the series' counts stay into interactive play
    QVERIFY(f.state().gameActive);
    QCOMPARE(f.state().draws, games);
  }

  void doubleLinesCountForTheCross() {
    // Lines for both marks count for the cross: a quirk kept on purpose.
    SeededFixture f;
    f.random.Seed(3);
    f.controls.intelligence = 0;
    int crossWins = 0, circleWins = 0, draws = 0, doubleLines = 0, games = 0;
    QStringList faults;
    f.view.onPump = [&] {
      const GameState& s = f.state();
      if (HasEmptyCell(s.board)) return;
      const bool cross = HasLine(s.board, kCross);
      const bool circle = HasLine(s.board, kCircle);
      if (cross && circle) {
        ++doubleLines;
        if (s.crossWins != crossWins + 1) faults << QString::fromStdString(s.board);
      }
      crossWins += cross;
      circleWins += !cross && circle;
      draws += !cross && !circle;
      if (s.crossWins != crossWins || s.circleWins != circleWins || s.draws != draws)
        faults << QStringLiteral("scored wrongly: %1").arg(QString::fromStdString(s.board));
      if (++games == 300) f.computer.RunSeries();
    };
    f.computer.RunSeries();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    QCOMPARE(games, 300);
    QVERIFY(doubleLines > 0);
    QCOMPARE(f.state().crossWins, crossWins);
  }

  void requestsWhileAStoppedSeriesFinishes_data() {
    QTest::addColumn<QString>("script");  // pump number and request, e.g. "1N"
    QTest::addColumn<QList<int>>("games");
    QTest::addColumn<bool>("gameAfter");
    QTest::newRow("second Neues Spiel starts its game after the loop")
        << "1N 2N" << QList<int>{0, 0, 0, 0, 1} << true;
    QTest::newRow("second series click runs the new series after the old one")
        << "1S 2S 7S" << QList<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1} << false;
    QTest::newRow("closing ends the series after its game, later requests do nothing")
        << "2C 3N 4S" << QList<int>{0, 0, 0, 0, 1} << false;
    QTest::newRow("closing drops a waiting new game")
        << "1N 2N 3C" << QList<int>{0, 0, 0, 0, 1} << false;
    QTest::newRow("closing drops a waiting series")
        << "1S 2S 3C" << QList<int>{0, 0, 0, 0, 1} << false;
  }
  void requestsWhileAStoppedSeriesFinishes() {
    QFETCH(QString, script);
    QFETCH(QList<int>, games);
    QFETCH(bool, gameAfter);
    SeededFixture f;
    f.random.Seed(11);
    PumpScript pumps;
    for (const QString& step : script.split(' ')) {
      pumps.actions.push_back({step.chopped(1).toInt(), step.back().toLatin1()});
    }
    pumps.Install(f);
    f.computer.RunSeries();
    QVERIFY2(pumps.faults.isEmpty(), qPrintable(pumps.faults.join("; ")));
    QCOMPARE(pumps.maxDepth, 1);  // no loop nested in another's pause
    QCOMPARE(pumps.games, games);
    QVERIFY(f.state().seriesIdle);
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(!f.view.seriesCaption);
    QCOMPARE(f.state().gameActive, gameAfter);
    QCOMPARE(f.view.timerRunning, gameAfter);
    if (gameAfter) {
      QCOMPARE(f.state().board, kEmptyBoard);
      QCOMPARE(f.state().draws, 1);  // the series' game was scored and kept
    } else {
      QVERIFY(!HasEmptyCell(f.state().board));
    }
  }
};

QTEST_APPLESS_MAIN(SeriesTest)
#include "tst_series.moc"
