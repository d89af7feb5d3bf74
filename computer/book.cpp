// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/book.h"

namespace tictac {

int bookMove(const Board& board, Random& random) {
  const std::string text = boardText(board);
  for (const BookEntry& entry : kOpeningBook) {
    if (entry.board != text) continue;
    const std::string_view answers = entry.answers;
    const auto size = static_cast<int>(answers.size());
    const char cell = size == 1 ? answers[0] : answers[random.below(size)];
    return cell - '1';
  }
  return -1;
}

}  // namespace tictac
