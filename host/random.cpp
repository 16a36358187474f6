#include "host/random.h"

#include <cstdint>

namespace {
std::uint32_t randomState = 1;
}

void SeedRandom(unsigned int seed) { randomState = seed; }

int RandomNumber() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}
