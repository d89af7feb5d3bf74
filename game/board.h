// SPDX-License-Identifier: GPL-3.0-or-later
// The 3 x 3 board, its cells and the lines that win it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tictac {

enum class Mark : std::uint8_t { Empty, Cross, Circle };

constexpr Mark opponent(Mark mark) { return mark == Mark::Cross ? Mark::Circle : Mark::Cross; }

// Cell index i (0..8) is the cell numbered i + 1 on screen. The numbers run
// down the columns: 1 2 3 is the left column, 1 4 7 the top row.
using Board = std::array<Mark, 9>;
inline constexpr Board kEmptyBoard{};
inline constexpr int kCellCount = 9;

// Column 0 is the left one, row 0 the top one.
constexpr int cellColumn(int index) { return index / 3; }
constexpr int cellRow(int index) { return index % 3; }
constexpr int cellIndex(int column, int row) { return column * 3 + row; }

// The eight lines as cell indices, in the order the line test walks them.
inline constexpr std::array<std::array<int, 3>, 8> kLines{{
    {0, 1, 2},
    {0, 3, 6},
    {0, 4, 8},
    {1, 4, 7},
    {2, 4, 6},
    {2, 5, 8},
    {6, 7, 8},
    {3, 4, 5},
}};

enum class Result : std::uint8_t { Open, CrossWin, CircleWin, Draw };

// True when some line holds `mark` in all three cells.
bool hasLine(const Board& board, Mark mark);
bool hasEmptyCell(const Board& board);
// The cross is tested first, so a board with lines for both is a cross win.
Result boardResult(const Board& board);

// A board written as the game's nine digits, cell 1 first: '0' empty,
// '1' cross, '2' circle ("000010000" is a lone cross in the centre).
// Nothing for a text of another length or with other characters.
std::optional<Board> boardFromText(std::string_view text);
std::string boardText(const Board& board);

}  // namespace tictac
