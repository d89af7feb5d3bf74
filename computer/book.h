// SPDX-License-Identifier: GPL-3.0-or-later
// The opening book: board texts with the cells to answer them with.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/platform.h"

namespace tictac {

// The items as they stand in the window's hidden list: a board, a TAB, then
// the cells to choose from.
inline constexpr std::array<std::string_view, 19> kOpeningBook{
    "000000000\t123456789", "100000000\t5", "010000000\t5", "001000000\t5", "000100000\t5",
    "000010000\t1379",      "000001000\t5", "000000100\t5", "000000010\t5", "000000001\t5",
    "200000000\t5",         "020000000\t5", "002000000\t5", "000200000\t5", "000020000\t1379",
    "000002000\t5",         "000000200\t5", "000000020\t5", "000000002\t5",
};

// Read access to the book's items where they are kept. An item's view need
// only stay valid until the next call.
class BookItems {
 public:
  virtual ~BookItems() = default;
  virtual int Count() const = 0;
  virtual std::string_view Item(int index) const = 0;
};

// Items kept in a plain list, for tests and benchmarks.
class ListBook final : public BookItems {
 public:
  explicit ListBook(std::vector<std::string> items) : items_(std::move(items)) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string_view Item(int index) const override { return items_[index]; }

 private:
  std::vector<std::string> items_;
};

// The shipped items as a list.
ListBook ShippedBook();

// The first item that contains the board's text decides. A one-cell answer
// is played as it stands; of a longer one, a cell is drawn uniformly.
// Returns 0 when no item matches, or when the chosen character is not a
// cell digit 1..9 (only a malformed item can give one).
int BookMove(const Board& board, const BookItems& book, Random& random);

}  // namespace tictac
