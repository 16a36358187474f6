// Bombs and their blasts: the records, their fixed tables and the frame
// update of each, which ends by drawing the object on the back buffer.
#pragma once

#include <cstdint>

// The owner of a bomb that belongs to no player: an enemy's bomb, or one
// that lit itself by landing.
constexpr int NO_OWNER = 15;

// A lit bomb counts down this many frames before it goes off.
constexpr int BOMB_FUSE = 80;

// The lowest a bomb may sink: resting on the solid floor row under the field.
constexpr int BOMB_LOWEST_Y = 464;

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

  // One frame of a bomb in the field. Lit: smokes, sinks through free
  // space, counts down and goes off on the first frame it is aligned to a
  // row. Unlit: falls (unless pinned), lights when a fall ends, and is
  // picked up by the players touching it. Then it is drawn.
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

  // One frame of an active blast: it kills the enemies and the local player
  // inside it, animates (out to frame 6 and back, then frees itself) and is
  // drawn stretched over its area, cut at the field's edges.
  void UpdateExplosion();
};

constexpr int EXPLOSION_COUNT = 8;
extern Explosion explosions[EXPLOSION_COUNT];

// Starts a blast in the first free explosion slot, with the explosion
// sound; with every slot busy nothing happens. An owner other than a player
// index 0-3 is stored as NO_OWNER.
void SpawnExplosion(int x, int y, int vertical, int reach, int owner);

// Every bomb and explosion slot free and zeroed.
void ResetBombs();
