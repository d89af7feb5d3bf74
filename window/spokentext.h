// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told, in words they read as they stand: no
// colons or brackets, which a screen reader at its default punctuation
// level would name aloud.
#pragma once

#include <QString>

#include "game/board.h"
#include "game/game.h"

namespace tictac {

// "Kreuz", "Kreis" or "leer" for what a cell holds.
QString markName(Mark mark);
// The result label's text: "Gratulation!", "Schade!", "Unentschieden", or
// nothing while no result is shown.
QString resultText(Result result);
// "Kreuz 1, unentschieden 0, Kreis 2"
QString tallyText(const Score& score);

}  // namespace tictac
