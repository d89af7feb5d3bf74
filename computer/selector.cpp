// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/selector.h"

#include <array>
#include <cstdint>

namespace tictac {

namespace {

// What an alternative asks of its two cells.
enum class Pattern : std::uint8_t {
  BothOwn,
  BothOpponent,
  OwnAndEmpty,  // one holds the own mark, the other is empty
  Always,       // no condition: the target only has to be empty
};

// Cells as numbered on screen, 1..9, so the table reads like the rule list.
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
    {1, P::BothOwn, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::BothOwn, {{{1, 3}, {5, 8}}}},
    {3, P::BothOwn, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::BothOwn, {{{1, 7}, {5, 6}}}},
    {5, P::BothOwn, {{{1, 9}, {2, 8}, {3, 7}, {4, 6}}}},
    {6, P::BothOwn, {{{3, 9}, {4, 5}}}},
    {7, P::BothOwn, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::BothOwn, {{{2, 5}, {7, 9}}}},
    {9, P::BothOwn, {{{3, 6}, {7, 8}, {1, 5}}}},

    {1, P::BothOpponent, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::BothOpponent, {{{1, 3}, {5, 8}, {3, 7, true}}}},
    {3, P::BothOpponent, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::BothOpponent, {{{1, 7}, {5, 6}}}},
    {5, P::BothOpponent, {{{1, 9}, {2, 8}, {3, 7}, {4, 6}}}},
    {6, P::BothOpponent, {{{3, 9}, {4, 5}}}},
    {7, P::BothOpponent, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::BothOpponent, {{{2, 5}, {7, 9}}}},
    {9, P::BothOpponent, {{{3, 6}, {7, 8}, {1, 5}}}},

    {1, P::BothOpponent, {{{2, 4}, {2, 7}, {3, 4}}}},
    {3, P::BothOpponent, {{{2, 6}, {2, 9}, {1, 6}, {5, 9}}}},
    {7, P::BothOpponent, {{{4, 8}, {1, 8}, {4, 9}}}},
    {9, P::BothOpponent, {{{6, 8}, {3, 8}, {6, 7}}}},

    {5, P::OwnAndEmpty, {{{2, 8}, {4, 6}}}},
    {1, P::OwnAndEmpty, {{{2, 3}, {4, 7}, {5, 9}}}},
    {2, P::OwnAndEmpty, {{{1, 3}, {5, 8}}}},
    {3, P::OwnAndEmpty, {{{1, 2}, {6, 9}, {5, 7}}}},
    {4, P::OwnAndEmpty, {{{1, 7}, {5, 6}}}},
    {6, P::OwnAndEmpty, {{{3, 9}, {4, 5}}}},
    {7, P::OwnAndEmpty, {{{1, 4}, {8, 9}, {3, 5}}}},
    {8, P::OwnAndEmpty, {{{2, 5}, {7, 9}}}},
    {9, P::OwnAndEmpty, {{{3, 6}, {7, 8}, {1, 5}}}},

    {5, P::Always, {}},
}};

bool holds(Pattern pattern, Mark x, Mark y, Mark own) {
  const Mark opp = opponent(own);
  switch (pattern) {
    case P::BothOwn: return x == own && y == own;
    case P::BothOpponent: return x == opp && y == opp;
    case P::OwnAndEmpty: return (x == own && y == Mark::Empty) || (x == Mark::Empty && y == own);
    case P::Always: return true;
  }
  return false;
}

bool fires(const Rule& rule, const Board& board, Mark own, Variant variant) {
  if (board[rule.target - 1] != Mark::Empty) return false;
  if (rule.pattern == P::Always) return true;
  for (const Alternative& alt : rule.alternatives) {
    if (alt.a == 0) break;
    if (alt.interactiveOnly && variant != Variant::Interactive) continue;
    if (holds(rule.pattern, board[alt.a - 1], board[alt.b - 1], own)) return true;
  }
  return false;
}

// A uniformly random empty cell, or -1 on a full board.
int randomMove(const Board& board, Random& random) {
  if (!hasEmptyCell(board)) return -1;
  for (;;) {
    const int index = random.below(kCellCount);
    if (board[index] == Mark::Empty) return index;
  }
}

}  // namespace

int ruleMove(const Board& board, Mark own, Variant variant) {
  for (const Rule& rule : kRules) {
    if (fires(rule, board, own, variant)) return rule.target - 1;
  }
  return -1;
}

int chooseMove(const Board& board, Mark own, Variant variant, int intelligence, Random& random) {
  if (random.real() <= intelligence / 100.0) {
    if (const int index = ruleMove(board, own, variant); index >= 0) return index;
  }
  return randomMove(board, random);
}

}  // namespace tictac
