// The record of every moving character of a level, player or enemy, the
// four player slots and the eight enemy slots, the contact probe every
// movement rule consults, the player skins and the radar circle.
#pragma once

#include <cstdint>

struct PathNode;
struct PlayerSetupRecord;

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

// Marks of an enemy's route-search grid.
enum GridMark {
  GRID_VISITED = 0,  // entered in this search
  GRID_OPEN = 1,     // may be entered
  GRID_BLOCKED = 2,  // blocked by another enemy; left out of the next search
};

// What an actor's box meets where it stands. There is no code 6.
enum ContactCode {
  CONTACT_NONE = 0,
  CONTACT_SOLID = 1,
  CONTACT_LADDER = 2,
  CONTACT_BAR = 3,
  CONTACT_ENEMY = 4,
  CONTACT_ICE_BLOCK = 5,
  CONTACT_OBSTACLE = 7,  // a cart, or an enemy touching player slot 0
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

  // What the 16 x 16 box at (x, y) meets, first match wins: another active
  // enemy (for enemies), an enemy or a cart (for player slot 0), an ice
  // block, a solid, ladder or bar cell. The local player holding Down also
  // sees a ladder right under its feet. Changes nothing.
  ContactCode ProbeActorContact() const;

  // One frame of the actor, player or enemy: the local player's commands,
  // the moves toward the targets, falling, climbing, the field's bounds, the
  // animation, the sprite (left out when skipDraw is 1) and, for the local
  // player, the deaths by touch. The play frame and the enemy loop pass 0.
  void UpdateActor(int skipDraw);

  // The stock a player starts a match with: its extra lives, bombs of both
  // kinds, ropes and gas cans from its setup; none of them in a cooperative
  // match.
  void TakeStartingStock(const PlayerSetupRecord& setup, bool cooperative);
};

// An enemy slot: the common record, then the route finder's tail.
struct EnemyRecord : ActorRecord {
  std::int32_t respawnTicks;    // frames since the enemy was killed
  std::int32_t targetCol;       // goal cell of the route search
  std::int32_t targetRow;
  std::int32_t searchFinished;  // the running search has ended
  PathNode* pathHead;           // root of the route chain; owned
  PathNode* pathCursor;         // where a fresh search starts: the root
  PathNode* resumeNode;         // where a suspended search resumes
  std::uint32_t searchStart;    // millisecond clock when the search began

  EnemyRecord() { ConstructEnemy(); }
  ~EnemyRecord() { DestroyEnemy(); }
  // No route, no search running, every cell open.
  void ConstructEnemy();
  // Nothing: the route chain is left to the end of the process.
  void DestroyEnemy();
};

constexpr int PLAYER_COUNT = 4;
constexpr int ENEMY_COUNT = 8;

// Slot 0 is the single player and the host. Zero-filled at start.
extern ActorRecord players[PLAYER_COUNT];
// Built by the enemy constructor at program start.
extern EnemyRecord enemies[ENEMY_COUNT];

// The slot 0-7 of an enemy record, -1 for any other record.
int EnemySlotIndex(const ActorRecord& record);

// The skin pictures by colour number 0-15.
constexpr int SKIN_COUNT = 16;
extern const char* const playerSkinFiles[SKIN_COUNT];

// Load a skin's picture into the sheet of player slot 0, 1, 2 or 3. A skin
// outside 0-15 loads nothing and the sheet keeps its picture.
void LoadPlayer1Skin(int skin);
void LoadPlayer2Skin(int skin);
void LoadPlayer3Skin(int skin);
void LoadPlayer4Skin(int skin);

// Draws the 32 x 32 frame of the radar circle in `row` (0 local player,
// 1 invincible, 2 invisible or CTRL held) at the shared animation frame,
// centred on the 16 x 16 box at (x, y) of the field on the back buffer.
// Clipped at the top, left and right of the field.
void DrawRadarCircle(int x, int y, int row);

// Empties the help signs, gas cans, carts, ice blocks, rope pickups,
// teleports and hills: the part of a level's objects that both a new level
// in the editor and a level load clear alike.
void ClearLevelObjects();

// Every player slot zero and every enemy free with its route chain freed
// and every cell of its search grid open.
void ResetActors();
// Start-up's share of the actors: player slots 1 to 3 free and not alive,
// no enemy waiting to respawn, everyone at speed 1.
void InitActors();
