/*
 * Holds the player and enemy tables and answers what an actor's box touches. The probe reads those
 * tables, the level grid, the ice blocks and carts and, for the local player, the input devices,
 * so its answer holds only for the moment of the call. The other functions return records to a
 * known state, load skins and draw the radar circle. ResetActors zeroes the speeds that InitActors
 * sets to 1, so running InitActors first would leave everyone at speed 0.
 */
#include "game/actor.h"

#include "common/hooks.h"
#include "common/match.h"
#include "common/session.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/enemyRoute.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"

ActorRecord players[PLAYER_COUNT] = {};
// Static storage is zeroed before the constructor runs, which gives the fields ConstructEnemy does
// not set, resumeNode among them, their zero.
EnemyRecord enemies[ENEMY_COUNT];

// The index is the colour number a player record carries, so reordering the names changes the skin
// of existing colours.
const char* const playerSkinFiles[SKIN_COUNT] = {
    "playerAnim2.bmp",      "playerAnimRed.bmp",    "playerAnimOrange.bmp", "playerAnimGreen.bmp",
    "playerAnimBlue.bmp",   "playerAnimTeal.bmp",   "playerAnimBrown.bmp",  "playerAnimWhite.bmp",
    "playerAnimYellow.bmp", "playerAnimUSA.bmp",    "playerAnimQM.bmp",     "playerAnimZK.bmp",
    "playerAnimPurple.bmp", "playerAnimPink.bmp",   "playerAnimBlack.bmp",  "playerAnimClassic.bmp",
};

namespace {

// 16 x 16 boxes with exclusive right and bottom edges.
bool BoxesOverlap(int ax, int ay, int bx, int by) {
  // A distance of 15 shares one pixel column or row and overlaps; at 16 the boxes only touch.
  const int dx = ax - bx;
  const int dy = ay - by;
  return dx > -16 && dx < 16 && dy > -16 && dy < 16;
}

// A position can come from a peer, so a cell off the grid reads as empty
// rather than from outside it.
int TileTypeAt(int column, int row) {
  if (column < 0 || column >= LEVEL_COLUMNS || row < 0 || row >= GRID_ROWS) return EMPTY;
  return level.tileType[column][row];
}

// Compares addresses, so a copy of a player's record does not count as a player.
bool IsPlayerRecord(const ActorRecord* record) {
  for (const ActorRecord& player : players) {
    if (record == &player) return true;
  }
  return false;
}

// Down as the local player steers: arrow key, wheel toward the user, stick.
bool DownHeld() {
  return (GetAsyncKeyState(VK_DOWN) & 0x8000) != 0 || mouseState.lZ < 0 || joystickState.lY > 0;
}

void LoadSkin(IDirectDrawSurface7* sheet, int skin) {
  if (skin < 0 || skin >= SKIN_COUNT) return;
  LoadBitmapIntoSurface(sheet, playerSkinFiles[skin]);
  // A recovery shows the player's own skin again.
  SetImageSurfaceSource(sheet, playerSkinFiles[skin], -1);
}

}  // namespace

void EnemyRecord::ConstructEnemy() {
  pathHead = nullptr;
  pathCursor = nullptr;
  currentNode = nullptr;
  searchFinished = 0;
  for (auto& column : searchGrid) {
    for (std::int32_t& cell : column) cell = GRID_OPEN;
  }
}

void EnemyRecord::DestroyEnemy() {
  PopPathNode(pathHead);
  pathHead = nullptr;
  pathCursor = nullptr;
  resumeNode = nullptr;
  currentNode = nullptr;
}

int EnemySlotIndex(const ActorRecord& record) {
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
    if (&record == static_cast<const ActorRecord*>(&enemies[slot])) return slot;
  }
  return -1;
}

void ActorRecord::TakeStartingStock(const PlayerSetupRecord& setup, bool cooperative) {
  // The counts are overwritten, not added to, so nothing left from an earlier match carries over.
  lives = cooperative ? 0 : setup.lives;
  horizontalBombs = cooperative ? 0 : setup.horizontalBombs;
  verticalBombs = cooperative ? 0 : setup.verticalBombs;
  ropes = cooperative ? 0 : setup.ropes;
  gasCans = cooperative ? 0 : setup.gasCans;
}

ContactCode ActorRecord::ProbeActorContact() const {
  // The index is range-checked before it is used to form an address in players.
  const bool local = localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT &&
                     this == &players[localPlayerIndex];
  const int down = local && DownHeld() ? 1 : 0;

  const bool isPlayer = IsPlayerRecord(this);
  for (const EnemyRecord& enemy : enemies) {
    if (enemy.state != 1) continue;
    const bool overlap = BoxesOverlap(x, y, enemy.x, enemy.y);
    // An enemy skips itself, since its own box would overlap. Players in slots 1 to 3 get no
    // contact from enemies here; slot 0 gets the obstacle code on the next line.
    if (!isPlayer && &enemy != this && overlap) return CONTACT_ENEMY;
    if (this == &players[0] && overlap) return CONTACT_OBSTACLE;
  }
  for (const IceBlock& block : iceBlocks) {
    if (block.state == 1 && BoxesOverlap(x, y, block.x, block.y)) return CONTACT_ICE_BLOCK;
  }
  // Unlike the enemy test for slot 0, this one applies to whichever actor is probing.
  for (const Cart& cart : carts) {
    if (cart.state == 1 && BoxesOverlap(x, y, cart.x, cart.y)) return CONTACT_OBSTACLE;
  }

  const int left = x / TILE_SIZE;
  // The box's last pixel is at +15, so with 16-pixel tiles a box aligned to the grid covers one
  // cell and not its neighbour.
  const int right = (x + 15) / TILE_SIZE;
  const int top = y / TILE_SIZE;
  const int bottom = (y + 15) / TILE_SIZE;
  // Down looks one pixel lower. With 16-pixel tiles, a box at y 32 ends in row 2 (47 / 16), and
  // with Down held it reads row 3 (48 / 16), where a ladder may begin.
  const int under = (y + 15 + down) / TILE_SIZE;
  // Solid is tested before ladder and bar, so a box touching a wall and a ladder reports the wall.
  if (TileTypeAt(left, top) == SOLID || TileTypeAt(right, top) == SOLID ||
      TileTypeAt(left, bottom) == SOLID || TileTypeAt(right, bottom) == SOLID) {
    return CONTACT_SOLID;
  }
  if (TileTypeAt(left, top) == LADDER || TileTypeAt(right, top) == LADDER ||
      TileTypeAt(left, under) == LADDER || TileTypeAt(right, under) == LADDER) {
    return CONTACT_LADDER;
  }
  // Only the box's top corners count for a bar; one at foot level is not reported.
  if (TileTypeAt(left, top) == MONKEY_BAR || TileTypeAt(right, top) == MONKEY_BAR) {
    return CONTACT_BAR;
  }
  return CONTACT_NONE;
}

void ClearLevelObjects() {
  for (HelpSign& sign : helpSigns) {
    sign.used = 0;
    sign.text[0] = '\0';
  }
  for (GasCan& can : gasCans) can.state = 0;
  for (Cart& cart : carts) {
    cart.state = 0;
    cart.rolling = 0;
  }
  for (IceBlock& block : iceBlocks) {
    block.state = 0;
    block.underTile = 0;
  }
  for (RopePickup& rope : ropePickups) rope.state = 0;
  for (Teleport& teleport : teleports) teleport.active = 0;
  gameHooks.ClearHills();
}

void LevelRecord::ResetLevelEntities() {
  // Only the state and the gold are cleared; routes and search grids are left to ResetActors.
  for (EnemyRecord& enemy : enemies) {
    enemy.state = 0;
    enemy.carriesGold = 0;
  }
  for (GoldPiece& gold : goldPieces) gold.state = 0;
  for (Bomb& bomb : bombs) {
    bomb.state = 0;
    bomb.wasFalling = 0;
    bomb.reach = 0;
    bomb.noFall = 0;
  }
  ClearLevelObjects();
  for (int column = 0; column < LEVEL_COLUMNS; ++column) {
    for (int row = 0; row < LEVEL_ROWS; ++row) {
      tileGraphic[column][row] = 0;
      tileType[column][row] = 0;
      holeTimer[column][row] = 0;
    }
  }
}

void LoadPlayer1Skin(int skin) { LoadSkin(player1Sheet, skin); }
void LoadPlayer2Skin(int skin) { LoadSkin(player2Sheet, skin); }
void LoadPlayer3Skin(int skin) { LoadSkin(player3Sheet, skin); }
void LoadPlayer4Skin(int skin) { LoadSkin(player4Sheet, skin); }

void DrawRadarCircle(int x, int y, int row) {
  if (backSurface == nullptr) return;
  // The frame is 16 pixels larger than the box, hence 8 on each side.
  RECT dest{x - 8, y - 8, x + 24, y + 24};
  RECT source{32 * animFrame, 32 * row, 32 * animFrame + 32, 32 * row + 32};
  if (dest.top < 0) {
    // dest.top is negative, so subtracting it moves the source down. At y 3 it is -5: both
    // rectangles lose 5 rows and stay 27 high, where unequal heights would stretch the picture.
    source.top -= dest.top;
    dest.top = 0;
  }
  if (dest.left < 0) {
    source.left -= dest.left;
    dest.left = 0;
  }
  if (dest.right > 640) {
    source.right -= dest.right - 640;
    dest.right = 640;
  }
  BlitOrRestore(backSurface, dest, radarCircleImage, source, DDBLT_KEYSRC | DDBLT_WAIT);
}

void ResetActors() {
  for (ActorRecord& player : players) player = ActorRecord{};
  for (EnemyRecord& enemy : enemies) {
    // The route goes first, while the record still holds its pointers; the next line zeroes
    // currentNode.
    ClearEnemyRoute(enemy);
    // Assigns the common part only, so the route pointers in the enemy's tail stay as
    // ClearEnemyRoute left them.
    static_cast<ActorRecord&>(enemy) = ActorRecord{};
    enemy.respawnTicks = 0;
    enemy.targetCol = 0;
    enemy.targetRow = 0;
    enemy.searchFinished = 0;
    enemy.searchStart = 0;
    for (auto& column : enemy.searchGrid) {
      // The zeroed record reads as GRID_VISITED in every cell, which would leave a search nothing
      // to enter.
      for (std::int32_t& cell : column) cell = GRID_OPEN;
    }
  }
}

void InitActors() {
  for (int slot = 1; slot < PLAYER_COUNT; ++slot) {
    players[slot].connected = 0;
    players[slot].state = 0;
  }
  for (EnemyRecord& enemy : enemies) enemy.respawnTicks = 0;
  for (ActorRecord& player : players) player.speed = 1;
  for (EnemyRecord& enemy : enemies) enemy.speed = 1;
}
