// The record of every moving character of a level, player or enemy, and the
// four player slots.
#pragma once

#include <cstdint>

struct PathNode;

// An actor's pose; also the row of its sprite sheet.
enum Facing {
  FACING_LEFT = 0,
  FACING_RIGHT = 1,
  FACING_BAR_LEFT = 2,   // hanging on a monkey bar, looking left
  FACING_BAR_RIGHT = 3,
  FACING_CLIMB = 4,      // climbing or falling
};

enum PowerupKind {
  POWERUP_NONE = 0,
  POWERUP_INVISIBLE = 1,
  POWERUP_INVINCIBLE = 2,
  POWERUP_MEGA_BOMBS = 3,
  POWERUP_TURBO = 4,
};

// Field comments starting "player" or "enemy" apply to that kind only.
struct ActorRecord {
  std::int32_t x;
  std::int32_t y;
  std::int32_t targetX;  // -1: no horizontal target
  std::int32_t targetY;  // -1: no vertical target
  std::int32_t facing;   // Facing
  std::int32_t speed;
  std::int32_t state;       // player: 1 alive, 0 dead; enemy: 0 free, 1 active, 2 waiting to respawn
  std::int32_t eliminated;  // player: out of the match
  std::int32_t bomber;      // enemy: 1 = bomber enemy
  std::int32_t colour;      // player: skin 0-15
  std::int32_t goldLimitFlag;
  std::int32_t highlight;   // player: marks the local player
  std::int32_t digCharges;
  std::int32_t digRecharge;
  std::int32_t digChargeMax;
  std::int32_t lives;
  std::int32_t hatchetHeld;
  std::int32_t powerup;  // PowerupKind
  std::int32_t powerupTimer;
  std::int32_t standsOnObject;
  std::int32_t animFrame;  // sprite column: 0-2 walk cycle, 3 dig pose
  std::int32_t animTick;   // frames counted toward the next animation step
  std::int32_t animDir;    // 1: animFrame counts up, 0: down
  std::int32_t digCountdown;  // frames left of the dig pose
  std::int32_t teleportCooldown;
  std::int32_t onRope;
  std::int32_t ropeTopY;
  std::int32_t ropeStartY;
  std::int32_t ropeX;
  std::int32_t ropeEndY;  // -1: no rope out
  std::int32_t ropes;
  std::int32_t ropeHangTicks;
  std::int32_t horizontalBombs;
  std::int32_t verticalBombs;
  std::int32_t bombCooldown;
  std::int32_t gasCans;
  std::int32_t needsPlan;
  std::int32_t holeTicks;
  std::int32_t pathDone;
  std::int32_t landingMark;
  std::int32_t searchSuspended;
  std::int32_t thinkDelay;
  std::int32_t stepPending;
  std::int32_t carriesGold;
  std::int32_t connected;  // player slot: a peer occupies it
  PathNode* currentNode;   // enemy: the route node walked to (not owned)
  std::int32_t prevX;
  std::int32_t prevY;
  std::int32_t idleFrames;
  std::int32_t idleFramesShadow;
  std::int32_t searchGrid[40][30];  // enemy: route-search mark per cell, [column][row]
};

// Slot 0 is the single player and the host. Zero-filled at start.
extern ActorRecord players[4];
