#include "levels/levelLoad.h"

#include <algorithm>
#include <fstream>

#include "common/cheatStates.h"
#include "common/hooks.h"
#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/random.h"
#include "levels/textFile.h"
#include "platform/display.h"

int spawnColumns[LEVEL_COLUMNS];
int spawnColumnCount = 0;

namespace {

// Bombs placed by a level take slots 0-87; the last eight are kept for bombs
// dropped in play.
constexpr int LEVEL_BOMB_SLOTS = 88;

template <typename T, int N>
T* FirstFree(T (&table)[N], int limit = N) {
  for (int i = 0; i < limit && i < N; ++i) {
    if (table[i].state == 0) return &table[i];
  }
  return nullptr;
}

bool InSession() { return netInGame == 1; }
bool CooperativeMatch() { return playerSetups[0].cooperative == 1; }

// The level's bombs, gas cans and ropes exist unless a match turned them off.
bool LevelItemsExist() { return !(InSession() && loadMapItems == 0); }

// The level's enemies exist unless a competitive match turned them off.
bool LevelEnemiesExist() { return !(InSession() && loadMapEnemies == 0 && !CooperativeMatch()); }

void StartPlayerAt(ActorRecord& player, int x, int y) {
  player.state = 1;
  player.x = x;
  player.y = y;
  player.targetX = x;
  player.targetY = y;
}

void SeedEnemy(int code, int x, int y) {
  EnemyRecord* enemy = FirstFree(enemies);
  if (enemy == nullptr) return;
  enemy->bomber = code == BOMBER_ENEMY ? 1 : 0;
  enemy->state = 1;
  enemy->x = x;
  enemy->y = y;
  enemy->pathDone = 1;
  enemy->searchSuspended = 0;
  enemy->stepPending = 0;
  enemy->needsPlan = 1;
  enemy->thinkDelay = 0;
  enemy->carriesGold = 0;
  enemy->targetX = x;
  enemy->targetY = y;
  enemy->holeTicks = 0;
}

void SeedBomb(int vertical, int x, int y) {
  Bomb* bomb = FirstFree(bombs, LEVEL_BOMB_SLOTS);
  if (bomb == nullptr) return;
  bomb->state = 1;
  bomb->fuse = 0;
  bomb->wasFalling = 0;
  bomb->x = x;
  bomb->y = y;
  bomb->vertical = vertical;
}

void SeedTeleport(int channel, int x, int y) {
  for (Teleport& teleport : teleports) {
    if (teleport.active != 0) continue;
    teleport.active = 1;
    teleport.channel = channel;
    teleport.x = x;
    teleport.y = y;
    return;
  }
}

// A start marker of players 2-4 (slot 1-3): seen by the level, taken by a
// connected player.
void SeedLaterPlayer(LevelRecord& record, int slot, int x, int y) {
  record.maxPlayerIndex = std::max(record.maxPlayerIndex, slot);
  if (players[slot].connected != 0) StartPlayerAt(players[slot], x, y);
}

void ResetPlayersAndEntities() {
  ActorRecord& local = players[localPlayerIndex];
  local.horizontalBombs = 0;
  local.verticalBombs = 0;
  local.gasCans = 0;
  local.ropes = 0;
  local.ropeEndY = -1;
  local.digCharges = 1;
  local.digRecharge = 0;
  local.digChargeMax = 1;
  local.highlight = 1;

  for (ActorRecord& player : players) {
    player.goldLimitFlag = 0;
    player.eliminated = 0;
  }
  for (int i = 1; i < PLAYER_COUNT; ++i) {
    if (players[i].connected == 0) {
      players[i].eliminated = 1;
      players[i].state = 0;
    }
  }
  local.state = 1;
  powerupItem.active = 0;

  for (EnemyRecord& enemy : enemies) {
    enemy.state = 0;
    enemy.facing = FACING_LEFT;
    enemy.holeTicks = 0;
    enemy.carriesGold = 0;
    enemy.idleFramesShadow = 0;
    enemy.respawnTicks = 0;
  }
  for (ActorRecord& player : players) {
    player.x = 0;
    player.y = 0;
  }

  for (GoldPiece& gold : goldPieces) {
    gold.state = 0;
    gold.tick = -100 - RandomNumber() % 30;
  }
  for (Bomb& bomb : bombs) {
    bomb.state = 0;
    bomb.fuse = 0;
    bomb.wasFalling = 0;
    bomb.reach = 0;
    bomb.noFall = 0;
  }
  ClearLevelObjects();
  ClearParticles();
  for (int& column : spawnColumns) column = 0;
  spawnColumnCount = 0;
}

void ApplyNightRules(LevelRecord& record) {
  if (netInGame == 0) {
    record.nightOn = 0;
    darkMode = 0;
  }
  switch (darkMode) {
    case 0: record.nightOn = 0; break;
    case 1: record.nightOn = 1; break;
    case 2: record.nightOn = netIsHost == 1 ? 1 : 0; break;
    case 3: record.nightOn = netIsHost == 1 ? 0 : 1; break;
    default: break;
  }
  if (playerSetups[localPlayerIndex].dark != 0) record.nightOn = 1;
}

// Columns whose top cell of the live level lets a newcomer in from above.
void BuildSpawnColumns() {
  spawnColumnCount = 0;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    const int code = level.tileType[c][0];
    if (code == EMPTY || code == LADDER || code == MONKEY_BAR) spawnColumns[spawnColumnCount++] = c;
  }
}

// Players 2-4 left without a start begin at player 1's.
void ApplyStartFallback() {
  for (int i = 1; i < PLAYER_COUNT; ++i) {
    ActorRecord& player = players[i];
    if (player.x != 0 || player.y != 0) continue;
    if (player.connected != 1 && i != localPlayerIndex) continue;
    StartPlayerAt(player, players[0].x, players[0].y);
  }
}

// An unlit level bomb over free space stays where the level put it.
void PinUnsupportedBombs(const LevelRecord& record) {
  for (Bomb& bomb : bombs) {
    if (bomb.state != 1) continue;
    const int column = bomb.x / TILE_SIZE;
    const int below = bomb.y / TILE_SIZE + 1;
    if (column < 0 || column >= LEVEL_COLUMNS || below < 0 || below >= GRID_ROWS) continue;
    if (record.tileType[column][below] != SOLID) bomb.noFall = 1;
  }
}

// The competitive match's extra enemies wait to come in from the top.
void AddExtraEnemies() {
  if (!(netInGame == 1 && netIsHost == 1 && playerSetups[0].cooperative == 0)) return;
  int normal = playerSetups[0].extraEnemies;
  for (EnemyRecord& enemy : enemies) {
    if (normal <= 0) break;
    if (enemy.state != 0) continue;
    enemy.state = 2;
    enemy.bomber = 0;
    --normal;
  }
  int bombers = playerSetups[1].extraEnemies;
  for (EnemyRecord& enemy : enemies) {
    if (bombers <= 0) break;
    if (enemy.state != 0) continue;
    enemy.state = 2;
    enemy.bomber = 1;
    // A carried-gold word of 10 tells the clients that this enemy is a
    // bomber.
    enemy.carriesGold = 10;
    SendEnemyState(enemy);
    enemy.carriesGold = 0;
    --bombers;
  }
}

void ApplyGoldLimit() {
  if (playerSetups[localPlayerIndex].goldLimit != 0) return;
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    if (players[i].connected == 1 && playerSetups[i].goldLimit > 0) {
      players[localPlayerIndex].goldLimitFlag = 1;
      return;
    }
  }
}

void LoadWorldBackground(int world) {
  ClearSurface(backgroundImage, 0);
  if (world >= FOREST && world <= SPOOKY) {
    LoadBitmapIntoSurface(backgroundImage, BackgroundFileForWorld(world));
  } else if (world == CLASSIC) {
    ClearSurface(backgroundImage, 1);
  }
  // What a recovery brings back: the world's file, plain opaque black in
  // the classic world.
  SetImageSurfaceSource(backgroundImage, BackgroundFileForWorld(world), world == CLASSIC ? 1 : -1);
}

// A preview only notes which players have a start.
void NotePlayerStart(LevelRecord& record, int column, int row) {
  const int code = record.tileType[column][row];
  if (code >= PLAYER_2 && code <= PLAYER_4) {
    record.maxPlayerIndex = std::max(record.maxPlayerIndex, code - PLAYER_2 + 1);
  }
}

// Opens the level file of `name` as a load reads it; a name that cannot be
// a path reads as a file that cannot be opened.
void OpenLevelFile(std::ifstream& in, const char* name) {
  char path[LEVEL_PATH_SIZE];
  if (BuildLevelLoadPath(name, path)) {
    OpenTextForReading(in, path);
  } else {
    in.setstate(std::ios::failbit);
  }
}

}  // namespace

void ConvertLevelMarker(LevelRecord& record, int column, int row) {
  int& code = record.tileType[column][row];
  const int x = TILE_SIZE * column;
  const int y = TILE_SIZE * row;
  switch (code) {
    case GOLD:
      if (GoldPiece* gold = FirstFree(goldPieces)) {
        gold->state = 1;
        gold->x = x;
        gold->y = y;
        ++record.goldCount;
      }
      code = EMPTY;
      break;
    case ENEMY:
    case BOMBER_ENEMY:
      if (!LevelEnemiesExist()) break;
      SeedEnemy(code, x, y);
      code = EMPTY;
      break;
    case PLAYER_1:
      StartPlayerAt(players[0], x, y);
      code = EMPTY;
      break;
    case HORIZONTAL_BOMB:
    case VERTICAL_BOMB:
      if (!LevelItemsExist()) break;
      SeedBomb(code == VERTICAL_BOMB ? 1 : 0, x, y);
      code = EMPTY;
      break;
    case CART:
      if (Cart* cart = FirstFree(carts)) {
        cart->state = 1;
        cart->x = x;
        cart->y = y;
        cart->rolling = 0;
      }
      code = SOLID;
      break;
    case UNDIGGABLE:
      code = SOLID;
      record.tileFlags[column][row] =
          cheatStates[CHEAT_DIG_ANYTHING] == CHEAT_ON ? TILE_FLAG_NONE : TILE_FLAG_UNDIGGABLE;
      break;
    case GAS_CAN:
      // The cell keeps its code: it is free space to movement.
      if (!LevelItemsExist()) break;
      if (GasCan* can = FirstFree(gasCans)) {
        can->state = 1;
        can->x = x;
        can->y = y;
      }
      break;
    case KILL:
      code = EMPTY;
      record.tileFlags[column][row] = TILE_FLAG_KILL;
      break;
    case ICE_BLOCK:
      if (IceBlock* block = FirstFree(iceBlocks)) {
        block->state = 1;
        block->x = x;
        block->y = y;
        block->moving = 0;
      }
      code = SOLID;
      break;
    case ROPE:
      if (!LevelItemsExist()) break;
      if (RopePickup* rope = FirstFree(ropePickups)) {
        rope->state = 1;
        rope->x = x;
        rope->y = y;
      }
      code = EMPTY;
      break;
    case PLAYER_2:
    case PLAYER_3:
    case PLAYER_4:
      SeedLaterPlayer(record, code - PLAYER_2 + 1, x, y);
      code = EMPTY;
      break;
    default:
      if (code >= TELEPORT_1 && code <= TELEPORT_8) {
        SeedTeleport(code - 100, x, y);
        code = EMPTY;
      }
      break;
  }
}

void LevelRecord::LoadLevelFile() {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) tileType[c][LEVEL_ROWS] = SOLID;
  world = FOREST;
  goldCount = 0;
  ApplyNightRules(*this);
  AppendLoadLog(*this);
  if (playMode == 3) playMode = 1;

  ResetPlayersAndEntities();
  if (this == &level) {
    recordTime = 0;
    gameHooks.LookupRecordTime(name, recordTime);
  }
  maxPlayerIndex = 0;

  std::ifstream in;
  OpenLevelFile(in, name);
  // Only a load for play turns markers into objects; the editor keeps them.
  ReadLevelGrid(in, playMode == 1 ? ConvertLevelMarker : nullptr);
  nextMap[0] = '\0';
  BuildSpawnColumns();
  ApplyStartFallback();
  ReadLevelKeywords(in);
  levelPreviewLoad = 0;
  in.close();

  PinUnsupportedBombs(*this);
  AddExtraEnemies();
  ApplyGoldLimit();
  gameHooks.SetUpHillAndFlag(*this);

  // A client whose level has no start for players 2-4 begins at player 2's
  // place, which the start fallback gave player 1's start; with slot 2
  // empty that place was never set, so the client takes player 1's start.
  if (maxPlayerIndex == 0 && netInGame == 1 && netIsHost == 0) {
    const bool slotTwoTaken = players[1].connected != 0 || localPlayerIndex == 1;
    const ActorRecord& start = slotTwoTaken ? players[1] : players[0];
    StartPlayerAt(players[localPlayerIndex], start.x, start.y);
  }
  LoadWorldBackground(world);
  if (playMode == 1) playMode = 3;
}

void LevelRecord::LoadLevelPreview() {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) tileType[c][LEVEL_ROWS] = SOLID;
  world = FOREST;
  goldCount = 0;
  nightOn = 0;
  AppendLoadLog(*this);
  maxPlayerIndex = 0;

  std::ifstream in;
  OpenLevelFile(in, name);
  ReadLevelGrid(in, NotePlayerStart);
  nextMap[0] = '\0';
  // The keyword loop passes over the next map and the help signs, which
  // belong to the live level.
  levelPreviewLoad = 1;
  ReadLevelKeywords(in);
  levelPreviewLoad = 0;
}

void ResetLevelLoad() {
  for (int& column : spawnColumns) column = 0;
  spawnColumnCount = 0;
}
