// Shared by the enemy route and think tests: a level drawn as text, the
// world reset to single play with every table empty, and the clocks the
// route search can be given.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "game/actor.h"
#include "host/winTypes.h"

namespace enemyTest {

// Rows from the top: '.' empty, '#' solid, 'H' ladder, '-' bar, 'o' a dug
// hole (empty, holeTimer 200), '*' a dug hole as the planner sees it (solid,
// holeTimer 200), '!' an empty kill cell. Rows and columns not given are
// empty; row 30 is solid. The first text row is level row `firstRow`.
void DrawLevel(std::initializer_list<const char*> rows, int firstRow = 0);

// 40 solid cells, for a floor row.
extern const char* const FLOOR;

// Single play, playMode 1, no actors, empty tables and grids, keys
// released, the frozen clock, one live enemy.
void ResetWorld();
// The world reset and the real clock back.
void LeaveWorld();

EnemyRecord& PlaceEnemy(int slot, int col, int row);
ActorRecord& PlacePlayer(int slot, int col, int row);

// Clocks for timeGetTime (host::clockSource).
// Always the same time: every search finishes in one call.
DWORD FrozenClock();
// One millisecond later at every read.
DWORD SteppingClock();
// The given times in turn, the last one for ever after.
void ScriptClock(std::vector<DWORD> times);
DWORD ScriptedClock();

// The cells of the enemy's chain from its root.
std::vector<std::pair<int, int>> Route(const EnemyRecord& enemy);

}  // namespace enemyTest
