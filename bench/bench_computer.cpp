// SPDX-License-Identifier: GPL-3.0-or-later
// How long the computer takes: one selector call, one book lookup, and one
// whole series-style game from the empty board to a full one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <vector>

#include "computer/book.h"
#include "computer/computer.h"
#include "computer/selector.h"
#include "game/game.h"
#include "game/random.h"

using namespace tictac;

namespace {

// Every position that alternating moves reach from the empty board, either
// side opening, played on past a finished line as a series does; full
// boards are left out because they ask the selector nothing.
std::vector<Board> reachableBoards() {
  std::set<Board> seen;
  std::vector<Board> stack;
  for (const Mark first : {Mark::Circle, Mark::Cross}) {
    stack.push_back(kEmptyBoard);
    while (!stack.empty()) {
      const Board board = stack.back();
      stack.pop_back();
      if (!hasEmptyCell(board) || !seen.insert(board).second) continue;
      const auto own = std::count(board.begin(), board.end(), first);
      const auto other = std::count(board.begin(), board.end(), opponent(first));
      const Mark mover = own == other ? first : opponent(first);
      for (int i = 0; i < kCellCount; ++i) {
        if (board[i] != Mark::Empty) continue;
        Board next = board;
        next[i] = mover;
        stack.push_back(next);
      }
    }
  }
  std::vector<Board> boards(seen.begin(), seen.end());
  // A fixed shuffle, so neighbouring calls do not share a branch pattern.
  MersenneRandom random(1);
  for (std::size_t i = boards.size(); i > 1; --i)
    std::swap(boards[i - 1], boards[random.below(static_cast<int>(i))]);
  return boards;
}

// The side to move when the circle opens, as in a series.
bool circleToMove(const Board& board) {
  return std::count(board.begin(), board.end(), Mark::Circle) ==
         std::count(board.begin(), board.end(), Mark::Cross);
}

void BM_ChooseMove(benchmark::State& state) {
  const std::vector<Board> boards = reachableBoards();
  std::vector<bool> circle;
  circle.reserve(boards.size());
  for (const Board& b : boards) circle.push_back(circleToMove(b));
  MersenneRandom random(2);
  std::size_t i = 0;
  for (auto _ : state) {
    const Board& board = boards[i];
    // Not const: Google Benchmark 1.8 deprecates DoNotOptimize of a const
    // reference, which lets the compiler assume the value unread.
    int index = circle[i] ? chooseMove(board, Mark::Circle, Variant::SeriesCircle, 100, random)
                          : chooseMove(board, Mark::Cross, Variant::SeriesCross, 100, random);
    benchmark::DoNotOptimize(index);
    if (++i == boards.size()) i = 0;
  }
  state.counters["boards"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_ChooseMove);

void BM_BookMove(benchmark::State& state) {
  // Every board of the book, and as many boards that no entry answers.
  std::vector<Board> boards;
  boards.reserve(2 * kOpeningBook.size());
  for (const BookEntry& entry : kOpeningBook) boards.push_back(*boardFromText(entry.board));
  const std::vector<Board> reachable = reachableBoards();
  for (const Board& b : reachable) {
    if (boards.size() == 2 * kOpeningBook.size()) break;
    if (std::count(b.begin(), b.end(), Mark::Empty) <= 7) boards.push_back(b);
  }
  MersenneRandom random(3);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bookMove(boards[i], random));
    if (++i == boards.size()) i = 0;
  }
}
BENCHMARK(BM_BookMove);

// Circle and cross in turn, book first, then the selector, until no cell
// is empty: the moves a series makes for each of its games.
void BM_SeriesGame(benchmark::State& state) {
  MersenneRandom random(4);
  for (auto _ : state) {
    Board board = kEmptyBoard;
    Mark mover = Mark::Circle;
    while (hasEmptyCell(board)) {
      const Variant variant = mover == Mark::Circle ? Variant::SeriesCircle : Variant::SeriesCross;
      board[computerMove(board, mover, variant, 100, random)] = mover;
      mover = opponent(mover);
    }
    benchmark::DoNotOptimize(board.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SeriesGame);

// One game of a series as the window plays it, step by step through the
// game's state, its scoring included.
void BM_SeriesSteps(benchmark::State& state) {
  MersenneRandom random(5);
  Game game;
  game.startSeries();
  for (auto _ : state) {
    SeriesStep step;
    while (!step.scored) step = playSeriesStep(game, 100, random);
    // The draw limit would end the series; a new one starts from zero.
    if (step.ended) game.startSeries();
  }
}
BENCHMARK(BM_SeriesSteps);

}  // namespace

BENCHMARK_MAIN();
