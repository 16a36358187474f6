/*
 * Checks how an enemy finds a route to a player, walks along it, drops into holes and lays bombs.
 * Planning grows a doubly linked chain of cells from the enemy's cell to the goal and may stop
 * when its time is used up, to go on in a later call; following then turns one node after another
 * into a pixel target. The enemy record ties the two halves together: planning leaves the chain
 * and the current node there, and following moves that node on and asks for a new plan at the end.
 * The tests never run the movement code, so where an enemy has to arrive somewhere they set its
 * position by hand. Scripted clocks make the time limit repeatable.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/enemyRoute.h"
#include "game/enemyThink.h"
#include "game/pickups.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "host/testing/timer.h"
#include "levels/level.h"
#include "tests/game/enemyTestSupport.h"

namespace {

using enemyTest::DrawLevel;
using enemyTest::FLOOR;
using enemyTest::PlaceEnemy;
using enemyTest::PlacePlayer;
using enemyTest::Route;
using Cells = std::vector<std::pair<int, int>>;

// Enemies, players, bombs and the level are globals, so every test begins with a reset world and
// leaves it again at the end.
class EnemyRouteTest : public ::testing::Test {
 protected:
  void SetUp() override { enemyTest::ResetWorld(); }
  void TearDown() override { enemyTest::LeaveWorld(); }
};

// Both ends are included, so Row28(2, 7) is six cells: the enemy's own and five steps.
Cells Row28(int from, int to) {
  Cells cells;
  for (int c = from; c <= to; ++c) cells.emplace_back(c, 28);
  return cells;
}

// ---- Route nodes ----

TEST_F(EnemyRouteTest, ChainNodesLinkBothWaysAndAnAppendReplacesTheRestOfTheChain) {
  PathNode* root = new PathNode(1, 2);
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->child, nullptr);
  PathNode* a = AppendPathNode(*root, 2, 2);
  PathNode* b = AppendPathNode(*a, 3, 2);
  EXPECT_EQ(root->child, a);
  EXPECT_EQ(a->parent, root);
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(b->passed, 0);

  // Appending to the root again drops a and b (the sanitizers see a leak or
  // a double free here).
  PathNode* c = AppendPathNode(*root, 1, 3);
  EXPECT_EQ(root->child, c);
  EXPECT_EQ(c->child, nullptr);

  PathNode* d = AppendPathNode(*c, 1, 4);
  // Popping returns the parent and clears its link to the deleted node, so the parent can be used
  // as the new tip at once.
  EXPECT_EQ(PopPathNode(d), c);
  EXPECT_EQ(c->child, nullptr);
  // The root still has c below it. Popping a node frees everything under it too, and a root has no
  // parent to return.
  EXPECT_EQ(PopPathNode(root), nullptr);
}

// A null chain is a valid argument, so callers need no check of their own.
TEST_F(EnemyRouteTest, PoppingNoChainDeletesNothing) { EXPECT_EQ(PopPathNode(nullptr), nullptr); }

TEST_F(EnemyRouteTest, AChainLongerThanTheFieldIsDeletedWithoutNesting) {
  PathNode* root = new PathNode(0, 0);
  PathNode* tip = root;
  // The field has 40 by 30 cells, or 1200, so this is far longer than a real route. Deleting it by
  // recursion would nest 200000 calls and could run out of stack.
  for (int i = 0; i < 200000; ++i) tip = AppendPathNode(*tip, i % 40, i % 30);
  EXPECT_EQ(PopPathNode(root), nullptr);
}

TEST_F(EnemyRouteTest, DistanceIsTheStraightLineBetweenTwoPoints) {
  // Both x values come first and then both y values: the differences here are 3 and 4, which gives
  // 5. Read as two x, y pairs, the same numbers would give 1.
  EXPECT_FLOAT_EQ(ComputeDistance(0, 3, 0, 4), 5.0f);
  EXPECT_FLOAT_EQ(ComputeDistance(3, 0, 4, 0), 5.0f);
  EXPECT_FLOAT_EQ(ComputeDistance(7, 7, -2, -2), 0.0f);
  EXPECT_FLOAT_EQ(ComputeDistance(0, 1, 0, 1), 1.41421356f);
}

// ---- Enemies in cells ----

TEST_F(EnemyRouteTest, FindsTheLowestActiveEnemyOverlappingTheCell) {
  PlaceEnemy(2, 5, 5);
  enemies[3].state = 1;
  // At x 95 the enemy has one pixel in column 5 and the other fifteen in column 6, so it counts as
  // being in both cells.
  enemies[3].x = 5 * 16 + 15;
  enemies[3].y = 5 * 16;
  EXPECT_EQ(FindEnemyAtCell(nullptr, 5, 5), 2);
  EXPECT_EQ(FindEnemyAtCell(nullptr, 6, 5), 3);  // 15 pixels into the next cell
  EXPECT_EQ(FindEnemyAtCell(nullptr, 4, 5), -1);
  // An enemy in state 2 no longer counts, so the search goes on to the next slot.
  enemies[2].state = 2;
  EXPECT_EQ(FindEnemyAtCell(nullptr, 5, 5), 3);
}

TEST_F(EnemyRouteTest, AnAskingEnemySeesOnlyTheEnemiesRightBesideItAndMarksTheirCells) {
  EnemyRecord& asker = PlaceEnemy(0, 10, 10);
  PlaceEnemy(1, 11, 10);  // beside the asker
  PlaceEnemy(2, 20, 10);  // far away
  EXPECT_EQ(FindEnemyAtCell(&asker, 10, 10), -1);  // itself
  EXPECT_EQ(FindEnemyAtCell(&asker, 20, 10), -1);
  // An enemy that is too far away to be seen also leaves no mark, so it cannot close a cell for
  // the asker's route.
  EXPECT_EQ(asker.searchGrid[20][10], GRID_OPEN);
  EXPECT_EQ(FindEnemyAtCell(&asker, 11, 10), 1);
  // The mark goes into the asker's own search grid, which makes its next search steps avoid the
  // cell.
  EXPECT_EQ(asker.searchGrid[11][10], GRID_VISITED);

  // The cell under the field's bottom row has no mark to set.
  asker.y = 29 * 16;
  // Row 30 lies outside the grid. The enemy there is still reported, but marking its cell would
  // write past the column.
  enemies[1].x = asker.x;
  enemies[1].y = 30 * 16;
  EXPECT_EQ(FindEnemyAtCell(&asker, 10, 30), 1);
}

TEST_F(EnemyRouteTest, AHoleIsFreeUnlessAnEnemyStandsExactlyInIt) {
  struct Case {
    int timer;
    int enemyX;
    int expected;
  };
  // Only a running hole can be taken: with a timer of 0 or -1 the cell counts as free even with an
  // enemy exactly on it. One pixel off, at 161, does not count as being in the hole.
  const Case cases[] = {
      {200, 160, 0}, {200, 161, 1}, {0, 160, 1}, {-1, 160, 1}, {-2, 160, 0}, {1, 160, 0},
  };
  for (const Case& c : cases) {
    level.holeTimer[10][20] = c.timer;
    PlaceEnemy(4, 10, 20).x = c.enemyX;
    EXPECT_EQ(IsHoleFreeOfEnemies(10, 20), c.expected) << c.timer << " " << c.enemyX;
  }
  enemies[4].state = 2;
  enemies[4].x = 160;
  level.holeTimer[10][20] = 200;
  EXPECT_EQ(IsHoleFreeOfEnemies(10, 20), 1);
  // A cell outside the field is reported as free instead of being looked up.
  EXPECT_EQ(IsHoleFreeOfEnemies(-1, 40), 1);
}

// ---- The search ----

TEST_F(EnemyRouteTest, AStraightFloorGivesAStraightChainToTheGoal) {
  DrawLevel({FLOOR}, 29);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  PlacePlayer(0, 7, 28);
  // A plan is made only on request; the planner clears this flag once the route is complete.
  enemy.needsPlan = 1;
  EXPECT_EQ(PlanEnemyPath(enemy), 0);

  EXPECT_EQ(Route(enemy), Row28(2, 7));
  EXPECT_EQ(enemy.targetCol, 7);
  EXPECT_EQ(enemy.targetRow, 28);
  // A fresh route starts both the cursor and the follower at the root, which is the enemy's own
  // cell.
  EXPECT_EQ(enemy.pathCursor, enemy.pathHead);
  EXPECT_EQ(enemy.currentNode, enemy.pathHead);
  // Walks the chain to check the back links as well, because the search needs them to back out of
  // dead ends.
  for (const PathNode* n = enemy.pathHead; n->child != nullptr; n = n->child) {
    EXPECT_EQ(n->child->parent, n);
    EXPECT_EQ(n->passed, 0);
  }
  EXPECT_EQ(enemy.searchFinished, 1);
  EXPECT_EQ(enemy.pathDone, 1);
  EXPECT_EQ(enemy.needsPlan, 0);
  EXPECT_EQ(enemy.searchSuspended, 0);
  EXPECT_EQ(enemy.resumeNode, nullptr);
  EXPECT_EQ(enemy.thinkDelay, 15);
  EXPECT_EQ(enemy.searchGrid[2][28], GRID_VISITED);
  EXPECT_EQ(enemy.searchGrid[6][28], GRID_VISITED);
  // The search ends on reaching the goal, before that cell is marked as visited.
  EXPECT_EQ(enemy.searchGrid[7][28], GRID_OPEN);
}

TEST_F(EnemyRouteTest, AnEnemyOnALadderUnderTheGoalClimbsStraightUp) {
  DrawLevel({FLOOR}, 29);
  // The ladder reaches from the enemy's row up to the player's, so each step up brings the enemy
  // closer and no other step does.
  for (int r = 20; r <= 28; ++r) level.tileType[10][r] = LADDER;
  EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
  PlacePlayer(0, 10, 20);
  PlanEnemyPath(enemy);
  Cells up;
  for (int r = 28; r >= 20; --r) up.emplace_back(10, r);
  EXPECT_EQ(Route(enemy), up);
}

// The goal of these cannot be reached, so a whole search would end back at
// the root: a search cut short after its first step shows the choice.
void SearchOneStep(EnemyRecord& enemy) {
  // With eight live enemies the budget is 8 / 8, or 1 ms, and this clock advances by a millisecond
  // per read. The time is therefore used up right after the first forward step.
  host::clockSource = enemyTest::SteppingClock;
  liveEnemyCount = 8;
  PlanEnemyPath(enemy);
}

// The first step from (10, 28) on a floor toward a goal straight above:
// Right and Left score the same, so Left, looked at later, wins, unless a
// ladder or bar to the right takes 0.55 off its score.
TEST_F(EnemyRouteTest, EqualScoresGoToTheLaterDirectionUnlessALadderOrBarIsCloser) {
  struct Case {
    int rightCell;
    int leftCell;
    std::pair<int, int> firstStep;
  };
  // The last row puts a ladder on both sides. Both scores drop by the same amount, so it is a tie
  // again and Left wins as in the first row.
  const Case cases[] = {
      {EMPTY, EMPTY, {9, 28}},
      {LADDER, EMPTY, {11, 28}},
      {MONKEY_BAR, EMPTY, {11, 28}},
      {LADDER, LADDER, {9, 28}},
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    DrawLevel({FLOOR}, 29);
    level.tileType[11][28] = c.rightCell;
    level.tileType[9][28] = c.leftCell;
    EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
    PlacePlayer(0, 10, 20);
    SearchOneStep(enemy);
    // The root and the single step the budget allowed.
    ASSERT_EQ(Route(enemy).size(), 2u);
    EXPECT_EQ(Route(enemy)[1], c.firstStep) << c.rightCell << " " << c.leftCell;
  }
}

TEST_F(EnemyRouteTest, EqualUpAndDownOnALadderGoDown) {
  for (int r = 5; r <= 15; ++r) level.tileType[10][r] = LADDER;
  // Walls on both sides leave only Up and Down to choose from.
  level.tileType[9][10] = SOLID;
  level.tileType[11][10] = SOLID;
  EnemyRecord& enemy = PlaceEnemy(0, 10, 10);
  // On the enemy's own row, so a step up and a step down end equally far from the goal.
  PlacePlayer(0, 15, 10);
  SearchOneStep(enemy);
  ASSERT_EQ(Route(enemy).size(), 2u);
  EXPECT_EQ(Route(enemy)[1], std::make_pair(10, 11));
}

TEST_F(EnemyRouteTest, InOpenAirTheOnlyWayIsDown) {
  // No level is drawn, so there is nothing to stand on above the bottom row.
  EnemyRecord& enemy = PlaceEnemy(0, 10, 10);
  PlacePlayer(0, 20, 29);
  PlanEnemyPath(enemy);
  Cells route;
  for (int r = 10; r <= 29; ++r) route.emplace_back(10, r);
  // The bottom row carries the enemy although nothing lies below it, so only there can the route
  // turn sideways.
  for (int c = 11; c <= 20; ++c) route.emplace_back(c, 29);
  EXPECT_EQ(Route(enemy), route);
}

TEST_F(EnemyRouteTest, KillCellsAndSolidCellsAreNeverEntered) {
  // The kill cell in column 4 cuts the only way from column 2 to column 7.
  DrawLevel({"....!.....", FLOOR}, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  PlacePlayer(0, 7, 28);
  PlanEnemyPath(enemy);
  for (const auto& cell : Route(enemy)) {
    EXPECT_NE(cell, std::make_pair(4, 28));
    EXPECT_NE(level.tileType[cell.first][cell.second], SOLID);
  }
  EXPECT_EQ(enemy.needsPlan, 1);  // no way round: a dead end at the root
}

// (10, 28) walled in left and right, a floor below, nothing to climb.
class BoxedInTest : public EnemyRouteTest {
 protected:
  void SetUp() override {
    // Must come first: the base resets the world and would wipe the cells drawn below.
    EnemyRouteTest::SetUp();
    DrawLevel({".........#.#", FLOOR}, 28);
    PlacePlayer(0, 20, 28);
  }
};

TEST_F(BoxedInTest, WithNoHoleTheEnemyStandsAndPlansAgainIn15Frames) {
  EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
  // Two stale targets, so the test can see them replaced by the enemy's own place, 160 and 448.
  enemy.targetX = 300;
  enemy.targetY = 7;
  PlanEnemyPath(enemy);
  EXPECT_EQ(Route(enemy), Cells({{10, 28}}));
  EXPECT_EQ(enemy.searchFinished, 1);
  EXPECT_EQ(enemy.targetX, 160);
  EXPECT_EQ(enemy.targetY, 448);
  EXPECT_EQ(enemy.pathDone, 1);
  EXPECT_EQ(enemy.needsPlan, 1);
  EXPECT_EQ(enemy.thinkDelay, 15);
  EXPECT_EQ(enemy.holeTicks, 0);

  // A finished search would not run again, so the flag is cleared before calling the search
  // directly. Its result of 1 reports the dead end.
  enemy.searchFinished = 0;
  EXPECT_EQ(SearchEnemyPath(enemy, enemy.pathHead), 1);
}

TEST_F(BoxedInTest, WithAFreeHoleUnderItTheEnemyDropsInAndLeavesItsGoldOnTop) {
  // Redraws the same pocket with a hole in place of the floor under the enemy, at column 10 of row
  // 29.
  DrawLevel({".........#.#", "..........*"}, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
  enemy.carriesGold = 1;
  // Piece 0 is not being carried and is there as a decoy: the enemy must put down the piece in
  // state 2, not the first one in the list.
  goldPieces[0].state = 1;
  goldPieces[3].state = 2;
  PlanEnemyPath(enemy);
  EXPECT_EQ(enemy.targetX, 160);
  // Row 29 starts at 464, so the enemy is sent one cell down, while its gold stays at 448 on the
  // row it leaves.
  EXPECT_EQ(enemy.targetY, 464);
  EXPECT_EQ(enemy.holeTicks, 320);
  EXPECT_EQ(enemy.pathDone, 0);
  EXPECT_EQ(enemy.needsPlan, 1);
  EXPECT_EQ(enemy.carriesGold, 0);
  EXPECT_EQ(goldPieces[3].state, 1);
  EXPECT_EQ(goldPieces[3].x, 160);
  EXPECT_EQ(goldPieces[3].y, 448);
}

TEST_F(BoxedInTest, NoDropIntoATakenHoleNorWhileStillCountingDownNorFromABar) {
  struct Case {
    const char* name;
    void (*arrange)(EnemyRecord& enemy);
  };
  // The level would allow a drop; each row spoils exactly one of the conditions for it.
  const Case cases[] = {
      {"another enemy in the hole", [](EnemyRecord&) { PlaceEnemy(5, 10, 29); }},
      {"hole ticks 2", [](EnemyRecord& e) { e.holeTicks = 2; }},
      {"follower still pending", [](EnemyRecord& e) { e.stepPending = 1; }},
      {"hanging on a bar", [](EnemyRecord&) { level.tileType[10][28] = MONKEY_BAR; }},
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    DrawLevel({".........#.#", "..........*"}, 28);
    PlacePlayer(0, 20, 28);
    EnemyRecord& enemy = PlaceEnemy(0, 10, 28);
    c.arrange(enemy);
    // Taken after the arrangement, because one case sets the ticks itself. Unchanged ticks mean
    // that no new drop was started.
    const int ticks = enemy.holeTicks;
    PlanEnemyPath(enemy);
    EXPECT_EQ(enemy.targetY, 448) << c.name;
    EXPECT_EQ(enemy.holeTicks, ticks) << c.name;
  }
}

TEST_F(EnemyRouteTest, ACellBlockedByAnotherEnemyIsLeftOutOfTheNextSearchOnly) {
  DrawLevel({FLOOR}, 29);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  PlacePlayer(0, 7, 28);
  // Column 4 lies on the only way to the goal, so leaving out this one cell makes a dead end at
  // the root.
  enemy.searchGrid[4][28] = GRID_BLOCKED;
  PlanEnemyPath(enemy);
  EXPECT_EQ(Route(enemy), Cells({{2, 28}}));
  EXPECT_EQ(enemy.needsPlan, 1);

  // Each new search starts from a fresh grid, so the mark is gone and the full route is found.
  PlanEnemyPath(enemy);
  EXPECT_EQ(Route(enemy), Row28(2, 7));
}

// ---- The time budget ----

TEST_F(EnemyRouteTest, ASlowSearchIsSuspendedAndResumedToTheSameRoute) {
  DrawLevel({FLOOR}, 29);
  struct Case {
    int live;
    int shift;
    std::size_t nodesPerCall;
    // Integer arithmetic: a third of the live enemies, plus 2 shifted left by the think shift,
    // plus 15. For 4 enemies and shift 0 that is 1 + 2 + 15 = 18; with shift 4 it is 1 + 32 + 15 =
    // 48.
    int delay;
  };
  // A forward step goes on while the time is below 8 / live: with one
  // millisecond a read, that is 8 / live steps per call.
  const Case cases[] = {{4, 0, 2, 4 / 3 + 2 + 15}, {8, 0, 1, 8 / 3 + 2 + 15}, {4, 4, 2, 4 / 3 + 32 + 15}};
  for (const Case& c : cases) {
    // Clears only the actors, so the floor drawn before the loop serves all cases.
    ResetActors();
    PlacePlayer(0, 12, 28);
    EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
    host::clockSource = enemyTest::SteppingClock;
    liveEnemyCount = c.live;
    enemyThinkShift = c.shift;
    PlanEnemyPath(enemy);
    EXPECT_EQ(Route(enemy).size(), 1 + c.nodesPerCall);
    EXPECT_EQ(enemy.searchSuspended, 1);
    EXPECT_EQ(enemy.pathDone, 0);
    EXPECT_EQ(enemy.thinkDelay, c.delay);
    // The search goes on from the last node it reached. With two steps per call from column 2 that
    // is column 4.
    EXPECT_EQ(enemy.resumeNode->col, 2 + static_cast<int>(c.nodesPerCall));

    // The goal stays where it was chosen while the search is suspended.
    players[0].x = 20 * 16;
    // Starts at 1 for the call above. The limit keeps a search that never finishes from hanging
    // the test.
    int calls = 1;
    while (enemy.searchSuspended == 1 && calls < 50) {
      PlanEnemyPath(enemy);
      ++calls;
    }
    EXPECT_EQ(Route(enemy), Row28(2, 12));
    // The ten steps to the goal divided by the steps per call, rounded up: (10 + 2 - 1) / 2 is 5
    // calls, and one step per call takes 10.
    EXPECT_EQ(calls, static_cast<int>((10 + c.nodesPerCall - 1) / c.nodesPerCall));
    EXPECT_EQ(enemy.searchFinished, 1);
  }
}

// A pocket: from (5, 28) the only step is Right to (6, 28), a dead end, and
// back to the root, also a dead end. The clock is read once at the start,
// once after the forward step and once after the backward step; with eight
// live enemies the budget is 1 ms.
TEST_F(EnemyRouteTest, AForwardStepSuspendsAtTheBudgetABackwardStepOnlyPastIt) {
  struct Case {
    // One entry per clock read, in milliseconds. The second is the time after the forward step and
    // the third the time after the step back.
    std::vector<DWORD> times;
    int shift;
    int suspended;
    std::size_t nodes;
    // A finished plan waits 15. With eight enemies a suspended one adds 8 / 3 = 2 and the shifted
    // 2, so shift 6 gives 2 + 128 + 15 = 145 going forward but 2 + 50 + 15 = 67 going back.
    int delay;
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, 0, 1, 15},                  // back at the budget: on to the dead end
      {{0, 0, 2}, 0, 1, 1, 2 + 8 / 3 + 15},      // back past it
      {{0, 0, 2}, 6, 1, 1, 50 + 8 / 3 + 15},     // capped at 50 backward
      {{0, 1}, 0, 1, 2, 8 / 3 + 2 + 15},         // forward at the budget
      {{0, 1}, 6, 1, 2, 8 / 3 + 128 + 15},       // no cap forward
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    DrawLevel({"....#..#", FLOOR}, 28);
    PlacePlayer(0, 20, 28);
    EnemyRecord& enemy = PlaceEnemy(0, 5, 28);
    enemyTest::ScriptClock(c.times);
    host::clockSource = enemyTest::ScriptedClock;
    liveEnemyCount = 8;
    enemyThinkShift = c.shift;
    PlanEnemyPath(enemy);
    EXPECT_EQ(enemy.searchSuspended, c.suspended) << c.times.size() << " " << c.shift;
    // A step back deletes the node it leaves, so a search suspended there has only its root, while
    // one suspended going forward has two nodes.
    EXPECT_EQ(Route(enemy).size(), c.nodes);
    EXPECT_EQ(enemy.thinkDelay, c.delay);
    if (c.suspended == 1) {
      // A suspended search is resumed, not replanned. Asking for a new plan here would throw away
      // the progress made.
      EXPECT_EQ(enemy.needsPlan, 0);
      EXPECT_EQ(enemy.resumeNode, c.nodes == 1 ? enemy.pathHead : enemy.pathHead->child);
    } else {
      EXPECT_EQ(enemy.needsPlan, 1);
    }
  }
}

TEST_F(EnemyRouteTest, HoldingEscapeStopsTheSearchAndKeepsTheRouteSoFar) {
  DrawLevel({FLOOR}, 29);
  PlacePlayer(0, 12, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  host::clockSource = enemyTest::SteppingClock;
  liveEnemyCount = 4;
  PlanEnemyPath(enemy);
  // Four live enemies give 2 ms, so the first call adds two steps to the root.
  ASSERT_EQ(Route(enemy).size(), 3u);

  // The resumed search gives up at once. It adds no node, and it leaves the suspended flag set
  // even though the search counts as finished.
  host::SetKeyHeld(VK_ESCAPE, true);
  PlanEnemyPath(enemy);
  EXPECT_EQ(Route(enemy).size(), 3u);
  EXPECT_EQ(enemy.searchFinished, 1);
  EXPECT_EQ(enemy.searchSuspended, 1);

  // Forces a fresh search instead of a resumed one. With Escape still held, that gets no further
  // than the root.
  enemy.searchSuspended = 0;
  PlanEnemyPath(enemy);
  EXPECT_EQ(Route(enemy), Cells({{2, 28}}));
  // The key state is global, so it is released for the tests that follow.
  host::SetKeyHeld(VK_ESCAPE, false);
}

// ---- The goal ----

TEST_F(EnemyRouteTest, TheHostChasesTheNearestConnectedLivingPlayerOrTheFlagsCarrier) {
  struct Player {
    int col;
    int row;
    int state;
    // Slot 0 is chased without this flag; the other slots count only with it set.
    int connected;
  };
  struct Case {
    const char* name;
    int inGame;
    Player slots[4];
    // The slot that carries the flag, or -1 for nobody. A carrier overrides every distance.
    int carrier;
    std::pair<int, int> goal;
  };
  // The enemy stands at cell (10, 10).
  const Case cases[] = {
      {"single play chases slot 0", 0, {{30, 20, 1, 0}, {11, 10, 1, 1}, {}, {}}, -1, {30, 20}},
      {"nearest connected player", 1, {{30, 20, 1, 0}, {11, 10, 1, 1}, {}, {}}, -1, {11, 10}},
      {"an unconnected slot is not chased", 1, {{30, 20, 1, 0}, {11, 10, 1, 0}, {}, {}}, -1, {30, 20}},
      {"a dead player is not chased", 1, {{30, 20, 1, 0}, {11, 10, 0, 1}, {}, {}}, -1, {30, 20}},
      {"all gone: slot 0's last place", 1, {{30, 20, 0, 0}, {11, 10, 0, 1}, {12, 10, 1, 0}, {}}, -1, {30, 20}},
      {"equal distance: the later slot", 1, {{30, 20, 1, 0}, {12, 10, 1, 1}, {8, 10, 1, 1}, {}}, -1, {8, 10}},
      {"the flag's carrier, however far", 1, {{11, 10, 1, 0}, {12, 10, 1, 1}, {}, {39, 29, 1, 1}}, 3, {39, 29}},
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    netInGame = c.inGame;
    // A game in progress is always played as host here, since a client does not choose goals at
    // all.
    netIsHost = c.inGame;
    for (int s = 0; s < 4; ++s) {
      players[s].x = c.slots[s].col * 16;
      players[s].y = c.slots[s].row * 16;
      players[s].state = c.slots[s].state;
      players[s].connected = c.slots[s].connected;
    }
    matchFlag.carrier = c.carrier;
    EnemyRecord& enemy = PlaceEnemy(0, 10, 10);
    PlanEnemyPath(enemy);
    EXPECT_EQ(std::make_pair(enemy.targetCol, enemy.targetRow), c.goal) << c.name;
  }
}

TEST_F(EnemyRouteTest, AClientNeverPlans) {
  netInGame = 1;
  netIsHost = 0;
  DrawLevel({FLOOR}, 29);
  PlacePlayer(0, 7, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  // A marker value: still finding 33 afterwards shows that the planner returned before it chose a
  // goal.
  enemy.targetCol = 33;
  PlanEnemyPath(enemy);
  EXPECT_EQ(enemy.pathHead, nullptr);
  EXPECT_EQ(enemy.targetCol, 33);
  enemy.currentNode = nullptr;
  StepEnemyAlongPath(enemy);
  // The enemy's own x, 2 * 16, so the follower without a route sends it nowhere.
  EXPECT_EQ(enemy.targetX, 32);
}

// ---- Following the route ----

TEST_F(EnemyRouteTest, TheFollowerAimsAtEachNodeInTurnAndAsksForAPlanAtTheEnd) {
  DrawLevel({FLOOR}, 29);
  PlacePlayer(0, 4, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  PlanEnemyPath(enemy);
  // Kept for the end of the test, where the follower is put back on a node it has already left.
  PathNode* root = enemy.pathHead;
  // Counts down by one per follower call, whether or not the enemy has arrived at its node.
  enemy.stepPending = 2;

  StepEnemyAlongPath(enemy);  // at the root: on to (3, 28)
  EXPECT_EQ(root->passed, 1);
  ASSERT_EQ(enemy.currentNode, root->child);
  // A node counts as passed as soon as the enemy is sent to it, not when it gets there.
  EXPECT_EQ(enemy.currentNode->passed, 1);
  EXPECT_EQ(enemy.stepPending, 1);

  StepEnemyAlongPath(enemy);
  // Column 3 is pixel 48. Only one axis has a target at a time, and -1 stands for none on the
  // other.
  EXPECT_EQ(enemy.targetX, 48);
  EXPECT_EQ(enemy.targetY, -1);
  EXPECT_EQ(enemy.stepPending, 0);

  // Following only sets targets, so the test moves the enemy to its node itself.
  enemy.x = 48;
  StepEnemyAlongPath(enemy);
  EXPECT_EQ(enemy.currentNode->col, 4);
  enemy.x = 64;
  StepEnemyAlongPath(enemy);
  EXPECT_EQ(enemy.currentNode, nullptr);
  EXPECT_EQ(enemy.needsPlan, 1);
  EXPECT_EQ(enemy.searchSuspended, 0);
  EXPECT_EQ(enemy.stepPending, 0);

  // A node below: the vertical target, the horizontal one cleared.
  enemy.currentNode = root->child;
  // In line with the node in column 3 but eight pixels above row 28, so the only move left is
  // down.
  enemy.x = 48;
  enemy.y = 440;
  StepEnemyAlongPath(enemy);
  EXPECT_EQ(enemy.targetY, 448);
  EXPECT_EQ(enemy.targetX, -1);
}

TEST_F(EnemyRouteTest, ArrivingOverAFreeHoleTheEnemyDropsInWithItsGold) {
  DrawLevel({"....*"}, 29);
  // Everything else in row 29 is floor, so the hole is the only place where the enemy could drop.
  for (int c = 0; c < 40; ++c) {
    if (c != 4) level.tileType[c][29] = SOLID;
  }
  PlacePlayer(0, 8, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 2, 28);
  PlanEnemyPath(enemy);
  // The planner leads straight across the hole as if it were floor. Dropping in is decided only
  // when the enemy arrives there.
  ASSERT_EQ(Route(enemy), Row28(2, 8));
  enemy.currentNode = enemy.pathHead->child->child;  // (4, 28)
  enemy.x = 64;
  enemy.speed = 4;
  enemy.carriesGold = 1;
  goldPieces[7].state = 2;

  enemy.stepPending = 2;  // just out of a hole: it walks on
  StepEnemyAlongPath(enemy);
  EXPECT_EQ(enemy.holeTicks, 0);
  EXPECT_EQ(enemy.currentNode->col, 5);

  // Back to the node over the hole, this time with no steps pending, so that the drop is allowed.
  enemy.currentNode = enemy.currentNode->parent;
  enemy.stepPending = 0;
  StepEnemyAlongPath(enemy);
  EXPECT_EQ(enemy.holeTicks, 320);
  EXPECT_EQ(enemy.targetX, 64);
  EXPECT_EQ(enemy.targetY, 464);
  // Falling in sets the speed to 1, whatever it was before.
  EXPECT_EQ(enemy.speed, 1);
  EXPECT_EQ(enemy.pathDone, 0);
  EXPECT_EQ(enemy.carriesGold, 0);
  EXPECT_EQ(goldPieces[7].state, 1);
  EXPECT_EQ(goldPieces[7].x, 64);
  EXPECT_EQ(goldPieces[7].y, 448);
}

TEST_F(EnemyRouteTest, WithoutARouteTheEnemyDropsIntoAFreeHoleAndOnlyTheHostTakesItsGold) {
  for (int host = 0; host <= 1; ++host) {
    enemyTest::ResetWorld();
    // Both flags go together: one pass runs with neither set, the other as the host of a match.
    // The enemy drops in both, but its gold is put down only in the second.
    netInGame = host;
    netIsHost = host;
    DrawLevel({"....*"}, 29);
    EnemyRecord& enemy = PlaceEnemy(0, 4, 28);
    enemy.carriesGold = 1;
    goldPieces[0].state = 2;
    StepEnemyAlongPath(enemy);
    EXPECT_EQ(enemy.holeTicks, 320);
    EXPECT_EQ(enemy.targetY, 464);
    EXPECT_EQ(enemy.carriesGold, host == 1 ? 0 : 1);
    EXPECT_EQ(goldPieces[0].state, host == 1 ? 1 : 2);
  }
}

TEST_F(EnemyRouteTest, BackingUpPastTheFollowerEndsTheSearchAndSendsTheEnemyDown) {
  DrawLevel({"....#..#", FLOOR}, 28);
  PlacePlayer(0, 20, 28);
  EnemyRecord& enemy = PlaceEnemy(0, 5, 28);
  host::clockSource = enemyTest::SteppingClock;
  // A budget of 1 ms ends the first call right after the forward step, which leaves the route at
  // (5, 28) and (6, 28) with its dead end not yet noticed.
  liveEnemyCount = 8;
  PlanEnemyPath(enemy);
  ASSERT_EQ(Route(enemy), Row28(5, 6));
  StepEnemyAlongPath(enemy);  // the root is passed, (6, 28) is next

  PlanEnemyPath(enemy);  // (6, 28) is a dead end
  // Backing out would delete a node the enemy has already been sent to. The search ends instead,
  // both nodes stay, and only the follower is taken off the route.
  EXPECT_EQ(Route(enemy), Row28(5, 6));
  EXPECT_EQ(enemy.currentNode, nullptr);
  EXPECT_EQ(enemy.targetX, 80);
  // One row below the enemy's own, and 80 is its own column: it is aimed straight down until the
  // next plan.
  EXPECT_EQ(enemy.targetY, 464);
  EXPECT_EQ(enemy.needsPlan, 1);
  EXPECT_EQ(enemy.thinkDelay, 15);
  EXPECT_EQ(enemy.searchSuspended, 0);
}

// ---- Bombers ----

TEST_F(EnemyRouteTest, AnEnemyBombLiesLitInTheCellItFacesButNeverInASolidCellOrOffTheField) {
  struct Case {
    int x;
    int y;
    int facing;
    int solidCol;  // -1 none; the cell (solidCol, 20) is solid
    int bombX;     // -1 no bomb
  };
  // The bomb snaps to a cell column: 163 / 16 is 10, so facing right gives column 11 at 176 and
  // facing left column 9 at 144. A climbing enemy drops it in its own cell.
  const Case cases[] = {
      {163, 320, FACING_RIGHT, -1, 176}, {163, 320, FACING_LEFT, -1, 144},
      {160, 320, FACING_BAR_RIGHT, -1, 176}, {160, 320, FACING_BAR_LEFT, -1, 144},
      {160, 320, FACING_CLIMB, -1, 160}, {160, 320, FACING_RIGHT, 11, -1},
      {160, 308, FACING_RIGHT, 11, -1},  // its lower half in the solid cell
      {0, 320, FACING_LEFT, -1, -1},     {624, 320, FACING_RIGHT, -1, -1},
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    if (c.solidCol >= 0) level.tileType[c.solidCol][20] = SOLID;
    // Slot 0 is taken, so the bomb must go into the next free slot and leave this one alone.
    bombs[0].state = 1;
    DropEnemyBomb(c.x, c.y, c.facing);
    const Bomb& bomb = bombs[1];
    if (c.bombX < 0) {
      EXPECT_EQ(bomb.state, 0) << c.x << " " << c.facing;
      // A refused bomb leaves the slot wholly untouched, not just inactive.
      EXPECT_EQ(bomb.fuse, 0);
      continue;
    }
    EXPECT_EQ(bomb.state, 1) << c.x << " " << c.facing;
    EXPECT_EQ(bomb.x, c.bombX);
    EXPECT_EQ(bomb.y, c.y);
    EXPECT_EQ(bomb.fuse, 80);
    EXPECT_EQ(bomb.owner, 15);
    EXPECT_EQ(bomb.vertical, 0);
    EXPECT_EQ(bomb.reach, 0);
  }
  // With every slot in use the call does nothing; it does not overwrite a bomb that is already
  // lying there.
  for (Bomb& bomb : bombs) bomb.state = 1;
  DropEnemyBomb(160, 320, FACING_RIGHT);
  EXPECT_EQ(bombs[95].fuse, 0);
}

// A bomber stands on its node at (160, 320) facing right; where the
// players are decides whether it lays a bomb as it moves on.
TEST_F(EnemyRouteTest, ABomberBombsAPlayerCloseBelowOrLevelWithIt) {
  // Offsets in pixels from the bomber, with positive dy meaning below it.
  struct Player {
    int dx;
    int dy;
    int connected;
  };
  struct Case {
    const char* name;
    Player slot0;
    Player slot1;
    int facing;
    bool bomb;
  };
  // Too far across to be level with the bomber and well above it, so this player never triggers a
  // bomb itself.
  constexpr Player FAR = {400, -300, 0};
  // The limits are inclusive: 80 down and 112 across still count, 81 and 113 do not. A player
  // right beside the bomber on its own row is not bombed either.
  const Case cases[] = {
      {"straight below within 80", {0, 80, 0}, FAR, FACING_RIGHT, true},
      {"below but 81 down", {0, 81, 0}, FAR, FACING_RIGHT, false},
      {"16 across and below", {16, 64, 0}, FAR, FACING_RIGHT, true},
      {"straight above", {0, -64, 0}, FAR, FACING_RIGHT, false},
      {"right beside on its row", {16, 0, 0}, FAR, FACING_RIGHT, false},
      {"level and 112 away", {-112, 0, 0}, FAR, FACING_RIGHT, true},
      {"level and 113 away", {113, 0, 0}, FAR, FACING_RIGHT, false},
      {"climbing", {0, 64, 0}, FAR, FACING_CLIMB, false},
      {"a connected second player level", FAR, {100, 0, 1}, FACING_RIGHT, true},
      {"an unconnected second player level", FAR, {100, 0, 0}, FACING_RIGHT, false},
      // Each test asks about any player: one above it, another far below.
      {"one beside, another lower", {0, -16, 0}, {300, 60, 1}, FACING_RIGHT, true},
  };
  for (const Case& c : cases) {
    enemyTest::ResetWorld();
    EnemyRecord& enemy = PlaceEnemy(0, 10, 20);
    enemy.bomber = 1;
    enemy.facing = c.facing;
    // A two-node route made by hand, so the test depends on the follower alone and not on the
    // search.
    enemy.pathHead = new PathNode(10, 20);
    AppendPathNode(*enemy.pathHead, 11, 20);
    enemy.currentNode = enemy.pathHead;
    players[0].x = 160 + c.slot0.dx;
    players[0].y = 320 + c.slot0.dy;
    players[1].x = 160 + c.slot1.dx;
    players[1].y = 320 + c.slot1.dy;
    players[1].connected = c.slot1.connected;
    StepEnemyAlongPath(enemy);
    EXPECT_EQ(bombs[0].state, c.bomb ? 1 : 0) << c.name;
    EXPECT_EQ(enemy.bombCooldown, c.bomb ? 160 : 0) << c.name;
    // Laying a bomb does not hold the enemy up: it goes on to the next node either way.
    EXPECT_EQ(enemy.currentNode, enemy.pathHead->child) << c.name;
  }

  // On cooldown, and a plain enemy, lay nothing.
  for (int bomber = 0; bomber <= 1; ++bomber) {
    enemyTest::ResetWorld();
    EnemyRecord& enemy = PlaceEnemy(0, 10, 20);
    enemy.bomber = bomber;
    // The bomber is stopped by its last tick of cooldown; the plain enemy has none, so only its
    // kind can stop it.
    enemy.bombCooldown = bomber == 1 ? 1 : 0;
    enemy.pathHead = new PathNode(10, 20);
    enemy.currentNode = enemy.pathHead;
    // Four rows straight down is 64 pixels, within the 80 at which a ready bomber would lay a
    // bomb.
    PlacePlayer(0, 10, 24);
    StepEnemyAlongPath(enemy);
    EXPECT_EQ(bombs[0].state, 0);
  }
}

}  // namespace
