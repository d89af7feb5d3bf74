#include "game/board.h"

#include <algorithm>

namespace tictac {

bool HasLine(const TBoard& board, char mark) {
  return std::any_of(kLines.begin(), kLines.end(), [&](const auto& line) {
    return board[line[0] - 1] == mark && board[line[1] - 1] == mark &&
           board[line[2] - 1] == mark;
  });
}

bool HasEmptyCell(const TBoard& board) {
  return board.find(kEmpty) != TBoard::npos;
}

TResult BoardResult(const TBoard& board) {
  if (HasLine(board, kCross)) return TResult::CrossWin;
  if (HasLine(board, kCircle)) return TResult::CircleWin;
  if (!HasEmptyCell(board)) return TResult::Draw;
  return TResult::Open;
}

bool IsWellFormed(const TBoard& board) {
  return board.size() == 9 &&
         board.find_first_not_of("012") == TBoard::npos;
}

}  // namespace tictac
