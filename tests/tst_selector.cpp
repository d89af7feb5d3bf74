// SPDX-License-Identifier: GPL-3.0-or-later
// The move selector: the ordered rules, the intelligence gate and the random
// fallback.
#include <QTest>

#include <cmath>
#include <utility>
#include <vector>

#include "computer/selector.h"
#include "fakes.h"

using namespace tictac;
using tictac::test::board;
using tictac::test::ScriptedRandom;
Q_DECLARE_METATYPE(tictac::Variant)

namespace {

constexpr int kBoardCount = 19683;  // 3^9

// Board number n, read as nine base-3 digits; cell 1 is the lowest digit.
Board boardNumber(int n) {
  Board numbered = kEmptyBoard;
  for (int i = 0; i < kCellCount; ++i, n /= 3) numbered[i] = static_cast<Mark>(n % 3);
  return numbered;
}

Board swapMarks(Board swapped) {
  for (Mark& mark : swapped) {
    if (mark != Mark::Empty) mark = opponent(mark);
  }
  return swapped;
}

QString textOf(const Board& b) { return QString::fromStdString(boardText(b)); }

const char* variantName(Variant variant) {
  switch (variant) {
    case Variant::Interactive: return "interactive";
    case Variant::SeriesCircle: return "series circle";
    case Variant::SeriesCross: return "series cross";
  }
  return "?";
}

// An independent reading of the rule list, in cells as numbered on screen:
// the win, block and extend tiers come from the line table rather than
// from a list of cell pairs.
class Oracle {
 public:
  Oracle(const Board& board, Mark own, Variant variant)
      : m_board(board), m_own(own), m_opponent(opponent(own)), m_variant(variant) {}

  // The cell the rules pick (0 for none) and the tier that picked it.
  std::pair<int, const char*> move() const {
    if (int t = completingTarget(m_own)) return {t, "win"};
    if (int t = blockTarget()) return {t, "block"};
    if (int t = cornerTarget()) return {t, "corner"};
    if (int t = extendTarget()) return {t, "extend"};
    if (empty(5)) return {5, "centre"};
    return {0, "none"};
  }

 private:
  bool empty(int cell) const { return m_board[cell - 1] == Mark::Empty; }
  bool is(int cell, Mark mark) const { return m_board[cell - 1] == mark; }

  // The two other cells of every line through `target`.
  static std::vector<std::pair<int, int>> otherCells(int target) {
    std::vector<std::pair<int, int>> result;
    for (const auto& line : kLines) {
      std::vector<int> others;
      for (int index : line) {
        if (index + 1 != target) others.push_back(index + 1);
      }
      if (others.size() == 2) result.emplace_back(others[0], others[1]);
    }
    return result;
  }

  // Lowest empty cell that completes a line of `mark`.
  int completingTarget(Mark mark) const {
    for (int t = 1; t <= 9; ++t) {
      if (!empty(t)) continue;
      for (auto [a, b] : otherCells(t)) {
        if (is(a, mark) && is(b, mark)) return t;
      }
    }
    return 0;
  }

  int blockTarget() const {
    for (int t = 1; t <= 9; ++t) {
      if (!empty(t)) continue;
      for (auto [a, b] : otherCells(t)) {
        if (is(a, m_opponent) && is(b, m_opponent)) return t;
      }
      // The interactive circle also answers crosses on 3 and 7 on cell 2,
      // ahead of blocking at 5: a quirk kept on purpose.
      if (t == 2 && m_variant == Variant::Interactive && is(3, m_opponent) && is(7, m_opponent))
        return t;
    }
    return 0;
  }

  int cornerTarget() const {
    static const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> kCornerPairs{
        {1, {{2, 4}, {2, 7}, {3, 4}}},
        {3, {{2, 6}, {2, 9}, {1, 6}, {5, 9}}},
        {7, {{4, 8}, {1, 8}, {4, 9}}},
        {9, {{6, 8}, {3, 8}, {6, 7}}},
    };
    for (const auto& [corner, pairs] : kCornerPairs) {
      if (!empty(corner)) continue;
      for (auto [a, b] : pairs) {
        if (is(a, m_opponent) && is(b, m_opponent)) return corner;
      }
    }
    return 0;
  }

  int extendTarget() const {
    for (int t : {5, 1, 2, 3, 4, 6, 7, 8, 9}) {
      if (!empty(t)) continue;
      for (auto [a, b] : otherCells(t)) {
        // The centre extends along its middle row and column only.
        const bool diagonal = t == 5 && a != 2 && a != 4;
        if (diagonal) continue;
        if ((is(a, m_own) && empty(b)) || (empty(a) && is(b, m_own))) return t;
      }
    }
    return 0;
  }

  const Board& m_board;
  Mark m_own, m_opponent;
  Variant m_variant;
};

Mark ownMarkOf(Variant variant) {
  return variant == Variant::SeriesCross ? Mark::Cross : Mark::Circle;
}

const double kLargestDraw = std::nextafter(1.0, 0.0);

}  // namespace

class SelectorTest : public QObject {
  Q_OBJECT
 private slots:
  void rulesAgreeWithTheLineTableOnEveryBoard() {
    int decidedBy[6] = {};  // win, block, corner, extend, centre, none
    const char* tiers[6] = {"win", "block", "corner", "extend", "centre", "none"};
    for (Variant variant : {Variant::Interactive, Variant::SeriesCircle, Variant::SeriesCross}) {
      for (Mark own : {Mark::Circle, Mark::Cross}) {
        for (int n = 0; n < kBoardCount; ++n) {
          const Board numbered = boardNumber(n);
          const auto [expected, tier] = Oracle(numbered, own, variant).move();
          // The oracle counts cells from 1, the selector indices from 0.
          const int actual = ruleMove(numbered, own, variant);
          if (actual != expected - 1) {
            QFAIL(qPrintable(QStringLiteral("board %1, own %2, %3: ruleMove %4, expected %5 (%6)")
                                 .arg(textOf(numbered))
                                 .arg(static_cast<int>(own))
                                 .arg(variantName(variant))
                                 .arg(actual)
                                 .arg(expected - 1)
                                 .arg(tier)));
          }
          for (int i = 0; i < 6; ++i) {
            if (QByteArray(tier) == tiers[i]) ++decidedBy[i];
          }
        }
      }
    }
    // Every tier, and the fall-through, must have been compared somewhere.
    for (int i = 0; i < 6; ++i) QVERIFY2(decidedBy[i] > 0, tiers[i]);
  }

  void chooseMoveAtFullIntelligence_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<int>("expected");  // a cell index, -1 for none
    QTest::newRow("empty board, interactive: centre") << "000000000" << Variant::Interactive << 4;
    QTest::newRow("empty board, series circle: centre")
        << "000000000" << Variant::SeriesCircle << 4;
    QTest::newRow("empty board, series cross: centre") << "000000000" << Variant::SeriesCross << 4;
    QTest::newRow("winning beats blocking") << "220110000" << Variant::Interactive << 2;
    QTest::newRow("crosses on 1 and 3 are blocked at 2")
        << "101000000" << Variant::Interactive << 1;
    QTest::newRow("crosses on 2 and 4 take corner 1") << "010100000" << Variant::Interactive << 0;
    // The interactive circle's extra blocking alternative, kept on purpose.
    QTest::newRow("crosses on 3 and 7, interactive: extra block at 2")
        << "001000100" << Variant::Interactive << 1;
    QTest::newRow("crosses on 3 and 7, series circle: block at 5")
        << "001000100" << Variant::SeriesCircle << 4;
    QTest::newRow("crosses on 3 and 7 around a circle, interactive: 2")
        << "001020100" << Variant::Interactive << 1;
    QTest::newRow("crosses on 3 and 7 around a circle, series circle: extend to 1")
        << "001020100" << Variant::SeriesCircle << 0;
    QTest::newRow("centre ignores the diagonal when extending")
        << "210000000" << Variant::Interactive << 3;
    QTest::newRow("circle on 9 against a centre cross extends to 3")
        << "000010002" << Variant::Interactive << 2;
    QTest::newRow("series cross wins before it blocks") << "110220000" << Variant::SeriesCross << 2;
    QTest::newRow("full board gives no cell") << "112221112" << Variant::Interactive << -1;
  }
  void chooseMoveAtFullIntelligence() {
    QFETCH(QString, text);
    QFETCH(Variant, variant);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.strict = true;  // the rules decide: no integer draw may be taken
    random.reals = {kLargestDraw};
    const Board position = board(qPrintable(text));
    QCOMPARE(chooseMove(position, ownMarkOf(variant), variant, 100, random), expected);
    QVERIFY(random.belowCalls.empty());
  }

  void intelligenceGateTakesTheRulesWhenRIsAtMostItsShare_data() {
    QTest::addColumn<int>("intelligence");
    QTest::addColumn<double>("r");
    QTest::addColumn<bool>("rules");
    QTest::newRow("50: r of exactly 0.5 takes the rules") << 50 << 0.5 << true;
    QTest::newRow("50: r just above 0.5 plays at random")
        << 50 << std::nextafter(0.5, 1.0) << false;
    QTest::newRow("37: r of exactly 0.37 takes the rules") << 37 << 0.37 << true;
    QTest::newRow("37: r just above 0.37 plays at random")
        << 37 << std::nextafter(0.37, 1.0) << false;
    QTest::newRow("1: r of exactly 0.01 takes the rules") << 1 << 0.01 << true;
    QTest::newRow("1: r just above 0.01 plays at random")
        << 1 << std::nextafter(0.01, 1.0) << false;
    QTest::newRow("100: the largest r takes the rules") << 100 << kLargestDraw << true;
    QTest::newRow("0: r of exactly 0 takes the rules") << 0 << 0.0 << true;
    QTest::newRow("0: the smallest positive r plays at random")
        << 0 << std::nextafter(0.0, 1.0) << false;
    QTest::newRow("above 100 always takes the rules") << 150 << kLargestDraw << true;
    QTest::newRow("below 0 never takes the rules, not even at r 0") << -5 << 0.0 << false;
  }
  void intelligenceGateTakesTheRulesWhenRIsAtMostItsShare() {
    QFETCH(int, intelligence);
    QFETCH(double, r);
    QFETCH(bool, rules);
    // On the empty board the rules say the centre; the scripted random draw
    // says cell 1.
    ScriptedRandom random;
    random.strict = true;
    random.reals = {r};
    if (!rules) random.ints = {0};
    QCOMPARE(chooseMove(kEmptyBoard, Mark::Circle, Variant::Interactive, intelligence, random),
             rules ? 4 : 0);
    QCOMPARE(random.belowCalls.size(), rules ? std::size_t{0} : std::size_t{1});
    QCOMPARE(random.realCalls, 1);
  }

  void randomPathRedrawsUntilAnEmptyCell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intelligence");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("expected");
    QTest::newRow("first draw lands on an empty cell") << "000000000" << 0 << QList<int>{8} << 8;
    QTest::newRow("draws of occupied cells are skipped")
        << "120000000" << 0 << QList<int>{0, 1, 0, 6} << 6;
    QTest::newRow("the last empty cell is found however long it takes")
        << "121212120" << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 8;
    QTest::newRow("rules that find nothing fall back to a random cell")
        << "102221112" << 100 << QList<int>{0, 2, 1} << 1;
    QTest::newRow("full board on the random path: no cell, no draw")
        << "112221112" << 0 << QList<int>{} << -1;
    QTest::newRow("full board on the rule path: no cell, no draw")
        << "112221112" << 100 << QList<int>{} << -1;
  }
  void randomPathRedrawsUntilAnEmptyCell() {
    QFETCH(QString, text);
    QFETCH(int, intelligence);
    QFETCH(QList<int>, draws);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.strict = true;
    random.reals = {0.5};
    random.ints.assign(draws.begin(), draws.end());
    const Board position = board(qPrintable(text));
    QCOMPARE(chooseMove(position, Mark::Circle, Variant::Interactive, intelligence, random),
             expected);
    QVERIFY2(random.ints.empty(), "every scripted draw up to the empty cell is taken");
    for (int k : random.belowCalls) QCOMPARE(k, kCellCount);
  }

  void seriesCrossMirrorsSeriesCircle() {
    for (int n = 0; n < kBoardCount; ++n) {
      const Board numbered = boardNumber(n);
      const int cross = ruleMove(numbered, Mark::Cross, Variant::SeriesCross);
      const int circle = ruleMove(swapMarks(numbered), Mark::Circle, Variant::SeriesCircle);
      if (cross != circle) {
        QFAIL(qPrintable(QStringLiteral("board %1: series cross %2, mirrored series circle %3")
                             .arg(textOf(numbered))
                             .arg(cross)
                             .arg(circle)));
      }
    }
  }
};

QTEST_APPLESS_MAIN(SelectorTest)
#include "tst_selector.moc"
