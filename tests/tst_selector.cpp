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
using tictac::test::ScriptedRandom;
Q_DECLARE_METATYPE(tictac::Variant)

namespace {

constexpr int kBoardCount = 19683;  // 3^9

// Board number n, read as nine base-3 digits; cell 1 is the lowest digit.
Board BoardNumber(int n) {
  Board board(9, kEmpty);
  for (int i = 0; i < 9; ++i, n /= 3) board[i] = static_cast<char>('0' + n % 3);
  return board;
}

Board SwapMarks(Board board) {
  for (char& c : board) {
    if (c == kCross)
      c = kCircle;
    else if (c == kCircle)
      c = kCross;
  }
  return board;
}

const char* VariantName(Variant variant) {
  switch (variant) {
    case Variant::kInteractive: return "interactive";
    case Variant::kSeriesCircle: return "series circle";
    case Variant::kSeriesCross: return "series cross";
  }
  return "?";
}

// An independent reading of the rule list: the win, block and extend tiers
// come from the line table rather than from a list of cell pairs.
class Oracle {
 public:
  Oracle(const Board& board, char own, char opp, Variant variant)
      : board_(board), own_(own), opp_(opp), variant_(variant) {}

  // The cell the rules pick and the tier that picked it.
  std::pair<int, const char*> Move() const {
    if (int t = CompletingTarget(own_)) return {t, "win"};
    if (int t = BlockTarget()) return {t, "block"};
    if (int t = CornerTarget()) return {t, "corner"};
    if (int t = ExtendTarget()) return {t, "extend"};
    if (Empty(5)) return {5, "centre"};
    return {0, "none"};
  }

 private:
  bool Empty(int cell) const { return board_[cell - 1] == kEmpty; }
  bool Is(int cell, char mark) const { return board_[cell - 1] == mark; }

  // The two other cells of every line through `target`.
  static std::vector<std::pair<int, int>> OtherCells(int target) {
    std::vector<std::pair<int, int>> result;
    for (const auto& line : kLines) {
      std::vector<int> others;
      for (int cell : line) {
        if (cell != target) others.push_back(cell);
      }
      if (others.size() == 2) result.emplace_back(others[0], others[1]);
    }
    return result;
  }

  // Lowest empty cell that completes a line of `mark`.
  int CompletingTarget(char mark) const {
    for (int t = 1; t <= 9; ++t) {
      if (!Empty(t)) continue;
      for (auto [a, b] : OtherCells(t)) {
        if (Is(a, mark) && Is(b, mark)) return t;
      }
    }
    return 0;
  }

  int BlockTarget() const {
    for (int t = 1; t <= 9; ++t) {
      if (!Empty(t)) continue;
      for (auto [a, b] : OtherCells(t)) {
        if (Is(a, opp_) && Is(b, opp_)) return t;
      }
      // The interactive circle also answers crosses on 3 and 7 on cell 2,
      // ahead of blocking at 5: a quirk kept on purpose.
      if (t == 2 && variant_ == Variant::kInteractive && Is(3, opp_) && Is(7, opp_)) return t;
    }
    return 0;
  }

  int CornerTarget() const {
    static const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> kCornerPairs{
        {1, {{2, 4}, {2, 7}, {3, 4}}},
        {3, {{2, 6}, {2, 9}, {1, 6}, {5, 9}}},
        {7, {{4, 8}, {1, 8}, {4, 9}}},
        {9, {{6, 8}, {3, 8}, {6, 7}}},
    };
    for (const auto& [corner, pairs] : kCornerPairs) {
      if (!Empty(corner)) continue;
      for (auto [a, b] : pairs) {
        if (Is(a, opp_) && Is(b, opp_)) return corner;
      }
    }
    return 0;
  }

  int ExtendTarget() const {
    for (int t : {5, 1, 2, 3, 4, 6, 7, 8, 9}) {
      if (!Empty(t)) continue;
      for (auto [a, b] : OtherCells(t)) {
        // The centre extends along its middle row and column only.
        const bool diagonal = t == 5 && a != 2 && a != 4;
        if (diagonal) continue;
        if ((Is(a, own_) && Empty(b)) || (Empty(a) && Is(b, own_))) return t;
      }
    }
    return 0;
  }

  const Board& board_;
  char own_, opp_;
  Variant variant_;
};

std::pair<char, char> MarksOf(Variant variant) {
  return variant == Variant::kSeriesCross ? std::pair{kCross, kCircle} : std::pair{kCircle, kCross};
}

}  // namespace

class SelectorTest : public QObject {
  Q_OBJECT
 private slots:
  void rulesAgreeWithTheLineTableOnEveryBoard() {
    int decidedBy[6] = {};  // win, block, corner, extend, centre, none
    const char* tiers[6] = {"win", "block", "corner", "extend", "centre", "none"};
    for (Variant variant : {Variant::kInteractive, Variant::kSeriesCircle, Variant::kSeriesCross}) {
      for (auto [own, opp] : {std::pair{kCircle, kCross}, std::pair{kCross, kCircle}}) {
        for (int n = 0; n < kBoardCount; ++n) {
          const Board board = BoardNumber(n);
          const auto [expected, tier] = Oracle(board, own, opp, variant).Move();
          const int actual = RuleMove(board, own, opp, variant);
          if (actual != expected) {
            QFAIL(qPrintable(QStringLiteral("board %1, own %2, %3: RuleMove %4, expected %5 (%6)")
                                 .arg(QString::fromStdString(board))
                                 .arg(own)
                                 .arg(VariantName(variant))
                                 .arg(actual)
                                 .arg(expected)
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
    QTest::addColumn<QString>("board");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty board, interactive: centre") << "000000000" << Variant::kInteractive << 5;
    QTest::newRow("empty board, series circle: centre")
        << "000000000" << Variant::kSeriesCircle << 5;
    QTest::newRow("empty board, series cross: centre") << "000000000" << Variant::kSeriesCross << 5;
    QTest::newRow("winning beats blocking") << "220110000" << Variant::kInteractive << 3;
    QTest::newRow("crosses on 1 and 3 are blocked at 2")
        << "101000000" << Variant::kInteractive << 2;
    QTest::newRow("crosses on 2 and 4 take corner 1") << "010100000" << Variant::kInteractive << 1;
    // The interactive circle's extra blocking alternative, kept on purpose.
    QTest::newRow("crosses on 3 and 7, interactive: extra block at 2")
        << "001000100" << Variant::kInteractive << 2;
    QTest::newRow("crosses on 3 and 7, series circle: block at 5")
        << "001000100" << Variant::kSeriesCircle << 5;
    QTest::newRow("crosses on 3 and 7 around a circle, interactive: 2")
        << "001020100" << Variant::kInteractive << 2;
    QTest::newRow("crosses on 3 and 7 around a circle, series circle: extend to 1")
        << "001020100" << Variant::kSeriesCircle << 1;
    QTest::newRow("centre ignores the diagonal when extending")
        << "210000000" << Variant::kInteractive << 4;
    QTest::newRow("circle on 9 against a centre cross extends to 3")
        << "000010002" << Variant::kInteractive << 3;
    QTest::newRow("full board gives no cell") << "112221112" << Variant::kInteractive << 0;
  }
  void chooseMoveAtFullIntelligence() {
    QFETCH(QString, board);
    QFETCH(Variant, variant);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.strict = true;  // the rules decide: no integer draw may be taken
    random.reals = {std::nextafter(1.0, 0.0)};
    const auto [own, opp] = MarksOf(variant);
    QCOMPARE(ChooseMove(board.toStdString(), own, opp, variant, 100, random), expected);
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
    QTest::newRow("100: the largest r takes the rules") << 100 << std::nextafter(1.0, 0.0) << true;
    QTest::newRow("0: r of exactly 0 takes the rules") << 0 << 0.0 << true;
    QTest::newRow("0: the smallest positive r plays at random")
        << 0 << std::nextafter(0.0, 1.0) << false;
    QTest::newRow("above 100 always takes the rules") << 150 << std::nextafter(1.0, 0.0) << true;
    QTest::newRow("below 0 never takes the rules, not even at r 0") << -5 << 0.0 << false;
  }
  void intelligenceGateTakesTheRulesWhenRIsAtMostItsShare() {
    QFETCH(int, intelligence);
    QFETCH(double, r);
    QFETCH(bool, rules);
    // On the empty board the rules say 5; the scripted random draw says 1.
    ScriptedRandom random;
    random.strict = true;
    random.reals = {r};
    if (!rules) random.ints = {0};
    QCOMPARE(ChooseMove(kEmptyBoard, kCircle, kCross, Variant::kInteractive, intelligence, random),
             rules ? 5 : 1);
    QCOMPARE(random.belowCalls.size(), rules ? std::size_t{0} : std::size_t{1});
  }

  void randomPathRedrawsUntilAnEmptyCell_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("intelligence");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("expected");
    QTest::newRow("first draw lands on an empty cell") << "000000000" << 0 << QList<int>{8} << 9;
    QTest::newRow("draws of occupied cells are skipped")
        << "120000000" << 0 << QList<int>{0, 1, 0, 6} << 7;
    QTest::newRow("the last empty cell is found however long it takes")
        << "121212120" << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 9;
    QTest::newRow("rules that find nothing fall back to a random cell")
        << "102221112" << 100 << QList<int>{0, 2, 1} << 2;
    QTest::newRow("full board on the random path: no cell, no draw")
        << "112221112" << 0 << QList<int>{} << 0;
    QTest::newRow("full board on the rule path: no cell, no draw")
        << "112221112" << 100 << QList<int>{} << 0;
  }
  void randomPathRedrawsUntilAnEmptyCell() {
    QFETCH(QString, board);
    QFETCH(int, intelligence);
    QFETCH(QList<int>, draws);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.strict = true;
    random.reals = {0.5};
    random.ints.assign(draws.begin(), draws.end());
    QCOMPARE(ChooseMove(board.toStdString(), kCircle, kCross, Variant::kInteractive, intelligence,
                        random),
             expected);
    QVERIFY2(random.ints.empty(), "every scripted draw up to the empty cell is taken");
    for (int k : random.belowCalls) QCOMPARE(k, 9);
  }

  void seriesCrossMirrorsSeriesCircle() {
    for (int n = 0; n < kBoardCount; ++n) {
      const Board board = BoardNumber(n);
      const int cross = RuleMove(board, kCross, kCircle, Variant::kSeriesCross);
      const int circle = RuleMove(SwapMarks(board), kCircle, kCross, Variant::kSeriesCircle);
      if (cross != circle) {
        QFAIL(qPrintable(QStringLiteral("board %1: series cross %2, mirrored series circle %3")
                             .arg(QString::fromStdString(board))
                             .arg(cross)
                             .arg(circle)));
      }
    }
  }
};

QTEST_APPLESS_MAIN(SelectorTest)
#include "tst_selector.moc"
