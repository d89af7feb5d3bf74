// SPDX-License-Identifier: GPL-3.0-or-later
// How long the computer takes: one selector call, one book lookup, and one
// whole series-style game from the empty board to a full one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <vector>

#include "computer/book.h"
#include "computer/selector.h"
#include "game/random.h"

using namespace tictac;

namespace {

// Every position that alternating moves reach from the empty board, either
// side opening, played on past a finished line as a series does; full
// boards are left out because they ask the selector nothing.
std::vector<Board> ReachableBoards() {
  std::set<Board> seen;
  std::vector<Board> stack;
  for (char first : {kCircle, kCross}) {
    stack.push_back(kEmptyBoard);
    while (!stack.empty()) {
      Board board = stack.back();
      stack.pop_back();
      if (!HasEmptyCell(board) || !seen.insert(board).second) continue;
      const auto own = std::count(board.begin(), board.end(), first);
      const auto other = std::count(board.begin(), board.end(),
                                    first == kCircle ? kCross : kCircle);
      const char mover = own == other ? first : (first == kCircle ? kCross : kCircle);
      for (int i = 0; i < 9; ++i) {
        if (board[i] != kEmpty) continue;
        Board next = board;
        next[i] = mover;
        stack.push_back(next);
      }
    }
  }
  std::vector<Board> boards(seen.begin(), seen.end());
  // A fixed shuffle, so neighbouring calls do not share a branch pattern.
  MersenneRandom random;
  random.Seed(1);
  for (std::size_t i = boards.size(); i > 1; --i)
    std::swap(boards[i - 1], boards[random.Below(static_cast<int>(i))]);
  return boards;
}

// The side to move when the circle opens, as in a series.
bool CircleToMove(const Board& board) {
  return std::count(board.begin(), board.end(), kCircle) ==
         std::count(board.begin(), board.end(), kCross);
}

void BM_ChooseMove(benchmark::State& state) {
  const std::vector<Board> boards = ReachableBoards();
  std::vector<bool> circle;
  for (const Board& b : boards) circle.push_back(CircleToMove(b));
  MersenneRandom random;
  random.Seed(2);
  std::size_t i = 0;
  for (auto _ : state) {
    const Board& board = boards[i];
    const int cell = circle[i]
                         ? ChooseMove(board, kCircle, kCross, Variant::kSeriesCircle, 100, random)
                         : ChooseMove(board, kCross, kCircle, Variant::kSeriesCross, 100, random);
    benchmark::DoNotOptimize(cell);
    if (++i == boards.size()) i = 0;
  }
  state.counters["boards"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_ChooseMove);

void BM_BookMove(benchmark::State& state) {
  const ListBook book = ShippedBook();
  // Every key of the book, and as many boards that no item answers.
  std::vector<Board> boards;
  for (std::string_view item : kOpeningBook) boards.emplace_back(item.substr(0, 9));
  const std::vector<Board> reachable = ReachableBoards();
  for (const Board& b : reachable) {
    if (boards.size() == 2 * kOpeningBook.size()) break;
    if (std::count(b.begin(), b.end(), kEmpty) <= 7) boards.push_back(b);
  }
  MersenneRandom random;
  random.Seed(3);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BookMove(boards[i], book, random));
    if (++i == boards.size()) i = 0;
  }
}
BENCHMARK(BM_BookMove);

// Circle and cross in turn, book first, then the selector, until no cell
// is empty: what a series does for each of its games.
void BM_SeriesGame(benchmark::State& state) {
  const ListBook book = ShippedBook();
  MersenneRandom random;
  random.Seed(4);
  for (auto _ : state) {
    Board board = kEmptyBoard;
    bool circle = true;
    while (HasEmptyCell(board)) {
      const char own = circle ? kCircle : kCross;
      const char opp = circle ? kCross : kCircle;
      int cell = BookMove(board, book, random);
      if (cell == 0)
        cell = ChooseMove(board, own, opp, circle ? Variant::kSeriesCircle : Variant::kSeriesCross,
                          100, random);
      board[cell - 1] = own;
      circle = !circle;
    }
    benchmark::DoNotOptimize(board.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SeriesGame);

}  // namespace

BENCHMARK_MAIN();
