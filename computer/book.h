// SPDX-License-Identifier: GPL-3.0-or-later
// The opening book: the boards the computer answers without thinking, with
// the cells to answer them with.
#pragma once

#include <array>
#include <string_view>

#include "game/board.h"
#include "game/random.h"

namespace tictac {

struct BookEntry {
  std::string_view board;    // the board as the game's nine digits
  std::string_view answers;  // the cells to choose from, as numbered on screen
};

// The empty board may be answered anywhere; a lone mark in the centre with
// a corner, a lone mark anywhere else with the centre.
inline constexpr std::array<BookEntry, 19> kOpeningBook{{
    {"000000000", "123456789"}, {"100000000", "5"},    {"010000000", "5"},    {"001000000", "5"},
    {"000100000", "5"},         {"000010000", "1379"}, {"000001000", "5"},    {"000000100", "5"},
    {"000000010", "5"},         {"000000001", "5"},    {"200000000", "5"},    {"020000000", "5"},
    {"002000000", "5"},         {"000200000", "5"},    {"000020000", "1379"}, {"000002000", "5"},
    {"000000200", "5"},         {"000000020", "5"},    {"000000002", "5"},
}};

// The book's answer to `board` as a cell index: a single answer as it
// stands, one of several drawn uniformly. -1 for a board not in the book.
int bookMove(const Board& board, Random& random);

}  // namespace tictac
