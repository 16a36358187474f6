// The enemies' route search against the plain copy of one 800 x 600 frame
// measured in the same run: a complete search through a 40 x 30 maze that
// visits every open cell before it reaches the goal, and a think pass in
// which all eight enemies plan at once. Each reports its cost in plain
// frame copies ("copies").
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/benchSupport.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/enemyRoute.h"
#include "game/enemyThink.h"
#include "levels/level.h"

namespace {

using benchSupport::Clock;
using benchSupport::ReportCopies;

// Corridors on the even rows, solid rows between them, joined by one ladder
// at alternate ends: a single winding way from (0, 0) to (39, 28) through
// all 614 open cells.
void BuildMaze() {
  std::memset(level.tileType, 0, sizeof(level.tileType));
  std::memset(level.holeTimer, 0, sizeof(level.holeTimer));
  std::memset(level.tileFlags, 0, sizeof(level.tileFlags));
  for (int r = 1; r < LEVEL_ROWS; r += 2) {
    for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][r] = SOLID;
    if (r < LEVEL_ROWS - 1) level.tileType[(r / 2) % 2 == 0 ? LEVEL_COLUMNS - 1 : 0][r] = LADDER;
  }
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = SOLID;
}

void SetUpPlay() {
  ResetActors();
  ResetEnemyThink();
  netInGame = 0;
  netIsHost = 0;
  playMode = 1;
  BuildMaze();
  players[0].state = 1;
  players[0].x = 39 * TILE_SIZE;
  players[0].y = 28 * TILE_SIZE;
}

EnemyRecord& Place(int slot, int col, int row) {
  EnemyRecord& enemy = enemies[slot];
  enemy.state = 1;
  enemy.x = col * TILE_SIZE;
  enemy.y = row * TILE_SIZE;
  enemy.targetX = enemy.x;
  enemy.targetY = enemy.y;
  return enemy;
}

// One enemy, alone, so the search has its whole 8 ms; it never needs them.
void FullRouteSearch(benchmark::State& state) {
  SetUpPlay();
  EnemyRecord& enemy = Place(0, 0, 0);
  liveEnemyCount = 1;
  std::size_t nodes = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    enemy.searchSuspended = 0;
    PlanEnemyPath(enemy);
    benchmark::DoNotOptimize(enemy.pathHead);
  }
  ReportCopies(state, start);
  for (const PathNode* n = enemy.pathHead; n != nullptr; n = n->child) ++nodes;
  state.counters["nodes"] = static_cast<double>(nodes);
  if (enemy.searchFinished != 1 || enemy.searchSuspended != 0 || nodes != 614) state.SkipWithError("the search did not cover the maze");
  ResetActors();
  ResetEnemyThink();
}
BENCHMARK(FullRouteSearch)->Unit(benchmark::kMicrosecond);

// Eight enemies in eight corridors, every one planning in the same pass on
// the real clock. Each has 1 ms; a search that crosses a tick of the
// millisecond clock stops there and goes on in a later pass, as in play.
void ThinkPassEightEnemies(benchmark::State& state) {
  SetUpPlay();
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) Place(slot, slot % 2 == 0 ? 0 : 39, slot * 4);
  const auto start = Clock::now();
  for (auto _ : state) {
    for (EnemyRecord& enemy : enemies) {
      enemy.needsPlan = 1;
      enemy.thinkDelay = 0;
      enemy.searchSuspended = 0;
    }
    RunEnemyThinkPass();
    benchmark::DoNotOptimize(enemies[7].pathHead);
  }
  ReportCopies(state, start);
  ResetActors();
  ResetEnemyThink();
}
BENCHMARK(ThinkPassEightEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
