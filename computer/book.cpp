// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/book.h"

#include <cstring>

namespace tictac {

ListBook ShippedBook() { return ListBook({kOpeningBook.begin(), kOpeningBook.end()}); }

namespace {

// Whether the item holds the board's text anywhere. A board is nine
// characters; comparing them in place at each offset is several times
// quicker than a general substring search over the whole book.
bool Contains(std::string_view item, const Board& board) {
  constexpr std::size_t kCells = 9;
  if (board.size() != kCells) return item.find(board) != std::string_view::npos;
  if (item.size() < kCells) return false;
  for (std::size_t at = 0; at + kCells <= item.size(); ++at) {
    if (std::memcmp(item.data() + at, board.data(), kCells) == 0) return true;
  }
  return false;
}

}  // namespace

int BookMove(const Board& board, const BookItems& book, Random& random) {
  constexpr std::size_t kMaxAnswer = 255;
  const int count = book.Count();
  for (int i = 0; i < count; ++i) {
    const std::string_view item = book.Item(i);
    if (!Contains(item, board)) continue;
    // An item without a TAB answers with the whole item.
    const std::size_t tab = item.find('\t');
    std::string_view answer = tab == std::string_view::npos ? item : item.substr(tab + 1);
    answer = answer.substr(0, kMaxAnswer);
    if (answer.empty()) return 0;
    const char cell = answer.size() == 1 ? answer[0]
                                         : answer[random.Below(static_cast<int>(answer.size()))];
    return cell >= '1' && cell <= '9' ? cell - '0' : 0;
  }
  return 0;
}

}  // namespace tictac
