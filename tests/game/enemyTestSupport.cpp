/*
 * Turns text rows into the global level grids, places actors straight into their table slots, and
 * supplies clock functions with the signature host::clockSource takes. A test starts from
 * ResetWorld, draws and places what it needs, and may then swap the clock. The stepping and
 * scripted clocks keep their position in file-level variables, which ResetWorld does not rewind.
 */
#include "tests/game/enemyTestSupport.h"

#include <cstring>
#include <string>

#include "common/match.h"
#include "common/session.h"
#include "common/modes.h"
#include "game/bombs.h"
#include "game/enemyRoute.h"
#include "game/enemyThink.h"
#include "game/pickups.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "host/testing/timer.h"
#include "levels/level.h"

namespace enemyTest {

namespace {

DWORD steppingNow = 0;
std::vector<DWORD> scriptedTimes;
std::size_t scriptedRead = 0;

}  // namespace

const char* const FLOOR = "########################################";

void DrawLevel(std::initializer_list<const char*> rows, int firstRow) {
  std::memset(level.tileType, 0, sizeof(level.tileType));
  std::memset(level.holeTimer, 0, sizeof(level.holeTimer));
  std::memset(level.tileFlags, 0, sizeof(level.tileFlags));
  int r = firstRow;
  for (const char* text : rows) {
    // Rows past the bottom are dropped, so a drawing may be taller than the space under firstRow.
    if (r >= LEVEL_ROWS) break;
    const std::string line(text);
    for (int c = 0; c < LEVEL_COLUMNS && c < static_cast<int>(line.size()); ++c) {
      switch (line[static_cast<std::size_t>(c)]) {
        case '#': level.tileType[c][r] = SOLID; break;
        case 'H': level.tileType[c][r] = LADDER; break;
        case '-': level.tileType[c][r] = MONKEY_BAR; break;
        // The tile keeps the zero from the memset; the timer alone marks the hole.
        case 'o': level.holeTimer[c][r] = 200; break;
        case '*':
          level.tileType[c][r] = SOLID;
          level.holeTimer[c][r] = 200;
          break;
        case '!': level.tileFlags[c][r] = TILE_FLAG_KILL; break;
        default: break;
      }
    }
    ++r;
  }
  // This has to follow the memset, which clears the extra row too.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = SOLID;
}

void ResetWorld() {
  ResetActors();
  ResetEnemyThink();
  ResetSession();
  ResetBombs();
  ResetPickups();
  matchFlag = FlagRecord{0, 0, 0, -1};
  playMode = 1;
  DrawLevel({});
  host::ReleaseAllKeys();
  host::clockSource = FrozenClock;
  liveEnemyCount = 1;
  enemyThinkShift = 0;
}

void LeaveWorld() {
  ResetWorld();
  host::clockSource = host::SteadyClock;
}

EnemyRecord& PlaceEnemy(int slot, int col, int row) {
  EnemyRecord& enemy = enemies[slot];
  enemy.state = 1;
  enemy.x = col * TILE_SIZE;
  enemy.y = row * TILE_SIZE;
  // With the target on its own position, the enemy has nowhere to walk until a test or a route
  // says so.
  enemy.targetX = enemy.x;
  enemy.targetY = enemy.y;
  enemy.speed = 1;
  return enemy;
}

ActorRecord& PlacePlayer(int slot, int col, int row) {
  ActorRecord& player = players[slot];
  player.state = 1;
  player.x = col * TILE_SIZE;
  player.y = row * TILE_SIZE;
  return player;
}

DWORD FrozenClock() { return 5000; }

DWORD SteppingClock() { return ++steppingNow; }

void ScriptClock(std::vector<DWORD> times) {
  scriptedTimes = std::move(times);
  scriptedRead = 0;
}

DWORD ScriptedClock() {
  if (scriptedTimes.empty()) return 0;
  // With times {10, 20} the reads give 10, 20, 20 and so on.
  const std::size_t i = scriptedRead < scriptedTimes.size() ? scriptedRead : scriptedTimes.size() - 1;
  ++scriptedRead;
  return scriptedTimes[i];
}

// The cells are copied, so the result outlives the nodes. An enemy without a route gives an empty
// list.
std::vector<std::pair<int, int>> Route(const EnemyRecord& enemy) {
  std::vector<std::pair<int, int>> cells;
  for (const PathNode* node = enemy.pathHead; node != nullptr; node = node->child) {
    cells.emplace_back(node->col, node->row);
  }
  return cells;
}

}  // namespace enemyTest
