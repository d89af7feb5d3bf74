// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/selector.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tictac {

namespace {

// What an alternative asks of its two cells.
enum class Pattern : std::uint8_t {
  kBothOwn,
  kBothOpp,
  kOwnAndEmpty,  // one holds the own mark, the other is empty
  kAlways,       // no condition: the target only has to be empty
};

struct Alternative {
  std::uint8_t a = 0, b = 0;
  bool interactiveOnly = false;
};

struct Rule {
  std::uint8_t target;
  Pattern pattern;
  std::array<Alternative, 4> alternatives;  // unused slots have a == 0
};

using P = Pattern;

// In order: win (1-9), block (10-18), corner (19-22), extend (23-31) and
// centre (32). Within the win, block and extend tiers the alternatives are
// the lines through the target, except that the centre extends only along
// its middle row and column. The corner pairs are a fixed list, not lines.
constexpr std::array<Rule, 32> kRules{{
    {1, P::kBothOwn, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::kBothOwn, {{{1, 3}, {5, 8}}}},
    {3, P::kBothOwn, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::kBothOwn, {{{1, 7}, {5, 6}}}},
    {5, P::kBothOwn, {{{1, 9}, {2, 8}, {3, 7}, {4, 6}}}},
    {6, P::kBothOwn, {{{3, 9}, {4, 5}}}},
    {7, P::kBothOwn, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::kBothOwn, {{{2, 5}, {7, 9}}}},
    {9, P::kBothOwn, {{{3, 6}, {7, 8}, {1, 5}}}},

    {1, P::kBothOpp, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::kBothOpp, {{{1, 3}, {5, 8}, {3, 7, true}}}},
    {3, P::kBothOpp, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::kBothOpp, {{{1, 7}, {5, 6}}}},
    {5, P::kBothOpp, {{{1, 9}, {2, 8}, {3, 7}, {4, 6}}}},
    {6, P::kBothOpp, {{{3, 9}, {4, 5}}}},
    {7, P::kBothOpp, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::kBothOpp, {{{2, 5}, {7, 9}}}},
    {9, P::kBothOpp, {{{3, 6}, {7, 8}, {1, 5}}}},

    {1, P::kBothOpp, {{{2, 4}, {2, 7}, {3, 4}}}},
    {3, P::kBothOpp, {{{2, 6}, {2, 9}, {1, 6}, {5, 9}}}},
    {7, P::kBothOpp, {{{4, 8}, {1, 8}, {4, 9}}}},
    {9, P::kBothOpp, {{{6, 8}, {3, 8}, {6, 7}}}},

    {5, P::kOwnAndEmpty, {{{2, 8}, {4, 6}}}},
    {1, P::kOwnAndEmpty, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::kOwnAndEmpty, {{{1, 3}, {5, 8}}}},
    {3, P::kOwnAndEmpty, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::kOwnAndEmpty, {{{1, 7}, {5, 6}}}},
    {6, P::kOwnAndEmpty, {{{3, 9}, {4, 5}}}},
    {7, P::kOwnAndEmpty, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::kOwnAndEmpty, {{{2, 5}, {7, 9}}}},
    {9, P::kOwnAndEmpty, {{{3, 6}, {7, 8}, {1, 5}}}},

    {5, P::kAlways, {}},
}};

bool Holds(Pattern pattern, char x, char y, char own, char opp) {
  switch (pattern) {
    case P::kBothOwn: return x == own && y == own;
    case P::kBothOpp: return x == opp && y == opp;
    case P::kOwnAndEmpty: return (x == own && y == kEmpty) || (x == kEmpty && y == own);
    case P::kAlways: return true;
  }
  return false;
}

bool Fires(const Rule& rule, std::string_view board, char own, char opp, Variant variant) {
  if (board[rule.target - 1] != kEmpty) return false;
  if (rule.pattern == P::kAlways) return true;
  for (const Alternative& alt : rule.alternatives) {
    if (alt.a == 0) break;
    if (alt.interactiveOnly && variant != Variant::kInteractive) continue;
    if (Holds(rule.pattern, board[alt.a - 1], board[alt.b - 1], own, opp)) return true;
  }
  return false;
}

// The rule table walked from rule 1 to rule 32.
int WalkRules(std::string_view board, char own, char opp, Variant variant) {
  for (const Rule& rule : kRules) {
    if (Fires(rule, board, own, opp, variant)) return rule.target;
  }
  return 0;
}

// Walking 32 rules costs more than the computer's move may take, so the walk
// is done once for every board: 3^9 of them, with the own mark as digit 1
// and the opponent's as digit 2, cell 1 the lowest digit. The low four bits
// hold the series variants' answer, the high four the interactive one.
constexpr int kBoardCount = 19683;

struct AnswerTable {
  std::array<std::uint8_t, kBoardCount> cells{};
};

// The base-3 number whose digits are the bits of a cell set, so that the
// sets of own and opponent cells give the table index in two look-ups.
constexpr std::array<std::uint16_t, 512> kBase3 = [] {
  std::array<std::uint16_t, 512> digits{};
  for (unsigned set = 0; set < 512; ++set) {
    unsigned value = 0;
    for (unsigned i = 0, power = 1; i < 9; ++i, power *= 3)
      if (set >> i & 1) value += power;
    digits[set] = static_cast<std::uint16_t>(value);
  }
  return digits;
}();

const AnswerTable& Answers() {
  static const AnswerTable kTable = [] {
    AnswerTable t;
    char board[9];
    for (int n = 0; n < kBoardCount; ++n) {
      for (int i = 0, m = n; i < 9; ++i, m /= 3) board[i] = "012"[m % 3];
      const std::string_view view(board, 9);
      const int series = WalkRules(view, kCross, kCircle, Variant::kSeriesCircle);
      const int interactive = WalkRules(view, kCross, kCircle, Variant::kInteractive);
      t.cells[n] = static_cast<std::uint8_t>(series | interactive << 4);
    }
    return t;
  }();
  return kTable;
}

}  // namespace

int RuleMove(const Board& board, char own, char opp, Variant variant) {
  unsigned ownCells = 0, oppCells = 0, emptyCells = 0;
#pragma GCC unroll 9
  for (unsigned i = 0; i < 9; ++i) {
    const char c = board[i];
    ownCells |= unsigned{c == own} << i;
    oppCells |= unsigned{c == opp} << i;
    emptyCells |= unsigned{c == kEmpty} << i;
  }
  // A character the table has no digit for matches no pattern; only the
  // walk itself knows what that means.
  if ((ownCells | oppCells | emptyCells) != 0x1FF) return WalkRules(board, own, opp, variant);
  const int cells = Answers().cells[kBase3[ownCells] + 2 * kBase3[oppCells]];
  return variant == Variant::kInteractive ? cells >> 4 : cells & 0xF;
}

int RandomMove(const Board& board, Random& random) {
  if (!HasEmptyCell(board)) return 0;
  for (;;) {
    const int cell = random.Below(9) + 1;
    if (board[cell - 1] == kEmpty) return cell;
  }
}

int ChooseMove(const Board& board, char own, char opp, Variant variant, int intelligence,
               Random& random) {
  if (random.Real() <= intelligence / 100.0) {
    if (const int cell = RuleMove(board, own, opp, variant)) return cell;
  }
  return RandomMove(board, random);
}

}  // namespace tictac
