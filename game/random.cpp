// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/random.h"

#include <chrono>

namespace tictac {

MersenneRandom::MersenneRandom()
    : m_engine(
          static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

double MersenneRandom::real() {
  // A 32-bit draw times 2^-32 is exact in a double and at most
  // (2^32 - 1) / 2^32, so it is never 1; uniform_real_distribution can round
  // up to its upper bound.
  return m_engine() * 0x1.0p-32;
}

int MersenneRandom::below(int k) { return std::uniform_int_distribution<int>(0, k - 1)(m_engine); }

}  // namespace tictac
