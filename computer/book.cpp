#include "computer/book.h"

namespace tictac {

TListBook ShippedBook() {
  return TListBook({kOpeningBook.begin(), kOpeningBook.end()});
}

int BookMove(const TBoard& board, const TBookItems& book, TRandom& random) {
  constexpr std::size_t kMaxAnswer = 255;
  const int count = book.Count();
  for (int i = 0; i < count; ++i) {
    const std::string_view item = book.Item(i);
    if (item.find(board) == std::string_view::npos) continue;
    // An item without a TAB answers with the whole item.
    const std::size_t tab = item.find('\t');
    std::string_view answer =
        tab == std::string_view::npos ? item : item.substr(tab + 1);
    answer = answer.substr(0, kMaxAnswer);
    if (answer.empty()) return 0;
    const char cell = answer.size() == 1
                          ? answer[0]
                          : answer[random.Below(static_cast<int>(answer.size()))];
    return cell >= '1' && cell <= '9' ? cell - '0' : 0;
  }
  return 0;
}

}  // namespace tictac
