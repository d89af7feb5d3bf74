// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

#include <algorithm>

namespace tictac {

bool hasLine(const Board& board, Mark mark) {
  return std::any_of(kLines.begin(), kLines.end(), [&](const auto& line) {
    return board[line[0]] == mark && board[line[1]] == mark && board[line[2]] == mark;
  });
}

bool hasEmptyCell(const Board& board) {
  return std::find(board.begin(), board.end(), Mark::Empty) != board.end();
}

Result boardResult(const Board& board) {
  if (hasLine(board, Mark::Cross)) return Result::CrossWin;
  if (hasLine(board, Mark::Circle)) return Result::CircleWin;
  if (!hasEmptyCell(board)) return Result::Draw;
  return Result::Open;
}

std::optional<Board> boardFromText(std::string_view text) {
  if (text.size() != kCellCount) return std::nullopt;
  Board board{};
  for (int i = 0; i < kCellCount; ++i) {
    switch (text[i]) {
      case '0': board[i] = Mark::Empty; break;
      case '1': board[i] = Mark::Cross; break;
      case '2': board[i] = Mark::Circle; break;
      default: return std::nullopt;
    }
  }
  return board;
}

std::string boardText(const Board& board) {
  std::string text(kCellCount, '0');
  for (int i = 0; i < kCellCount; ++i)
    text[i] = static_cast<char>('0' + static_cast<int>(board[i]));
  return text;
}

}  // namespace tictac
