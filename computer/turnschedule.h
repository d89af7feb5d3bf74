// SPDX-License-Identifier: GPL-3.0-or-later
// Which ticks of the 50 ms turn timer do anything. While the cross is to
// move, most ticks only write the clock's text again unchanged; the timer
// need not wake for those, only for the next tick on which the text
// changes, or the first tick after the player's move, when the circle
// replies. Ticks are counted from the timer's start, tick 0 being the start.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace tictac {

inline constexpr int kTurnTickMs = 50;

class TurnSchedule {
 public:
  explicit TurnSchedule(const Game& game) : game_(game) {}

  // The timer starts now. Its first tick is always delivered: the clock
  // still shows the last game's time, or nothing.
  void Start() { delivered_ = 0; }
  // Tick `tick` has been delivered: the game's turn ran on it.
  void Delivered(int tick) { delivered_ = tick; }
  // The next tick to deliver, when tick `passed` is the latest whose time
  // has come. It may be `passed` or earlier: a tick due and not yet
  // delivered, to deliver now.
  int NextTick(int passed) const;

 private:
  const Game& game_;
  int delivered_ = 0;
};

}  // namespace tictac
