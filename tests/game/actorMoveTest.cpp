/*
 * Moves players and enemies tick by tick through UpdateActor and checks where they end up, which
 * target they keep and what they send or draw. A test lays out level cells, places actors, then
 * gives commands through held keys or by writing the target fields directly. Players, enemies,
 * level, cheats and session are globals, so loops over cases lay the floor again or clear actors
 * where an earlier case would interfere. Expected positions follow from 16-pixel cells and a
 * normal speed of one pixel a tick.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/carts.h"
#include "game/enemyRoute.h"
#include "game/enemyThink.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/game/playTestSupport.h"

namespace {

using playTest::LayFloor;
using playTest::PlaceEnemy;
using playTest::PlacePlayer;
using Frames = std::vector<std::vector<int>>;

// The floor is row 20; a player standing on it is at y 304.
constexpr int FLOOR_ROW = 20;
// y is the actor's top edge: the floor's top is at 320, so a 16-pixel actor stands at 304.
constexpr int STAND_Y = 16 * FLOOR_ROW - 16;

// The floor is laid after the base set-up, so each test starts with row 20 to stand on. me() is
// slot 0, which is the local player unless a test changes localPlayerIndex.
class ActorMoveTest : public playTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LayFloor(FLOOR_ROW);
  }
  ActorRecord& me() { return players[0]; }
};

TEST_F(ActorMoveTest, ArrowKeysWalkOnePixelATickWithNoPauseAtCellEdges) {
  struct Case {
    int cheat;
    int perTick;
  };
  for (const Case& c : {Case{CHEAT_OFF, 1}, Case{CHEAT_ON, 2}}) {
    SCOPED_TRACE(c.perTick);
    cheatStates[CHEAT_SP_TURBO_MODE] = c.cheat;
    PlacePlayer(0, 160, STAND_Y);
    host::SetKeyHeld(VK_RIGHT, true);
    for (int tick = 1; tick <= 40; ++tick) {
      me().UpdateActor(0);
      // 40 ticks cross several cell edges, so a lost tick at 176 or 192 would show up at once.
      ASSERT_EQ(me().x, 160 + c.perTick * tick) << tick;
      EXPECT_EQ(me().y, STAND_Y);
    }
    host::SetKeyHeld(VK_RIGHT, false);
    // Rounds up to the next multiple of 16. At one pixel a tick x is 200 and the walk ends at 208;
    // with turbo x is 240, already on an edge, and stays there.
    const int stopped = ((me().x + 15) / 16) * 16;  // walks on to the cell's end
    UpdateLocal(16);
    EXPECT_EQ(me().x, stopped);
    EXPECT_EQ(me().facing, FACING_RIGHT);

    // One cell takes 16 ticks, or 8 with turbo, so the walk back arrives exactly on the last tick.
    UpdateLocal(16 / c.perTick, {VK_LEFT});
    EXPECT_EQ(me().x, stopped - 16);
    EXPECT_EQ(me().facing, FACING_LEFT);
  }
}

TEST_F(ActorMoveTest, WalkCommandsAreRefusedWithoutRoomOrFooting) {
  struct Case {
    const char* name;
    int x, y, key;
    void (*arrange)(ActorRecord&);
  };
  const Case cases[] = {
      {"wall at head height to the right", 160, STAND_Y, VK_RIGHT,
       [](ActorRecord&) { level.tileType[11][FLOOR_ROW - 1] = SOLID; }},
      {"wall at head height to the left", 160, STAND_Y, VK_LEFT,
       [](ActorRecord&) { level.tileType[9][FLOOR_ROW - 1] = SOLID; }},
      {"nothing underfoot", 160, STAND_Y - 64, VK_RIGHT, [](ActorRecord& p) { p.targetY = -1; }},
      {"the right edge of the field", 624, STAND_Y, VK_RIGHT, nullptr},
      {"the left edge of the field", 0, STAND_Y, VK_LEFT, nullptr},
      {"in the dig pose", 160, STAND_Y, VK_RIGHT, [](ActorRecord& p) { p.digCountdown = 5; }},
      {"still on the way to the last target", 160, STAND_Y, VK_RIGHT,
       [](ActorRecord& p) { p.targetX = 150; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Laying the floor anew clears the wall an earlier case put up, which would otherwise refuse
    // the walk for the wrong reason.
    LayFloor(FLOOR_ROW);
    PlacePlayer(0, c.x, c.y);
    if (c.arrange != nullptr) c.arrange(me());
    const int targetBefore = me().targetX;
    host::SetKeyHeld(c.key, true);
    me().UpdateActor(0);
    host::SetKeyHeld(c.key, false);
    // A granted command would set the target one cell on, 176 or 144 from x 160. At the field's
    // edges that would be 640 or -16, outside the 640-pixel width.
    EXPECT_NE(me().targetX, c.key == VK_RIGHT ? c.x + 16 : c.x - 16);
    // Two cases may move although the command is refused: the player in the air falls, and the one
    // with target 150 is still walking there. The rest must stay put.
    if (c.y == STAND_Y && me().onRope == 0 && targetBefore == c.x) {
      EXPECT_EQ(me().x, c.x);
    }
  }

  // Ghost Mode walks into the wall.
  LayFloor(FLOOR_ROW);
  level.tileType[11][FLOOR_ROW - 1] = SOLID;
  cheatStates[CHEAT_GHOST_MODE] = CHEAT_ON;
  PlacePlayer(0, 160, STAND_Y);
  UpdateLocal(1, {VK_RIGHT});
  // The same wall as in the first case, yet the target is now the wall's own cell.
  EXPECT_EQ(me().targetX, 176);
}

TEST_F(ActorMoveTest, MouseButtonsAndTheStickWalkToo) {
  PlacePlayer(0, 160, STAND_Y);
  // 0x80 is DirectInput's pressed bit. The input is cleared after one tick, which is enough
  // because the target already names the next cell.
  mouseState.rgbButtons[1] = 0x80;
  me().UpdateActor(0);
  mouseState.rgbButtons[1] = 0;
  EXPECT_EQ(me().targetX, 176);
  // The first tick covered one pixel, and these 15 finish the cell; a new command is taken from a
  // reached target.
  UpdateLocal(15);
  joystickState.lX = -1000;
  me().UpdateActor(0);
  joystickState.lX = 0;
  EXPECT_EQ(me().targetX, 160);
}

// Walking into an ice block stops one pixel short of it; the local player
// then snaps back to the cell start and walks up again every frame.
TEST_F(ActorMoveTest, WalkingIntoAnIceBlockStopsShortAndShuffles) {
  iceBlocks[0] = IceBlock{1, 0, 180, STAND_Y, 0, 0, 0, 0};
  PlacePlayer(0, 160, STAND_Y);
  // Four ticks reach 164, where the player's 16 pixels end right at the block's left edge of 180.
  // The fifth cannot go on, so the target becomes the place where it stands.
  UpdateLocal(5, {VK_RIGHT});
  EXPECT_EQ(me().x, 164);
  EXPECT_EQ(me().targetX, 164);
  UpdateLocal(1);  // off the grid at its target: back to 160, then a step
  EXPECT_EQ(me().x, 161);
  EXPECT_EQ(me().targetX, 164);
}

// Stopped by an object, the local player and enemies give up their target;
// a remote player keeps it walking right, and players 2-4 keep it walking
// left, on their own machine too, while slot 0 loses it there.
TEST_F(ActorMoveTest, ABlockedWalkKeepsOrDropsItsTargetBySlotAndDirection) {
  struct Case {
    const char* name;
    int slot;  // -1: enemy 0
    int localIndex;
    int dir;
    bool keeps;
  };
  const Case cases[] = {
      {"slot 0 at home, right", 0, 0, 1, false},     {"slot 0 at home, left", 0, 0, -1, false},
      {"slot 0 remote, right", 0, 1, 1, true},       {"slot 0 remote, left", 0, 1, -1, false},
      {"slot 2 remote, right", 2, 0, 1, true},       {"slot 2 remote, left", 2, 0, -1, true},
      {"slot 2 at home, right", 2, 2, 1, false},     {"slot 2 at home, left", 2, 2, -1, true},
      {"an enemy, right", -1, 0, 1, false},          {"an enemy, left", -1, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    netInGame = 1;
    netIsHost = c.localIndex == 0 ? 1 : 0;
    localPlayerIndex = c.localIndex;
    for (EnemyRecord& e : enemies) e.state = 0;
    // An ice block right beside the cell the walk heads for: the first
    // step touches it.
    iceBlocks[0] = IceBlock{1, 1, c.dir > 0 ? 176 : 144, STAND_Y, 0, 0, 0, 0};
    ActorRecord* actor = &enemies[0];
    if (c.slot >= 0) {
      PlacePlayer(c.slot, 160, STAND_Y);
      actor = &players[c.slot];
    } else {
      PlaceEnemy(0, 160, STAND_Y);
    }
    // Writes the fields as a walk command leaves them: the next cell in x, and -1 in y for no
    // vertical move.
    actor->targetX = 160 + 16 * c.dir;
    actor->targetY = -1;
    actor->UpdateActor(0);
    EXPECT_EQ(actor->x, 160);
    // A dropped target becomes the actor's own position in both axes, while a kept one still holds
    // the next cell and -1. The actor stands at 160 either way, so only the target tells the two
    // apart.
    EXPECT_EQ(actor->targetX, c.keeps ? 160 + 16 * c.dir : 160);
    EXPECT_EQ(actor->targetY, c.keeps ? -1 : STAND_Y);
    // Cases use different slots, so the actor is taken off the field before the next one is
    // placed.
    actor->state = 0;
  }
}

// An enemy that walks into another stops a pixel short, marks the cell
// ahead in its own search grid (walking left also the cell below that one)
// and plans at once. On a client, where no plan runs, the marks stay.
TEST_F(ActorMoveTest, AnEnemyWalkingIntoAnotherMarksTheCellsAheadAndPlansAtOnce) {
  struct Case {
    int dir;
    int otherX;
    std::vector<std::pair<int, int>> marked;
  };
  const Case cases[] = {
      {1, 176, {{11, FLOOR_ROW - 1}}},
      {-1, 144, {{9, FLOOR_ROW - 1}, {9, FLOOR_ROW}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    // Being a client keeps the planner from running, so the marks and the request for a plan can
    // be inspected after the tick.
    netInGame = 1;
    netIsHost = 0;
    localPlayerIndex = 1;
    EnemyRecord& walker = enemies[0];
    ClearEnemyRoute(walker);
    for (auto& column : walker.searchGrid) {
      for (auto& cell : column) cell = GRID_OPEN;
    }
    PlaceEnemy(0, 160, STAND_Y);
    PlaceEnemy(1, c.otherX, STAND_Y);
    walker.targetX = 160 + 16 * c.dir;
    walker.targetY = -1;
    walker.needsPlan = 0;
    walker.UpdateActor(0);
    EXPECT_EQ(walker.x, 160);
    EXPECT_EQ(walker.targetX, 160);
    EXPECT_EQ(walker.targetY, STAND_Y);
    EXPECT_EQ(walker.needsPlan, 1);
    EXPECT_EQ(walker.thinkDelay, 15);
    // Cells are gathered column by column and top down, so the expected lists must be in that
    // order too: (9, 19) before (9, 20).
    std::vector<std::pair<int, int>> marked;
    for (int col = 0; col < LEVEL_COLUMNS; ++col) {
      for (int row = 0; row < LEVEL_ROWS; ++row) {
        if (walker.searchGrid[col][row] == GRID_BLOCKED) marked.emplace_back(col, row);
      }
    }
    EXPECT_EQ(marked, c.marked);

    // In single play the new route starts at once from the cell it stands
    // in, and the marked cell is left out of it.
    ResetSession();
    localPlayerIndex = 0;
    // The player stands beyond the blocked cell, in column 30 or 2, so that a direct route would
    // lead through the cell that must be avoided.
    PlacePlayer(0, 16 * (c.dir > 0 ? 30 : 2), STAND_Y);
    liveEnemyCount = 2;
    // The marks left by the client half are wiped, so any the planner heeds come from this tick.
    for (auto& column : walker.searchGrid) {
      for (auto& cell : column) cell = GRID_OPEN;
    }
    walker.targetX = 160 + 16 * c.dir;
    walker.targetY = -1;
    walker.UpdateActor(0);
    ASSERT_NE(walker.pathHead, nullptr);
    // The route begins in column 10, which is x 160 divided by 16.
    EXPECT_EQ(walker.pathHead->col, 10);
    EXPECT_EQ(walker.pathHead->row, FLOOR_ROW - 1);
    EXPECT_EQ(walker.currentNode, walker.pathHead);
    // Follows the child links to the end of the route. marked[0] is the cell straight ahead, so it
    // must appear in no node.
    for (const PathNode* node = walker.pathHead; node != nullptr; node = node->child) {
      EXPECT_NE(std::make_pair(node->col, node->row), c.marked[0]);
    }
    enemies[1].state = 0;
    walker.state = 0;
  }
}

TEST_F(ActorMoveTest, FallsOnePixelATickAndLandsOnTheFloor) {
  PlacePlayer(0, 160, STAND_Y - 40);
  // During a fall the target follows y on every tick, so the actor is not committed to reaching a
  // cell edge.
  for (int tick = 1; tick <= 40; ++tick) {
    me().UpdateActor(0);
    ASSERT_EQ(me().y, STAND_Y - 40 + tick);
    EXPECT_EQ(me().targetY, me().y);
  }
  EXPECT_EQ(me().facing, FACING_CLIMB);
  UpdateLocal(5);
  EXPECT_EQ(me().y, STAND_Y);  // resting on the floor
}

// A ladder top and a head carry the player one cell above them, while a bar catches it in the
// bar's own cell: a bar in row 12 gives y 192, a ladder top in row 15 gives 224. The start at y
// 128 leaves at most 96 pixels to fall, so 100 ticks are enough to come to rest but too few to
// reach the floor at 304.
TEST_F(ActorMoveTest, AFallIsCaughtByALadderTopABarOrAnEnemysHead) {
  struct Case {
    const char* name;
    void (*arrange)();
    int restY;
    int facing;
  };
  const Case cases[] = {
      {"a ladder top", [] { level.tileType[10][15] = LADDER; }, 16 * 14, FACING_CLIMB},
      {"a monkey bar", [] { level.tileType[10][12] = MONKEY_BAR; }, 16 * 12, FACING_BAR_RIGHT},
      {"an enemy's head", [] { PlaceEnemy(0, 160, 16 * 15); }, 16 * 14, FACING_CLIMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayFloor(FLOOR_ROW);
    for (EnemyRecord& e : enemies) e.state = 0;
    c.arrange();
    PlacePlayer(0, 160, 16 * 8);
    UpdateLocal(100);
    EXPECT_EQ(me().y, c.restY);
    EXPECT_EQ(me().targetY, c.restY);
    if (c.facing == FACING_BAR_RIGHT) {
      EXPECT_EQ(me().facing, c.facing);
    }
  }
}

TEST_F(ActorMoveTest, LaddersAreClimbedAndABarIsLetGoWithDown) {
  for (int r = 12; r < FLOOR_ROW; ++r) level.tileType[10][r] = LADDER;
  PlacePlayer(0, 160, STAND_Y);
  // One tick of UP commits the player to a whole cell, with -1 in targetX for no sideways move.
  // The remaining 15 ticks need no key.
  UpdateLocal(1, {VK_UP});
  EXPECT_EQ(me().targetY, STAND_Y - 16);
  EXPECT_EQ(me().targetX, -1);
  UpdateLocal(15);
  EXPECT_EQ(me().y, STAND_Y - 16);  // one pixel a tick, then it stops
  EXPECT_EQ(me().targetX, 160);
  EXPECT_EQ(me().facing, FACING_CLIMB);

  // Held UP climbs on to the top of the ladder, where a solid cell stops it.
  level.tileType[10][11] = SOLID;
  // The climb from 288 to 192 takes 96 ticks; the rest of the 200 show that the solid cell in row
  // 11 keeps holding the player back.
  UpdateLocal(200, {VK_UP});
  EXPECT_EQ(me().y, 16 * 12);

  // Down the ladder again.
  UpdateLocal(32, {VK_DOWN});
  EXPECT_EQ(me().y, 16 * 14);

  // Hanging on a bar, Down lets go and the player drops to the floor.
  LayFloor(FLOOR_ROW);
  for (int c = 5; c < 15; ++c) level.tileType[c][10] = MONKEY_BAR;
  PlacePlayer(0, 160, 160);
  UpdateLocal(1, {VK_RIGHT});
  UpdateLocal(16);
  EXPECT_EQ(me().x, 176);
  EXPECT_EQ(me().y, 160);
  EXPECT_EQ(me().facing, FACING_BAR_RIGHT);
  // Letting go aims at the next cell down, 160 to 176. With nothing there to hold on to, the fall
  // goes on to the floor.
  UpdateLocal(1, {VK_DOWN});
  EXPECT_EQ(me().targetY, 176);
  UpdateLocal(200);
  EXPECT_EQ(me().y, STAND_Y);
}

TEST_F(ActorMoveTest, TheFieldKeepsActorsInside) {
  struct Case {
    int x, y, targetX, targetY;
    int wantX, wantY;
  };
  // Positions are pulled back to the last place where a 16-pixel actor fits in the 640 x 480
  // field: 624 and 464, and 0 on the left.
  for (const Case& c : {Case{630, STAND_Y, 630, STAND_Y, 624, STAND_Y}, Case{-3, STAND_Y, -1, STAND_Y, 0, STAND_Y},
                        Case{160, 470, 160, 470, 160, 464}}) {
    LayFloor(FLOOR_ROW);
    PlacePlayer(0, c.x, c.y);
    me().targetX = c.targetX;
    me().targetY = c.targetY;
    me().UpdateActor(0);
    EXPECT_EQ(me().x, c.wantX);
    EXPECT_EQ(me().y, c.wantY);
  }
}

TEST_F(ActorMoveTest, WalkCyclePingPongsEveryEightTicksAndClimbingEveryEleven) {
  PlacePlayer(0, 32, STAND_Y);
  std::vector<int> frames;
  host::SetKeyHeld(VK_RIGHT, true);
  for (int tick = 0; tick < 48; ++tick) {
    me().UpdateActor(0);
    frames.push_back(me().animFrame);
  }
  host::SetKeyHeld(VK_RIGHT, false);
  // Starting at column 0 counting up: 1, 2, 1, 0, 1, 2 for eight ticks each.
  const int cycle[] = {1, 2, 1, 0, 1, 2};
  for (int tick = 0; tick < 48; ++tick) {
    // The first change comes on the eighth update, index 7. Index 15 gives cycle[1], frame 2, and
    // index 47 gives cycle[5], the last entry.
    const int expected = tick < 7 ? 0 : cycle[(tick - 7) / 8 % 6];
    ASSERT_EQ(frames[tick], expected) << tick;
  }

  for (int r = 0; r < FLOOR_ROW; ++r) level.tileType[20][r] = LADDER;
  PlacePlayer(0, 320, STAND_Y);
  host::SetKeyHeld(VK_UP, true);
  int changes = 0;
  int last = me().animFrame;
  for (int tick = 0; tick < 110; ++tick) {
    me().UpdateActor(0);
    if (me().animFrame != last) ++changes;
    last = me().animFrame;
  }
  host::SetKeyHeld(VK_UP, false);
  // 110 ticks at 11 ticks a frame make ten changes. The ladder reaches up to row 0, so the climb
  // is not cut short.
  EXPECT_EQ(changes, 10);
}

// In a match the local player dies once however many enemies it touches;
// invincible, it kills every one of them.
TEST_F(ActorMoveTest, OneDeathCountsOnceAndInvincibilityKillsEveryEnemyTouched) {
  netInGame = 1;
  PlacePlayer(0, 160, STAND_Y);
  // Both enemies are 10 pixels away, one on each side, so the same tick touches both.
  PlaceEnemy(0, 170, STAND_Y);
  PlaceEnemy(1, 150, STAND_Y);
  me().UpdateActor(0);
  EXPECT_EQ(me().state, 0);
  EXPECT_EQ(matchStats[0].deathsByEnemies, 1);
  EXPECT_EQ(testSupport::QueuedFrames(MSG_KILL), (Frames{{0, KILL_BY_ENEMY, 0}}));
  // Empties the queue so that the next check sees just the kills made while invincible.
  ResetSendQueue();

  PlacePlayer(0, 160, STAND_Y);
  me().powerup = POWERUP_INVINCIBLE;
  // The powerup ends when its timer runs out, so it needs time left for this tick.
  me().powerupTimer = 100;
  me().UpdateActor(0);
  EXPECT_EQ(me().state, 1);
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(enemies[1].state, 2);
  EXPECT_EQ(matchStats[0].enemyKills, 2);
  EXPECT_EQ(matchStats[0].deathsByEnemies, 1);
  // The first number is the victim: 1 and 2 stand for enemies 0 and 1, while 0 above was the
  // player.
  EXPECT_EQ(testSupport::QueuedFrames(MSG_KILL), (Frames{{1, KILL_BY_PLAYER, 0}, {2, KILL_BY_PLAYER, 0}}));
}

// The two kinds of object reach differently. An enemy touches up to 14 pixels away. A hatchet
// touches up to 14 to the right but 15 to the left, because it is a pixel wider than the player's
// box: from 145 it covers up to 160, the player's first column. 99 means that the object is not
// placed.
TEST_F(ActorMoveTest, TouchesKillWithFifteenPixelBoxes) {
  struct Case {
    const char* name;
    int enemyDx, hatchetDx;
    int invincible;
    int alive;
  };
  const Case cases[] = {
      {"an enemy 15 pixels away misses", 15, 99, 0, 1},
      {"an enemy 14 pixels away kills", 14, 99, 0, 0},
      {"a hatchet 14 pixels to the right kills", 99, 14, 0, 0},
      {"a hatchet 15 pixels to the right misses", 99, 15, 0, 1},
      {"a hatchet 15 pixels to the left kills", 99, -15, 0, 0},
      {"a hatchet 16 pixels to the left misses", 99, -16, 0, 1},
      {"invincible, a hatchet does nothing", 99, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (EnemyRecord& e : enemies) e.state = 0;
    for (Hatchet& h : hatchets) h = Hatchet{};
    cheatStates[CHEAT_INVINCIBILITY] = c.invincible == 1 ? CHEAT_ON : CHEAT_OFF;
    PlacePlayer(0, 160, STAND_Y);
    if (c.enemyDx != 99) PlaceEnemy(0, 160 + c.enemyDx, STAND_Y);
    if (c.hatchetDx != 99) hatchets[0] = Hatchet{1, 160 + c.hatchetDx, STAND_Y, 1, 0, 0, 0};
    me().UpdateActor(0);
    EXPECT_EQ(me().state, c.alive);
  }
}

// An enemy stopped by another near the field's edge marks cells of its
// route grid; marks for cells beyond the 40 x 30 grid are dropped instead of
// landing in the record's other fields.
TEST_F(ActorMoveTest, BlockedEnemiesMarkOnlyCellsInsideTheirGrid) {
  struct Case {
    const char* name;
    int x, y, targetX, targetY, holeTicks;
    int otherX, otherY;
  };
  // Each enemy is stopped while heading out of the grid: the cell ahead would be in column -1, row
  // 30 or row -1.
  const Case cases[] = {
      {"walking left in column 0", 10, STAND_Y, 0, STAND_Y, 0, 0, STAND_Y},
      {"moving down in row 29", 160, 464, 160, 480, 0, 160, 470},
      {"climbing out of a hole at y 8", 160, 8, 160, 0, 50, 160, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayFloor(FLOOR_ROW);
    // A ladder through all 30 rows lets the enemy move up and down in column 10.
    for (int r = 0; r < 30; ++r) level.tileType[10][r] = LADDER;
    for (EnemyRecord& e : enemies) e.state = 0;
    EnemyRecord& enemy = enemies[0];
    PlaceEnemy(0, c.x, c.y);
    enemy.targetX = c.targetX;
    enemy.targetY = c.targetY;
    for (auto& column : enemy.searchGrid) {
      for (auto& cell : column) cell = GRID_OPEN;
    }
    enemy.holeTicks = c.holeTicks;
    enemy.needsPlan = 0;
    PlaceEnemy(1, c.otherX, c.otherY);
    enemy.UpdateActor(0);
    // Without this check an enemy that was never stopped would also leave zero marks and pass.
    EXPECT_EQ(enemy.needsPlan, 1);  // it was stopped
    int blocked = 0;
    for (auto& column : enemy.searchGrid) {
      for (auto cell : column) blocked += cell == GRID_BLOCKED ? 1 : 0;
    }
    EXPECT_EQ(blocked, 0);
  }
}

TEST_F(ActorMoveTest, StandingStillForTwentySecondsHighlightsThePlayerAndKillsAnIdleEnemy) {
  PlacePlayer(0, 32, STAND_Y);
  PlaceEnemy(0, 320, STAND_Y);
  // The limit is 1500 ticks, 20 seconds at 75 a second. 1499 must change nothing, and the next
  // tick sets off both effects and restarts the player's count.
  for (int i = 0; i < 1499; ++i) {
    me().UpdateActor(0);
    enemies[0].UpdateActor(0);
  }
  EXPECT_EQ(me().highlight, 0);
  EXPECT_EQ(enemies[0].state, 1);
  me().UpdateActor(0);
  enemies[0].UpdateActor(0);
  EXPECT_EQ(me().highlight, 1);
  EXPECT_EQ(enemies[0].state, 2);
  EXPECT_EQ(me().idleFrames, 0);

  netInGame = 1;  // not in a match
  PlaceEnemy(1, 400, STAND_Y);
  // 1600 ticks are well past the limit, so the enemy would have died in single play.
  for (int i = 0; i < 1600; ++i) enemies[1].UpdateActor(0);
  EXPECT_EQ(enemies[1].state, 1);
}

TEST_F(ActorMoveTest, PowerupRunsOutAndShowsItsBar) {
  PlacePlayer(0, 32, STAND_Y);
  me().powerup = POWERUP_TURBO;
  // The tick takes one off before the bar is drawn, which leaves the 300 that the pixels below are
  // measured for.
  me().powerupTimer = 301;
  me().UpdateActor(0);
  EXPECT_EQ(me().speed, 2);
  EXPECT_EQ(backSurface->Row(467)[20], 0x1FE0);  // 300 frames left: green up to x 35
  EXPECT_EQ(backSurface->Row(467)[60], 0);
  EXPECT_EQ(backSurface->Row(458)[60], 0xFFFF);  // the frame around it
  me().powerupTimer = 2;
  UpdateLocal(2);
  EXPECT_EQ(me().powerupTimer, 0);
  EXPECT_EQ(me().powerup, POWERUP_NONE);
}

TEST_F(ActorMoveTest, AnInvisiblePlayerIsDrawnOnItsOwnMachineOnly) {
  // A flat colour over the whole sheet makes any drawn frame recognisable, whichever pose is
  // chosen. The probe at (328, 312) is the middle of the 16-pixel player.
  ClearSurface(player2Sheet, 0x0A0A);
  PlacePlayer(1, 320, STAND_Y);
  players[1].powerup = POWERUP_INVISIBLE;
  players[1].powerupTimer = 500;
  netInGame = 1;
  localPlayerIndex = 0;
  ClearSurface(backSurface, 0);
  players[1].UpdateActor(0);
  EXPECT_EQ(backSurface->Row(STAND_Y + 8)[328], 0);
  localPlayerIndex = 1;
  players[1].UpdateActor(0);
  EXPECT_EQ(backSurface->Row(STAND_Y + 8)[328], 0x0A0A);
}

}  // namespace
