// SPDX-License-Identifier: GPL-3.0-or-later
// The 3 x 3 board as nine characters, and the lines that win it.
#pragma once

#include <array>
#include <string>

namespace tictac {

// Character n (1..9) is cell n: '0' empty, '1' cross, '2' circle. Cells run
// down the columns: 1 2 3 is the left column, 1 4 7 the top row. The opening
// book matches boards as text, so this encoding is part of the interface.
using Board = std::string;

inline constexpr char kEmpty = '0';
inline constexpr char kCross = '1';
inline constexpr char kCircle = '2';
inline const Board kEmptyBoard = "000000000";

// Zero-based column and row of cell n (1..9); column 0 is the left one,
// row 0 the top one.
constexpr int CellColumn(int n) { return (n - 1) / 3; }
constexpr int CellRow(int n) { return (n - 1) % 3; }

// The eight lines, in the order the line test walks them.
inline constexpr std::array<std::array<int, 3>, 8> kLines{{
    {1, 2, 3},
    {1, 4, 7},
    {1, 5, 9},
    {2, 5, 8},
    {3, 5, 7},
    {3, 6, 9},
    {7, 8, 9},
    {4, 5, 6},
}};

enum class Result { kCrossWin, kCircleWin, kDraw, kOpen };

// True when some line holds `mark` in all three cells.
bool HasLine(const Board& board, char mark);
bool HasEmptyCell(const Board& board);
// The cross is tested first, so a board with lines for both is a cross win.
Result BoardResult(const Board& board);

// True for exactly nine characters, each '0', '1' or '2'.
bool IsWellFormed(const Board& board);

}  // namespace tictac
