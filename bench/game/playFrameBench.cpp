// One whole play frame on a busy level against the plain copy of one
// 800 x 600 frame measured in the same run. The level: three floors with
// ladders, the player, eight enemies walking to and fro, 500 live
// particles, bombs, gold, ropes, gas cans, carts and ice blocks in their
// tables, and whatever the HUD draws. Each result's "copies" counter is its
// cost in plain frame copies.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/startup.h"
#include "bench/benchSupport.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/testing/ddraw.h"
#include "levels/level.h"
#include "platform/display.h"

namespace {

using benchSupport::Clock;

constexpr int kFloorRows[3] = {9, 19, 29};

void BuildBusyLevel() {
  level = LevelRecord{};
  std::snprintf(level.name, sizeof(level.name), "%s", "bench");
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int row : kFloorRows) {
      level.tileType[c][row] = SOLID;
      level.tileGraphic[c][row] = 1 + c % 6;
    }
    level.tileType[c][LEVEL_ROWS] = SOLID;
  }
  for (int r = 0; r < 29; ++r) {
    if (r == 9 || r == 19) continue;
    level.tileType[20][r] = LADDER;
    level.tileGraphic[20][r] = 2;
  }
  // The player stands boxed in at the top left, out of the enemies' way.
  level.tileType[3][8] = SOLID;
  level.tileGraphic[3][8] = 1;
  players[0].state = 1;
  players[0].x = 16;
  players[0].y = 16 * 8;
  players[0].targetX = 16;
  players[0].targetY = 16 * 8;
  players[0].ropeEndY = -1;
  players[0].digChargeMax = 1;
  players[0].digCharges = 1;
}

// Enemies on the two lower floors walk between columns 6 and 36, turning
// round when they arrive or bump into each other. They wait for a plan that
// never comes, so their route follower leaves these targets alone.
void KeepEnemiesWalking() {
  static int heading[ENEMY_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < ENEMY_COUNT; ++i) {
    EnemyRecord& enemy = enemies[i];
    if (enemy.state != 1) continue;
    enemy.needsPlan = 1;
    enemy.thinkDelay = 1000000;
    if (enemy.x == enemy.targetX) {
      heading[i] = -heading[i];
      enemy.targetX = heading[i] > 0 ? 16 * 36 : 16 * 6;
    }
    enemy.targetY = enemy.y;
  }
}

void SeedTables() {
  for (int i = 0; i < ENEMY_COUNT; ++i) {
    EnemyRecord& enemy = enemies[i];
    enemy.state = 1;
    enemy.x = 16 * (6 + 4 * i);
    enemy.y = 16 * (i % 2 == 0 ? 18 : 28);
    enemy.targetX = enemy.x;
    enemy.targetY = enemy.y;
  }
  for (int i = 0; i < PARTICLE_COUNT; ++i) {
    // Still pixels in the open, alive for good: each frame updates and
    // draws all 500.
    particles[i] = Particle{1, 40 + (i * 7) % 560, 20 + (i * 13) % 100, 0, 0, 0, i % 9, 0, 0, 0, 0};
  }
  for (int i = 0; i < 24; ++i) bombs[i] = Bomb{1, 0, 16 * (4 + i), 16 * 8, 0, 1, 15, i % 2, 0, 0};
  for (int i = 0; i < 30; ++i) goldPieces[i] = GoldPiece{1, 0, 0, 16 * (5 + i), 16 * 18};
  for (int i = 0; i < 10; ++i) ropePickups[i] = RopePickup{1, 16 * (8 + 2 * i), 16 * 28, 0};
  // The rest of the top floor, where no enemy walks into them.
  for (int i = 0; i < GAS_CAN_COUNT; ++i) gasCans[i] = GasCan{1, 16 * (28 + i), 16 * 8};
  for (int i = 0; i < 4; ++i) {
    carts[i] = Cart{1, 0, 16 * (32 + i), 16 * 8, 0, 0, 0, 0, 0};
    iceBlocks[i] = IceBlock{1, 0, 16 * (36 + i), 16 * 8, 0, 0, 0, 0};
  }
}

void BusyPlayFrame(benchmark::State& state) {
  host::SetPacing(false);
  InitGame();
  menuMode = 0;
  playMode = 1;
  netInGame = 0;
  BuildBusyLevel();
  SeedTables();
  for (int i = 0; i < 100; ++i) {
    KeepEnemiesWalking();
    RunPlayFrame();
  }
  const auto start = Clock::now();
  for (auto _ : state) {
    KeepEnemiesWalking();
    RunPlayFrame();
    benchmark::DoNotOptimize(frontSurface->pixels.data());
  }
  benchSupport::ReportCopies(state, start);
  int walking = 0;
  for (const EnemyRecord& enemy : enemies) walking += enemy.state == 1 ? 1 : 0;
  state.counters["enemies"] = walking;
  ResetGameState();
  ShutdownGame();
  ResetDisplay();
}
BENCHMARK(BusyPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
