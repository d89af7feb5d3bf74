// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

#include <algorithm>

namespace tictac {

bool HasLine(const Board& board, char mark) {
  return std::any_of(kLines.begin(), kLines.end(), [&](const auto& line) {
    return board[line[0] - 1] == mark && board[line[1] - 1] == mark && board[line[2] - 1] == mark;
  });
}

bool HasEmptyCell(const Board& board) { return board.find(kEmpty) != Board::npos; }

Result BoardResult(const Board& board) {
  if (HasLine(board, kCross)) return Result::kCrossWin;
  if (HasLine(board, kCircle)) return Result::kCircleWin;
  if (!HasEmptyCell(board)) return Result::kDraw;
  return Result::kOpen;
}

bool IsWellFormed(const Board& board) {
  return board.size() == 9 && board.find_first_not_of("012") == Board::npos;
}

}  // namespace tictac
