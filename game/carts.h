// Carts, ice blocks and teleports: the records and their fixed tables.
#pragma once

#include <cstdint>

// Positions are the top left of a 16 x 16 box in field pixels. A record
// whose first field is 0 is a free slot.

struct Cart {
  std::int32_t state;    // 0 gone, 1 present
  std::int32_t rolling;  // 0 standing, 1 rolling
  std::int32_t x;
  std::int32_t y;
  std::int32_t wheelFrame;  // 0-3
  std::int32_t tick;        // frames since the last wheel step, only while rolling
  std::int32_t dirRight;    // 1 rolling right, 0 left
  std::int32_t pushedByHostSide;
  std::int32_t teleportHold;  // frames a teleport ignores the cart

  // One frame of a cart: pushed, rolling, falling; drawn.
  void UpdateCart();
};

constexpr int CART_COUNT = 16;
extern Cart carts[CART_COUNT];

struct IceBlock {
  std::int32_t state;   // 0 gone, 1 present
  std::int32_t moving;  // 0 settled into the terrain, 1 sliding or falling
  std::int32_t x;
  std::int32_t y;
  std::int32_t underTile;  // ladder (2) or bar (3) the block settled over, else 0
  std::int32_t dirRight;   // 1 sliding right, 0 left
  std::int32_t pusher;     // player index of the last pusher
  std::int32_t teleportHold;

  // One frame of an ice block: pushed, sliding, falling, settling; drawn.
  void UpdateIceBlock();
};

constexpr int ICE_BLOCK_COUNT = 64;
extern IceBlock iceBlocks[ICE_BLOCK_COUNT];

struct Teleport {
  std::int32_t active;
  std::int32_t channel;  // 1-8
  std::int32_t x;
  std::int32_t y;
  std::int32_t frame;  // 0-2
  std::int32_t tick;

  // One frame of a teleport: what enters it comes out at its partner; drawn.
  void UpdateTeleport();
};

constexpr int TELEPORT_COUNT = 16;
extern Teleport teleports[TELEPORT_COUNT];
