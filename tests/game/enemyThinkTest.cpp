/*
 * Runs the enemy planning pass and the enemy loop by hand, one frame at a time, on small drawn
 * levels, and checks the global tables after each step. The pass covers counting, respawning,
 * planning and following a route; the loop covers movement and the countdown in a hole. The
 * fixture resets the shared world before and after each test, so a test sets just the fields it
 * depends on. A long run at the end mixes both with random digging and deaths and checks the route
 * links every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/enemyRoute.h"
#include "game/enemyThink.h"
#include "game/pickups.h"
#include "host/random.h"
#include "host/testing/timer.h"
#include "levels/level.h"
#include "tests/game/enemyTestSupport.h"
#include "tests/testSupport.h"

namespace {

using enemyTest::DrawLevel;
using enemyTest::FLOOR;
using enemyTest::PlaceEnemy;
using enemyTest::PlacePlayer;
using enemyTest::Route;

// The enemy loop moves and draws the enemies, so a display stands.
class EnemyThinkTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // The world is reset after the display stands, and TearDown undoes the two in reverse order.
    enemyTest::ResetWorld();
  }
  void TearDown() override {
    enemyTest::LeaveWorld();
    DisplayFixture::TearDown();
  }
  // Runs the planning pass without the loop, so respawn counts advance while hole countdowns do
  // not.
  static void Passes(int n) {
    for (int i = 0; i < n; ++i) RunEnemyThinkPass();
  }
  // Runs the loop without the planning pass, so no enemy is replanned between frames.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) RunEnemyLoop();
  }
  // The column a respawn draws first after SeedRandom(seed).
  static int DrawnColumn(unsigned seed) {
    SeedRandom(seed);
    const int column = RandomNumber() % LEVEL_COLUMNS;
    // Seeding again rewinds the generator, so the code under test draws the same number that was
    // just read here.
    SeedRandom(seed);
    return column;
  }
  static EnemyRecord& Killed(int slot) {
    EnemyRecord& enemy = enemies[slot];
    enemy.state = 2;
    // 300 is not a multiple of 16 and is not the top row, so a leftover position cannot pass for a
    // respawn cell.
    enemy.x = 300;
    enemy.y = 300;
    return enemy;
  }
};

// ---- Holes for the planner ----

TEST_F(EnemyThinkTest, TheTopmostDugCellOfAColumnIsSolidWhilePlanningAndEveryDugCellOpenAfter) {
  DrawLevel({});
  for (int r : {28, 29}) level.holeTimer[5][r] = 200;
  for (int r : {26, 27, 28}) level.holeTimer[20][r] = 200;
  level.holeTimer[8][10] = 200;
  level.holeTimer[12][0] = 200;
  level.holeTimer[14][3] = -2;  // also a hole
  level.holeTimer[16][3] = -1;  // not a hole
  // Solid ground with a timer of -1 must still be solid after the holes are opened, which shows
  // that a nonzero timer alone does not open a cell.
  level.tileType[16][3] = SOLID;

  MakeHolesSolidForPlanning();
  EXPECT_EQ(level.tileType[5][28], SOLID);
  EXPECT_EQ(level.tileType[5][29], EMPTY);
  EXPECT_EQ(level.tileType[20][26], SOLID);
  EXPECT_EQ(level.tileType[20][27], EMPTY);
  EXPECT_EQ(level.tileType[20][28], EMPTY);
  EXPECT_EQ(level.tileType[8][10], SOLID);
  EXPECT_EQ(level.tileType[12][0], SOLID);
  EXPECT_EQ(level.tileType[14][3], SOLID);

  OpenHolesAfterPlanning();
  for (auto [c, r] : {std::pair{5, 28}, {5, 29}, {20, 26}, {8, 10}, {12, 0}, {14, 3}}) {
    EXPECT_EQ(level.tileType[c][r], EMPTY) << c << " " << r;
  }
  EXPECT_EQ(level.tileType[16][3], SOLID);
}

TEST_F(EnemyThinkTest, RoutesPlannedByThePassRunOverHolesAsOverFloor) {
  DrawLevel({FLOOR}, 29);
  level.holeTimer[4][29] = 200;
  // DrawLevel made this cell solid, and the timer does not change the tile, so the hole has to be
  // emptied by hand.
  level.tileType[4][29] = EMPTY;
  PlacePlayer(0, 7, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  enemy.needsPlan = 1;
  RunEnemyThinkPass();
  // The expected route is the six cells from column 2 to column 7 on row 28, straight across the
  // hole at column 4. The tile check afterwards shows that the pass opens the hole again before it
  // returns.
  std::vector<std::pair<int, int>> straight;
  for (int c = 2; c <= 7; ++c) straight.emplace_back(c, 28);
  EXPECT_EQ(Route(enemy), straight);
  EXPECT_EQ(level.tileType[4][29], EMPTY);
}

// ---- Counting, scheduling ----

TEST_F(EnemyThinkTest, TheLiveCountTakesActiveEnemiesWhilePlayingOrInTheIntro) {
  PlaceEnemy(0, 1, 1);
  PlaceEnemy(5, 9, 1);
  Killed(3);
  // Slots 0 and 5 are active and slot 3 is killed, so the count is 2. Mode 2 comes last, when the
  // count still holds 2, to show that the pass writes 0 and does not merely skip counting.
  for (auto [mode, count] : {std::pair{1, 2}, {3, 2}, {2, 0}}) {
    playMode = mode;
    RunEnemyThinkPass();
    EXPECT_EQ(liveEnemyCount, count) << mode;
  }
}

TEST_F(EnemyThinkTest, AnEnemyPlansAtMostOnceEvery15Frames) {
  DrawLevel({".........#.#", FLOOR}, 28);  // boxed in: every plan asks for another
  PlacePlayer(0, 20, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
  enemy.needsPlan = 1;
  std::vector<int> planned;
  for (int frame = 1; frame <= 46; ++frame) {
    RunEnemyThinkPass();
    // The delay reads 15 only in the frame of a plan and drops by one per pass after it. A plan in
    // frame 1 is therefore followed by one in frame 16, and the loop runs to 46 to take in the
    // fourth.
    if (enemy.thinkDelay == 15) planned.push_back(frame);
  }
  EXPECT_EQ(planned, (std::vector<int>{1, 16, 31, 46}));
}

// Eight enemies on one floor, each suspended after its first step: the
// delay of a suspended search grows with the shift of the slots before it.
TEST_F(EnemyThinkTest, EachEnemyFromSlot3OnWaitsLongerForItsSuspendedSearch) {
  DrawLevel({FLOOR}, 29);
  PlacePlayer(0, 39, 28);
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) PlaceEnemy(slot, slot * 4, 28).needsPlan = 1;
  // Time moves on at every read, so each search runs out of time and is suspended. The player at
  // column 39 is well beyond the last enemy at column 28, so no search can finish in its first
  // step.
  host::clockSource = enemyTest::SteppingClock;
  RunEnemyThinkPass();
  EXPECT_EQ(liveEnemyCount, 8);
  EXPECT_EQ(enemyThinkShift, 10);
  // The shift stays 0 for the first three slots and then grows by 2 per slot. With eight live
  // enemies 8 / 3 is 2, so slot 0 waits 2 + 2 + 15 = 19 frames, slot 3 waits 2 + 8 + 15 = 25 and
  // slot 7 waits 2 + 2048 + 15 = 2065.
  const int shifts[ENEMY_COUNT] = {0, 0, 0, 2, 4, 6, 8, 10};
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) {
    EXPECT_EQ(enemies[slot].searchSuspended, 1) << slot;
    EXPECT_EQ(enemies[slot].thinkDelay, 8 / 3 + (2 << shifts[slot]) + 15) << slot;
    // The follower already walks the part that exists.
    EXPECT_EQ(enemies[slot].currentNode, enemies[slot].pathHead->child) << slot;
  }
}

TEST_F(EnemyThinkTest, TheFollowerWaitsWhileTheEnemySitsDeepInAHole) {
  DrawLevel({FLOOR}, 29);
  PlacePlayer(0, 7, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  enemy.pathHead = new PathNode(2, 28);
  AppendPathNode(*enemy.pathHead, 3, 28);
  // The limit lies between 50 and 49 ticks: at 50 the current node stays on the root, at 49 it
  // moves to the child.
  for (auto [ticks, walks] : {std::pair{50, false}, {49, true}}) {
    // Each round starts from the root again, and the running delay keeps a new plan from replacing
    // the route built by hand.
    enemy.currentNode = enemy.pathHead;
    enemy.holeTicks = ticks;
    enemy.thinkDelay = 5;
    RunEnemyThinkPass();
    EXPECT_EQ(enemy.currentNode != enemy.pathHead, walks) << ticks;
  }
}

// ---- Respawn ----

TEST_F(EnemyThinkTest, AKilledEnemyComesBackAtTheTopAfter150FramesOr600InAMatch) {
  struct Case {
    int inGame;
    int frames;
  };
  for (const Case c : {Case{0, ENEMY_RESPAWN_FRAMES_SINGLE}, Case{1, ENEMY_RESPAWN_FRAMES_MULTI}}) {
    enemyTest::ResetWorld();
    netInGame = c.inGame;
    // In a match only the host brings enemies back, so the match case has to be the host.
    netIsHost = c.inGame;
    PlacePlayer(0, 20, 29);
    EnemyRecord& enemy = Killed(2);
    enemy.holeTicks = 40;
    // The search for a column starts one past the drawn one. The generator is seeded here, before
    // the waiting passes, so the result also depends on those passes drawing no random number.
    const int column = (DrawnColumn(1234) + 1) % LEVEL_COLUMNS;
    // One pass short of the delay the enemy is still dead, with a count of 149 or 599; the next
    // pass brings it back. Its hole ticks are cleared while it waits.
    Passes(c.frames - 1);
    EXPECT_EQ(enemy.state, 2);
    EXPECT_EQ(enemy.holeTicks, 0);
    EXPECT_EQ(enemy.respawnTicks, c.frames - 1);
    RunEnemyThinkPass();
    EXPECT_EQ(enemy.state, 1) << c.inGame;
    EXPECT_EQ(enemy.x, column * 16);
    EXPECT_EQ(enemy.y, 0);
    EXPECT_EQ(enemy.respawnTicks, 0);
    // It plans in the same frame.
    EXPECT_NE(enemy.pathHead, nullptr);
    EXPECT_EQ(enemy.needsPlan, 0);
  }
}

// The columns are tried in a circle from the one after the draw, which makes the drawn column the
// last choice. A column is free if its top cell is empty, not a ladder, and no live player or
// enemy stands in its top four rows: a player in row 3 blocks it, one in row 4 does not.
TEST_F(EnemyThinkTest, TheRespawnTakesTheFirstFreeColumnAfterTheOneDrawn) {
  const int drawn = DrawnColumn(99);
  const int next = (drawn + 1) % LEVEL_COLUMNS;
  const int after = (drawn + 2) % LEVEL_COLUMNS;
  struct Case {
    const char* name;
    void (*arrange)(int drawn, int next);
    int expected;
  };
  const Case cases[] = {
      {"every column free", [](int, int) {}, next},
      {"the next one solid", [](int, int n) { level.tileType[n][0] = SOLID; }, after},
      {"a player in the next strip", [](int, int n) { PlacePlayer(1, n, 3); }, after},
      {"a player just below the strip", [](int, int n) { PlacePlayer(1, n, 4); }, next},
      {"an enemy across the next strip",
       [](int, int n) {
         // Moved left by half a tile, the enemy covers just half of the column, and that is enough
         // to block it.
         PlaceEnemy(6, n, 2).x -= 8;
       },
       after},
      {"a dead player in the next strip", [](int, int n) { PlacePlayer(1, n, 0).state = 0; }, next},
      {"only the drawn one free",
       [](int d, int) {
         for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][0] = c == d ? EMPTY : LADDER;
       },
       drawn},
  };
  for (const Case& c : cases) {
    // The reset has to come before arrange, since it would wipe the tiles and actors of the case.
    enemyTest::ResetWorld();
    c.arrange(drawn, next);
    EnemyRecord& enemy = Killed(0);
    // Seeded last, so that the respawn's first draw is the column computed at the top of the test.
    SeedRandom(99);
    TryRespawnEnemy(0);
    EXPECT_EQ(enemy.state, 1) << c.name;
    EXPECT_EQ(enemy.x, c.expected * 16) << c.name;
    EXPECT_EQ(enemy.y, 0) << c.name;
    // A zero delay together with needsPlan lets the pass plan for the enemy in the frame it
    // returns.
    EXPECT_EQ(enemy.thinkDelay, 0) << c.name;
    EXPECT_EQ(enemy.needsPlan, 1) << c.name;
  }
}

TEST_F(EnemyThinkTest, WithNoEmptyCellInTheTopRowAKilledEnemyIsGoneWithItsGold) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][0] = c % 2 == 0 ? SOLID : LADDER;
  EnemyRecord& enemy = Killed(1);
  enemy.carriesGold = 1;
  // One short of the delay, so the next pass makes the attempt.
  enemy.respawnTicks = ENEMY_RESPAWN_FRAMES_SINGLE - 1;
  goldPieces[0].state = 1;
  goldPieces[4].state = 2;
  goldPieces[6].state = 2;
  RunEnemyThinkPass();
  EXPECT_EQ(enemy.state, 0);
  EXPECT_EQ(enemy.carriesGold, 0);
  // Of the two pieces in state 2 just the first, piece 4, is cleared. Piece 6 and the piece in
  // state 1 stay as they were.
  EXPECT_EQ(goldPieces[4].state, 0);
  EXPECT_EQ(goldPieces[0].state, 1);
  EXPECT_EQ(goldPieces[6].state, 2);
  // A thousand passes is longer than either respawn delay, so state 0 is final and not another
  // wait.
  Passes(1000);
  EXPECT_EQ(enemy.state, 0);
}

TEST_F(EnemyThinkTest, WhenEveryFreeColumnIsBlockedTheRespawnWaitsAnotherDelay) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][0] = SOLID;
  level.tileType[5][0] = EMPTY;
  level.tileType[20][0] = EMPTY;
  // The two columns with an empty top cell each have a player in their top rows. That is a
  // temporary block, unlike a top row without an empty cell, so the enemy stays killed and tries
  // again later.
  PlacePlayer(0, 5, 0);
  PlacePlayer(1, 20, 2);
  EnemyRecord& enemy = Killed(0);
  enemy.respawnTicks = ENEMY_RESPAWN_FRAMES_SINGLE - 1;
  RunEnemyThinkPass();
  EXPECT_EQ(enemy.state, 2);
  // The count restarts at 1, not 0, so the next attempt comes 149 passes later: 148 passes bring
  // it to 149 and one more makes 150. The y of 0 shows that the failed attempt has already moved
  // the enemy to the top row.
  EXPECT_EQ(enemy.respawnTicks, 1);
  EXPECT_EQ(enemy.y, 0);

  // With this player gone, column 20 is the one possible place, so the result does not depend on
  // the random draw and no seed is needed.
  players[1].state = 0;
  Passes(ENEMY_RESPAWN_FRAMES_SINGLE - 2);
  EXPECT_EQ(enemy.state, 2);
  RunEnemyThinkPass();
  EXPECT_EQ(enemy.state, 1);
  EXPECT_EQ(enemy.x, 20 * 16);
}

TEST_F(EnemyThinkTest, ACountLeftOverFromALongerDelayStillBringsTheEnemyBack) {
  EnemyRecord& enemy = Killed(7);
  // The count is 700 against a single-play delay of 150. The check must accept a count past the
  // delay, since a test for equality would never bring this enemy back.
  enemy.respawnTicks = ENEMY_RESPAWN_FRAMES_MULTI + 100;
  RunEnemyThinkPass();
  EXPECT_EQ(enemy.state, 1);
}

TEST_F(EnemyThinkTest, NoRespawnOrPlanOnAClientOrOutsidePlay) {
  struct Case {
    int inGame;
    int isHost;
    int mode;
  };
  // A client in play, then modes 3 and 2 outside a match. Mode 3 still counts live enemies, as the
  // counting test shows, but neither plans nor respawns them.
  for (const Case c : {Case{1, 0, 1}, Case{0, 0, 3}, Case{0, 0, 2}}) {
    enemyTest::ResetWorld();
    netInGame = c.inGame;
    netIsHost = c.isHost;
    playMode = c.mode;
    DrawLevel({FLOOR}, 29);
    PlacePlayer(0, 7, 28);
    EnemyRecord& killed = Killed(0);
    // Ten passes from 598 would cross even the match delay of 600, so an unchanged count shows
    // that the timer itself stands still.
    killed.respawnTicks = 598;
    EnemyRecord& active = PlaceEnemy(1, 2, 28);
    active.needsPlan = 1;
    Passes(10);
    EXPECT_EQ(killed.state, 2) << c.inGame << c.mode;
    EXPECT_EQ(killed.respawnTicks, 598);
    EXPECT_EQ(active.pathHead, nullptr);
  }
}

// ---- The hole timeline ----

// An enemy deep in the hole at (10, 28), with a floor under it.
class HoleTimelineTest : public EnemyThinkTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the world, so the hole and the enemy have to be set up after it.
    EnemyThinkTest::SetUp();
    DrawLevel({"..........o", FLOOR}, 28);
    PlaceEnemy(0, 10, 28).holeTicks = 320;
  }
  // Refers to slot 0 of the global table itself, so it shows what SetUp and the loop write there.
  EnemyRecord& enemy = enemies[0];
};

TEST_F(HoleTimelineTest, AfterItsTimeTheEnemyClimbsTowardTheCellAbove) {
  // From 320, 219 frames leave 101, with the enemy still at row 28 (28 * 16 = 448). The frame that
  // reaches 100 sets the target to row 27 (432) and already moves the enemy up one pixel.
  Frames(219);
  EXPECT_EQ(enemy.holeTicks, 101);
  EXPECT_EQ(enemy.y, 448);
  RunEnemyLoop();
  EXPECT_EQ(enemy.holeTicks, 100);
  EXPECT_EQ(enemy.y, 447);
  EXPECT_EQ(enemy.targetX, 160);
  EXPECT_EQ(enemy.targetY, 432);
}

TEST_F(HoleTimelineTest, UnderALadderOrASolidCellItStaysAndPlansAgainAt50) {
  for (int above : {LADDER, SOLID}) {
    level.tileType[10][27] = above;
    // The second round would otherwise start with the 50 ticks and the replan request left by the
    // first. The suspended flag is set so that its clearing at 50 can be seen.
    enemy.y = 448;
    enemy.targetY = 448;
    enemy.holeTicks = 101;
    enemy.needsPlan = 0;
    enemy.searchSuspended = 1;
    RunEnemyLoop();
    EXPECT_EQ(enemy.y, 448) << above;
    EXPECT_EQ(enemy.targetY, 448);
    // The count keeps running although the climb is impossible: 49 frames take it from 100 to 51,
    // and the next one reaches 50 and asks for a new plan.
    Frames(49);
    EXPECT_EQ(enemy.holeTicks, 51);
    EXPECT_EQ(enemy.needsPlan, 0);
    RunEnemyLoop();
    EXPECT_EQ(enemy.holeTicks, 50);
    EXPECT_EQ(enemy.needsPlan, 1);
    EXPECT_EQ(enemy.thinkDelay, 15);
    EXPECT_EQ(enemy.searchSuspended, 0);
  }
}

TEST_F(HoleTimelineTest, AnEnemyStandingInTheWayDelaysTheClimbFrameByFrame) {
  // At x 168 the blocker straddles columns 10 and 11. Column 10 below it is the hole, so column 11
  // gets solid ground for it to stand on.
  level.tileType[11][28] = SOLID;
  EnemyRecord& blocker = PlaceEnemy(1, 10, 27);
  blocker.x = 168;
  blocker.targetX = 168;
  enemy.holeTicks = 101;
  for (int frame = 0; frame < 3; ++frame) {
    RunEnemyLoop();
    EXPECT_EQ(enemy.y, 448);
    // The count is held at 101 while the way is blocked, so the climb is put off and not lost.
    // With a ladder or solid cell above, the count would run on.
    EXPECT_EQ(enemy.holeTicks, 101);
  }
  // A killed enemy no longer blocks, and the climb starts in that same frame.
  blocker.state = 2;
  RunEnemyLoop();
  EXPECT_EQ(enemy.y, 447);
  EXPECT_EQ(enemy.holeTicks, 100);
}

TEST_F(HoleTimelineTest, AtTheTopRowThereIsNoCellAboveToClimbInto) {
  // Replaces the fixture's level with the hole in row 0 and the floor in row 1. The count still
  // drops to 100 here, as it does under a solid cell.
  DrawLevel({"..........o", FLOOR}, 0);
  enemy.y = 0;
  enemy.targetY = 0;
  enemy.holeTicks = 101;
  RunEnemyLoop();
  EXPECT_EQ(enemy.y, 0);
  EXPECT_EQ(enemy.holeTicks, 100);
}

TEST_F(HoleTimelineTest, TheHoleCountdownRunsOnlyWhilePlaying) {
  for (auto [mode, after] : {std::pair{3, 320}, {2, 320}, {1, 319}}) {
    playMode = mode;
    enemy.holeTicks = 320;
    RunEnemyLoop();
    EXPECT_EQ(enemy.holeTicks, after) << mode;
  }
}

TEST_F(HoleTimelineTest, TheFollowerRunsAgainAfterTheMoveWhileAStepIsPending) {
  for (int host : {1, 0}) {
    netInGame = 1;
    netIsHost = host;
    // The route of the previous round is dropped before new nodes are attached to the enemy.
    ClearEnemyRoute(enemy);
    // The fixture's 320 ticks would hold the follower back, since it waits at 50 or more.
    enemy.holeTicks = 0;
    enemy.pathHead = new PathNode(10, 28);
    AppendPathNode(*enemy.pathHead, 11, 28);
    enemy.currentNode = enemy.pathHead;
    enemy.stepPending = 2;
    RunEnemyLoop();
    // On the host the loop uses up one pending step, 2 to 1, and moves to the child node. On a
    // client both stay as they were.
    EXPECT_EQ(enemy.stepPending, host == 1 ? 1 : 2);
    EXPECT_EQ(enemy.currentNode == enemy.pathHead->child, host == 1);
  }
}

// ---- Many frames ----

// Every route node reachable from the root, each linked back to its parent;
// the nodes the enemy points at are among them.
void ExpectSoundChain(const EnemyRecord& enemy) {
  int length = 0;
  bool sawCurrent = enemy.currentNode == nullptr;
  // A resume node counts only while a search is suspended; otherwise it may hold an old pointer,
  // which is compared here but never followed.
  bool sawResume = enemy.resumeNode == nullptr || enemy.searchSuspended == 0;
  for (const PathNode* n = enemy.pathHead; n != nullptr; n = n->child) {
    // The limit of 2400 nodes, twice the cells of the grid, ends the walk if the chain loops back
    // on itself.
    ASSERT_LT(++length, 40 * 30 * 2);
    if (n->child != nullptr) {
      ASSERT_EQ(n->child->parent, n);
    }
    sawCurrent = sawCurrent || n == enemy.currentNode;
    sawResume = sawResume || n == enemy.resumeNode;
  }
  ASSERT_TRUE(sawCurrent);
  ASSERT_TRUE(sawResume);
}

// Eight enemies hunt a wandering player over floors, ladders and bars for
// thousands of frames while holes open and close, enemies die and come
// back, and searches are cut short by a slow clock. Nothing leaks, nothing
// is freed twice or used after it was freed (the sanitizer build checks).
TEST_F(EnemyThinkTest, EightEnemiesPlanForThousandsOfFramesWithSoundChains) {
  DrawLevel({
      "H.......................................",
      "H######H#######.........#######H#####..H",
      "H......H...............................H",
      "H......H...-----------------...........H",
      "H......H...........H...................H",
      "H###.######H#####..H..######H#######.##H",
      "H..........H.......H........H..........H",
      "H..........H.......H........H..........H",
      "H###H######.####...H..####H#####.###H##H",
      "H...H..............H......H.........H..H",
      "H...H.....---------H......H.........H..H",
      "H...H..............H......H.........H..H",
      "H######H######.####H####.#####H######.#H",
      "H......H...........H..........H........H",
      "H......H...........H..........H........H",
      "H####.#H####.##H######H####.##H####.####",
      "H..............H......H.................",
      "H..............H......H..........-------",
      "H..H...........H......H...H.............",
      "H##H##.######H####.###H###H####.#####H##",
      "H..H.........H............H..........H..",
      "H..H.........H............H..........H..",
      "H..H###.###H####.####H########.####H###H",
      "H..........H.........H.............H...H",
      "H..........H.........H.............H...H",
      "H###H####.###.####H######.####H#######.H",
      "H...H.............H...........H........H",
      "H...H.............H...........H........H",
      "H...H.............H...........H........H",
      FLOOR,
  });
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) PlaceEnemy(slot, 2 + slot * 4, 2).needsPlan = 1;
  ActorRecord& player = PlacePlayer(0, 20, 28);
  // The game's generator and the test's own rand are seeded separately with fixed values, so a
  // failing run can be repeated.
  SeedRandom(7);
  std::srand(11);
  for (int frame = 0; frame < 6000; ++frame) {
    // The clock changes every 500 frames: searches finish in one call in frames 0 to 499, and can
    // be suspended in 500 to 999. Searches suspended under one clock are thus resumed under the
    // other.
    host::clockSource = (frame / 500) % 2 == 0 ? enemyTest::FrozenClock : enemyTest::SteppingClock;
    if (frame % 40 == 0) {
      // The player jumps to a random cell, which may be inside solid ground, so routes toward
      // unreachable goals are tried too.
      player.x = (std::rand() % 40) * 16;
      player.y = (std::rand() % 30) * 16;
    }
    // Holes dug and refilled under the floors.
    const int c = std::rand() % 40;
    const int r = std::rand() % 30;
    // Only the timer is set here; the tile is still solid until the planning pass opens the dug
    // cells at its end.
    if (level.tileType[c][r] == SOLID && level.holeTimer[c][r] == 0) level.holeTimer[c][r] = 150;
    for (int hc = 0; hc < LEVEL_COLUMNS; ++hc) {
      for (int hr = 0; hr < LEVEL_ROWS; ++hr) {
        std::int32_t& t = level.holeTimer[hc][hr];
        // The timer set above is counted down in the same frame, so the pass first sees 149 and
        // the cell turns solid again 149 frames after it was dug.
        if (t > 0 && --t == 0) level.tileType[hc][hr] = SOLID;
      }
    }
    // Only the state changes, so the enemy can die in the middle of a route or a suspended search.
    if (frame % 97 == 0) enemies[std::rand() % ENEMY_COUNT].state = 2;

    RunEnemyThinkPass();
    RunEnemyLoop();
    // Walk each enemy a pixel toward its targets, as the actor update would.
    for (EnemyRecord& enemy : enemies) {
      if (enemy.state != 1) continue;
      // A negative target leaves that axis alone.
      if (enemy.targetX >= 0 && enemy.targetX != enemy.x) enemy.x += enemy.targetX > enemy.x ? 1 : -1;
      if (enemy.targetY >= 0 && enemy.targetY != enemy.y) enemy.y += enemy.targetY > enemy.y ? 1 : -1;
      // 624 and 464 are column 39 and row 29 in pixels, so no position leads outside the 40 by 30
      // grid.
      enemy.x = std::clamp(enemy.x, 0, 624);
      enemy.y = std::clamp(enemy.y, 0, 464);
      // Cuts long stays in holes short, so that enemies soon follow routes again.
      if (enemy.holeTicks > 100 && frame % 3 == 0) enemy.holeTicks = 0;
    }
    for (const EnemyRecord& enemy : enemies) {
      ExpectSoundChain(enemy);
      // A failed ASSERT leaves only the helper, so the test has to stop itself before it runs on
      // with a broken chain.
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
