// SPDX-License-Identifier: GPL-3.0-or-later
// The random draws the computer makes. The program has one generator,
// seeded once at start-up; tests hand in scripted draws instead.
#pragma once

#include <cstdint>
#include <random>

namespace tictac {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform in [0, 1); never 1.
  virtual double real() = 0;
  // Uniform in 0..k-1, for k >= 1.
  virtual int below(int k) = 0;
};

class MersenneRandom final : public Random {
 public:
  // Seeded from the clock.
  MersenneRandom();
  // For reproducible runs (benchmarks, the event storm).
  explicit MersenneRandom(std::uint32_t seed) : m_engine(seed) {}

  double real() override;
  int below(int k) override;

 private:
  std::mt19937 m_engine;
};

}  // namespace tictac
