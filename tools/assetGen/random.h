// The generator's own pseudo-random numbers: a fixed-seed xorshift, so every
// build draws the same pictures and sounds.
#pragma once

#include <cstdint>

namespace assetGen {

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. n-1.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  // [0, 1).
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
  // [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint32_t state_;
};

}  // namespace assetGen
