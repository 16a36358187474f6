// Bombs and their blasts: the records and their fixed tables.
#pragma once

#include <cstdint>

// A bomb lying in the field. A zeroed record is a free slot.
struct Bomb {
  std::int32_t state;  // 0 free, 1 in the field, 2 picked up, waiting to respawn
  std::int32_t fuse;   // 0 unlit; 80 when lit, counting down a frame at a time
  std::int32_t x;      // top left of the 16 x 16 box, field pixels
  std::int32_t y;
  std::int32_t reach;     // cells of blast beyond the two every blast covers
  std::int32_t noFall;    // 1: an unlit bomb that stays put
  std::int32_t owner;     // player index 0-3; 15 = no player
  std::int32_t vertical;  // 0 horizontal, 1 vertical; also the picture's cell
  std::int32_t wasFalling;  // 1: dropped into free space; the next landing lights it
  std::int32_t respawnAt;   // frames until a picked-up bomb returns

  // One frame of a bomb in the field: falling, its fuse, the blast; drawn.
  void UpdateBomb();
};

constexpr int BOMB_COUNT = 96;
extern Bomb bombs[BOMB_COUNT];

// A blast on its way out and back.
struct Explosion {
  std::int32_t state;  // 0 free, 1 active
  std::int32_t x;      // the bomb's position moved 32 pixels back along the axis
  std::int32_t y;
  std::int32_t vertical;  // 0 horizontal, 1 vertical
  std::int32_t reach;
  std::int32_t frame;       // 0-6
  std::int32_t tick;        // frames since the last frame change
  std::int32_t collapsing;  // 0 growing, 1 shrinking
  std::int32_t owner;       // the bomb's owner, 15 = no player

  // One frame of a blast: its growth and collapse, its kills; drawn.
  void UpdateExplosion();
};

constexpr int EXPLOSION_COUNT = 8;
extern Explosion explosions[EXPLOSION_COUNT];
