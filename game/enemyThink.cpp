#include "game/enemyThink.h"

#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/enemyRoute.h"
#include "game/pickups.h"
#include "host/random.h"
#include "levels/level.h"
#include "platform/sound.h"

int liveEnemyCount = 0;
int enemyThinkShift = 0;

namespace {

constexpr int THINK_DELAY = 15;
constexpr int RESPAWN_STRIP_HEIGHT = 64;

bool IsClient() { return netInGame == 1 && netIsHost == 0; }
bool InSession() { return netInGame == 1; }

bool IsHoleCell(int col, int row) {
  const int timer = level.holeTimer[col][row];
  return timer > 0 || timer < -1;
}

// The 16 x 16 box at (x, y) reaches into the strip of column `col` that a
// newcomer falls through: (16 col, 0)-(16 col + 16, 64).
bool InRespawnStrip(int x, int y, int col) {
  const int left = col * TILE_SIZE;
  return x < left + TILE_SIZE && x + TILE_SIZE > left && y < RESPAWN_STRIP_HEIGHT && y + TILE_SIZE > 0;
}

bool RespawnColumnFree(int col) {
  if (level.tileType[col][0] != EMPTY) return false;
  for (const EnemyRecord& enemy : enemies) {
    if (enemy.state == 1 && InRespawnStrip(enemy.x, enemy.y, col)) return false;
  }
  for (const ActorRecord& player : players) {
    if (player.state == 1 && InRespawnStrip(player.x, player.y, col)) return false;
  }
  return true;
}

bool TopRowHasRoom() {
  for (int col = 0; col < LEVEL_COLUMNS; ++col) {
    if (level.tileType[col][0] == EMPTY) return true;
  }
  return false;
}

// No room at the top: the enemy is gone for good, and the gold it carried
// with it.
void RemoveEnemy(EnemyRecord& enemy) {
  if (enemy.carriesGold != 0) {
    enemy.carriesGold = 0;
    for (GoldPiece& gold : goldPieces) {
      if (gold.state != 2) continue;
      gold.state = 0;
      SendGoldEvent(gold.x, gold.y, 3);
      break;
    }
  }
  enemy.state = 0;
}

// The enemy waits in its hole until 100, then climbs into the cell above
// when that cell is empty and no other enemy stands in the way.
void ClimbOutOfHole(EnemyRecord& enemy) {
  if (enemy.holeTicks != ENEMY_CLIMB_OUT_TICKS) return;
  // The row above, rounded down: above the top row is off the grid.
  const int above = enemy.y >= 1 ? (enemy.y - 1) / TILE_SIZE : -1;
  if (GridTileType(enemy.x / TILE_SIZE, above) != EMPTY) return;
  enemy.y -= 1;
  if (enemy.ProbeActorContact() == CONTACT_ENEMY) {
    enemy.y += 1;
    enemy.holeTicks += 1;
    return;
  }
  enemy.targetX = enemy.x;
  enemy.targetY = enemy.y - 15;
  if (InSession()) SendEnemyState(enemy);
}

}  // namespace

void MakeHolesSolidForPlanning() {
  for (int col = 0; col < LEVEL_COLUMNS; ++col) {
    for (int row = LEVEL_ROWS - 1; row >= 0; --row) {
      if (!IsHoleCell(col, row)) continue;
      level.tileType[col][row] = (row >= 1 && IsHoleCell(col, row - 1)) ? EMPTY : SOLID;
    }
  }
}

void OpenHolesAfterPlanning() {
  for (int col = 0; col < LEVEL_COLUMNS; ++col) {
    for (int row = 0; row < LEVEL_ROWS; ++row) {
      if (IsHoleCell(col, row)) level.tileType[col][row] = EMPTY;
    }
  }
}

void TryRespawnEnemy(int slot) {
  EnemyRecord& enemy = enemies[slot];
  enemy.respawnTicks = 0;
  if (!TopRowHasRoom()) {
    RemoveEnemy(enemy);
    return;
  }
  int col = RandomNumber() % LEVEL_COLUMNS;
  enemy.x = col * TILE_SIZE;
  enemy.y = 0;
  // The column drawn is tried last.
  int tries = 0;
  do {
    ++tries;
    if (tries > ENEMY_RESPAWN_TRIES) {
      enemy.respawnTicks = 1;
      return;
    }
    col = (col + 1) % LEVEL_COLUMNS;
  } while (!RespawnColumnFree(col));

  enemy.x = col * TILE_SIZE;
  enemy.y = 0;
  enemy.state = 1;
  enemy.pathDone = 1;
  enemy.searchSuspended = 0;
  enemy.stepPending = 0;
  enemy.needsPlan = 1;
  enemy.thinkDelay = 0;
  PlaySoundEffect(SOUND_SPAWN);
}

void RunEnemyThinkPass() {
  MakeHolesSolidForPlanning();

  const bool playing = playMode == 1;
  liveEnemyCount = 0;
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
    EnemyRecord& enemy = enemies[slot];
    if (enemy.state == 1 && (playMode == 1 || playMode == 3)) ++liveEnemyCount;
    if (enemy.state == 2 && playing && !IsClient()) {
      enemy.holeTicks = 0;
      ++enemy.respawnTicks;
      // At or past the delay, so that a counter left over from a longer
      // delay can never run on past it.
      const int delay = InSession() ? ENEMY_RESPAWN_FRAMES_MULTI : ENEMY_RESPAWN_FRAMES_SINGLE;
      if (enemy.respawnTicks >= delay) TryRespawnEnemy(slot);
    }
  }

  enemyThinkShift = 0;
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
    EnemyRecord& enemy = enemies[slot];
    if (enemy.state != 1) continue;
    if (slot >= 3) enemyThinkShift += 2;
    if (enemy.thinkDelay > 0) --enemy.thinkDelay;
    if (enemy.thinkDelay == 0 &&
        ((playing && !IsClient() && enemy.needsPlan != 0) || enemy.searchSuspended == 1)) {
      enemy.thinkDelay = THINK_DELAY;
      enemy.needsPlan = 0;
      enemy.pathDone = 1;
      PlanEnemyPath(enemy);
    }
    if (!IsClient() && enemy.holeTicks < ENEMY_REPLAN_TICKS && enemy.needsPlan == 0 && playing) {
      StepEnemyAlongPath(enemy);
    }
  }

  OpenHolesAfterPlanning();
}

void RunEnemyLoop() {
  for (EnemyRecord& enemy : enemies) {
    if (enemy.state != 1) continue;
    if (playMode == 3) {
      // Drawn in the intro; their moves wait for play.
      enemy.UpdateActor(0);
      continue;
    }
    if (playMode != 1) continue;
    enemy.UpdateActor(0);
    if (enemy.stepPending != 0 && !IsClient()) StepEnemyAlongPath(enemy);
    if (enemy.holeTicks != 0) --enemy.holeTicks;
    ClimbOutOfHole(enemy);
    if (enemy.holeTicks == ENEMY_REPLAN_TICKS && !IsClient()) {
      enemy.searchSuspended = 0;
      enemy.needsPlan = 1;
      enemy.thinkDelay = THINK_DELAY;
    }
  }
}

void ResetEnemyThink() {
  liveEnemyCount = 0;
  enemyThinkShift = 0;
}
