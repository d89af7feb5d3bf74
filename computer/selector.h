// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's move when the opening book has none: 32 ordered pattern
// rules, gated by the "Intelligenz" setting, with a random fallback.
#pragma once

#include "game/board.h"
#include "game/platform.h"

namespace tictac {

// Who asks. The interactive circle blocks one extra pattern (crosses on 3 and
// 7 make it take cell 2); the two series sides do not.
enum class Variant { kInteractive, kSeriesCircle, kSeriesCross };

// The cell 1..9 named by the first rule that fires, or 0 when none does.
int RuleMove(const Board& board, char own, char opp, Variant variant);

// A uniformly random empty cell, or 0 on a full board.
int RandomMove(const Board& board, Random& random);

// The rules with probability intelligence / 100 (as typed: above 100 always,
// below 0 never), otherwise or when no rule fires a random empty cell.
// Returns 0 only on a full board. Never writes the board.
int ChooseMove(const Board& board, char own, char opp, Variant variant, int intelligence,
               Random& random);

}  // namespace tictac
