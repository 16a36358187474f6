// Carts, ice blocks and teleports: the records, their fixed tables and the
// frame update of each, which ends by drawing the object on the back buffer.
#pragma once

#include <cstdint>

// Positions are the top left of a 16 x 16 box in field pixels. A record
// whose first field is 0 is a free slot.

// An explosive cart: stands until pushed, then rolls a pixel a frame, runs
// over enemies, falls off edges and blows up against a wall.
struct Cart {
  std::int32_t state;    // 0 gone, 1 present
  std::int32_t rolling;  // 0 standing, 1 rolling
  std::int32_t x;
  std::int32_t y;
  std::int32_t wheelFrame;  // 0-3
  std::int32_t tick;        // frames since the last wheel step, only while rolling
  std::int32_t dirRight;    // 1 rolling right, 0 left
  std::int32_t pusher;      // player index of the player who set it rolling
  std::int32_t teleportHold;  // frames a teleport ignores the cart

  // Standing: blows up when its cell is blown open, and is pushed by a
  // player walking into it. Rolling: falls without support, else rolls,
  // kills the enemies it runs over and explodes at a wall. A cart leaving
  // the field vanishes. Then it is drawn.
  void UpdateCart();
};

constexpr int CART_COUNT = 16;
extern Cart carts[CART_COUNT];

// A block of ice: part of the terrain while it rests, pushed like a cart,
// sliding until a wall stops it, crushing what it meets, falling and
// stacking, and settling as a solid cell.
struct IceBlock {
  std::int32_t state;   // 0 gone, 1 present
  std::int32_t moving;  // 0 settled into the terrain, 1 sliding or falling
  std::int32_t x;
  std::int32_t y;
  std::int32_t underTile;  // ladder (2) or bar (3) the block settled over, else 0
  std::int32_t dirRight;   // 1 sliding right, 0 left
  std::int32_t pusher;     // player index of the last pusher
  std::int32_t teleportHold;

  // Resting: destroyed when its cell is blown open, starts to fall when the
  // cell below is emptied, and is pushed by a player standing beside it.
  // Moving: falls, slides, kills and settles. Then it is drawn.
  void UpdateIceBlock();
};

constexpr int ICE_BLOCK_COUNT = 64;
extern IceBlock iceBlocks[ICE_BLOCK_COUNT];

// One of a pair of teleports sharing a channel.
struct Teleport {
  std::int32_t active;
  std::int32_t channel;  // 1-8
  std::int32_t x;
  std::int32_t y;
  std::int32_t frame;  // 0-2
  std::int32_t tick;

  // Animates; carries the local player standing exactly on it and pressing
  // Up, and the moving blocks and rolling carts passing exactly over it, to
  // its twin. Then it is drawn.
  void UpdateTeleport();
};

constexpr int TELEPORT_COUNT = 16;
extern Teleport teleports[TELEPORT_COUNT];

// Frames before the local player may use a teleport again after a jump.
constexpr int TELEPORT_COOLDOWN = 40;
// Frames a teleport ignores a block or cart it has just carried.
constexpr int TELEPORT_HOLD = 5;

// Every cart, ice block and teleport slot free and zeroed.
void ResetCarts();
