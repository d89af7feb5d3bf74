// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's move when the opening book has none: 32 ordered pattern
// rules, gated by the "Intelligenz" setting, with a random fallback.
#pragma once

#include "game/board.h"
#include "game/random.h"

namespace tictac {

// Who asks. The interactive circle blocks one extra pattern (crosses on 3 and
// 7 make it take cell 2); the two series sides do not.
enum class Variant { Interactive, SeriesCircle, SeriesCross };

// The cell index named by the first rule that fires for the side playing
// `own`, or -1 when none does.
int ruleMove(const Board& board, Mark own, Variant variant);

// The rules with probability intelligence / 100 (as typed: above 100 always,
// below 0 never), otherwise or when no rule fires a random empty cell.
// Returns -1 only on a full board. Never writes the board.
int chooseMove(const Board& board, Mark own, Variant variant, int intelligence, Random& random);

}  // namespace tictac
