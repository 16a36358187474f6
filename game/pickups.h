// What players pick up: gold, gas cans, ropes, the power-up item and the
// hatchets in flight. The records, their fixed tables and the frame update
// of each, which ends by drawing the object on the back buffer.
#pragma once

#include <cstdint>

// Positions are the top left of a 16 x 16 box in field pixels. A record
// whose first field is 0 is a free slot.

struct GoldPiece {
  std::int32_t state;  // 0 collected, 1 lying in the field, 2 carried by an enemy
  std::int32_t frame;  // glint frame 0-3, cell of goldBarImage
  std::int32_t tick;   // frames since the last glint step
  std::int32_t x;
  std::int32_t y;

  // Enemies standing on a row pick it up, the players collect it (on the
  // host of a match), then it glints and is drawn.
  void UpdateGoldPiece();
};

constexpr int GOLD_PIECE_COUNT = 99;
extern GoldPiece goldPieces[GOLD_PIECE_COUNT];

struct GasCan {
  std::int32_t state;  // 0 taken, 1 present
  std::int32_t x;
  std::int32_t y;

  // Player index 0 takes it: one more gas can and, up to 3, one more dig
  // charge. Then it is drawn.
  void UpdateGasCan();
};

constexpr int GAS_CAN_COUNT = 4;
extern GasCan gasCans[GAS_CAN_COUNT];

struct RopePickup {
  std::int32_t state;  // 0 taken, 1 present, 2 waiting to respawn
  std::int32_t x;
  std::int32_t y;
  std::int32_t respawnAt;  // frames until a waiting pickup returns

  // Every player touching it with fewer than 3 ropes takes a rope; then it
  // is drawn.
  void UpdateRopePickup();
};

constexpr int ROPE_PICKUP_COUNT = 48;
extern RopePickup ropePickups[ROPE_PICKUP_COUNT];

// Frames added to the respawn delay of the next bomb or rope picked up in a
// match with item respawn; each pickup raises it by 200 and the HUD lowers
// it by 1 a frame while it is positive.
extern int itemRespawnBase;

// The one power-up item; it gives power-up kind + 1, kind 4 a hatchet.
struct PowerupItem {
  std::int32_t active;  // 1 while it lies in the field
  std::int32_t kind;    // 0-4, row of powerupsImage
  std::int32_t frame;   // 0-3
  std::int32_t tick;    // frames since the last animation step
  std::int32_t x;
  std::int32_t y;
  std::int32_t respawnTicks;  // frames before the host may place a new item

  // Falls onto solid cells and ladder tops, vanishes on a kill tile, is
  // taken by the first connected player touching it (decided by the host),
  // animates and is drawn.
  void UpdatePowerupItem();
};

extern PowerupItem powerupItem;

struct Hatchet {
  std::int32_t active;
  std::int32_t x;
  std::int32_t y;
  std::int32_t dirRight;  // 0 flies left, 1 right
  std::int32_t frame;     // spin frame 0-3, cell of hatchetImage
  std::int32_t tick;
  std::int32_t owner;  // player index of the thrower

  // Flies 2 pixels until a solid cell or the field's edge stops it, spins,
  // kills the enemies it passes (decided by player index 0) and is drawn.
  void UpdateHatchet();
};

constexpr int HATCHET_COUNT = 4;
extern Hatchet hatchets[HATCHET_COUNT];

// The rightmost x a hatchet may reach.
constexpr int HATCHET_MAX_X = 634;

// No gold, gas can, rope pickup, power-up item or hatchet; no item
// waiting to come back.
void ResetPickups();
