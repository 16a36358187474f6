// The king-of-the-hill zones: the record and its table.
#pragma once

#include <cstdint>

struct HillZone {
  std::int32_t active;
  std::int32_t owner;      // 0 none, else player index + 1
  std::int32_t progress;   // ticks toward the next point
  std::int32_t awayTicks;  // ticks the owner has been off the hill
  std::int32_t x;          // top left of the 64 x 64 zone, field pixels
  std::int32_t y;
};

constexpr int HILL_COUNT = 2;
extern HillZone hills[HILL_COUNT];

// The match flag.
struct FlagRecord {
  std::int32_t active;
  std::int32_t x;        // top left of the 16 x 16 flag, field pixels
  std::int32_t y;
  std::int32_t carrier;  // -1 none, else player index 0-3
};

extern FlagRecord matchFlag;
