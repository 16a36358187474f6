// What players pick up: gold, gas cans, ropes, the power-up item and the
// hatchets in flight. The records and their fixed tables.
#pragma once

#include <cstdint>

// Positions are the top left of a 16 x 16 box in field pixels. A record
// whose first field is 0 is a free slot.

struct GoldPiece {
  std::int32_t state;  // 0 collected, 1 lying in the field, 2 carried by an enemy
  std::int32_t frame;  // glint frame 0-3
  std::int32_t tick;   // frames since the last glint step
  std::int32_t x;
  std::int32_t y;
};

constexpr int GOLD_PIECE_COUNT = 99;
extern GoldPiece goldPieces[GOLD_PIECE_COUNT];

struct GasCan {
  std::int32_t state;  // 0 taken, 1 present
  std::int32_t x;
  std::int32_t y;
};

constexpr int GAS_CAN_COUNT = 4;
extern GasCan gasCans[GAS_CAN_COUNT];

struct RopePickup {
  std::int32_t state;  // 0 taken, 1 present, 2 waiting to respawn
  std::int32_t x;
  std::int32_t y;
  std::int32_t respawnAt;  // frames until a waiting pickup returns
};

constexpr int ROPE_PICKUP_COUNT = 48;
extern RopePickup ropePickups[ROPE_PICKUP_COUNT];

// The one power-up item; it gives power-up kind + 1, kind 4 a hatchet.
struct PowerupItem {
  std::int32_t active;  // 1 while it lies in the field
  std::int32_t kind;    // 0-4
  std::int32_t frame;   // 0-3
  std::int32_t tick;    // frames since the last animation step
  std::int32_t x;
  std::int32_t y;
  std::int32_t respawnTicks;  // frames before the host may place a new item
};

extern PowerupItem powerupItem;

struct Hatchet {
  std::int32_t active;
  std::int32_t x;
  std::int32_t y;
  std::int32_t dirRight;  // 0 flies left, 1 right
  std::int32_t frame;     // spin frame 0-3
  std::int32_t tick;
  std::int32_t owner;  // player index of the thrower
};

constexpr int HATCHET_COUNT = 4;
extern Hatchet hatchets[HATCHET_COUNT];
