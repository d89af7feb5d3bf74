// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pseudo-random generator.
#pragma once

#include <random>

#include "game/platform.h"

namespace tictac {

class MersenneRandom final : public Random {
 public:
  // Seeded from the clock.
  void Randomize() override;
  // For reproducible runs (benchmarks, the event storm).
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  double Real() override;
  int Below(int k) override;

 private:
  std::mt19937 engine_;
};

}  // namespace tictac
