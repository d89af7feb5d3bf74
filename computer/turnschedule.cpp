// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/turnschedule.h"

#include <algorithm>

namespace tictac {

int TurnSchedule::NextTick(int passed) const {
  const GameState& state = game_.state();
  int next = 1;
  if (delivered_ > 0) {
    // The ticks keep their pace on the tick counter too: tick k reads about
    // 50 ms more than tick k - 1. The clock's text changes on the first tick
    // that reads at least the moment of the change.
    const int untilChange = game_.MsUntilClockChanges(state.clockShownAt);
    next = delivered_ + (untilChange + kTurnTickMs - 1) / kTurnTickMs;
  }
  if (state.computerToMove) next = std::min(next, passed + 1);
  return std::max(next, delivered_ + 1);
}

}  // namespace tictac
