#include <gtest/gtest.h>

#include <vector>

#include "common/cheatStates.h"
#include "common/controls.h"
#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "host/keyboard.h"
#include "levels/level.h"
#include "platform/input.h"
#include "tests/game/playTestSupport.h"

namespace {

using playTest::LayFloor;
using playTest::PlaceEnemy;
using playTest::PlacePlayer;
using Frames = std::vector<std::vector<int>>;

constexpr int FLOOR_ROW = 20;
constexpr int STAND_Y = 16 * FLOOR_ROW - 16;

class PlayerActionsTest : public playTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LayFloor(FLOOR_ROW);
  }
  ActorRecord& me() { return players[0]; }
};

TEST_F(PlayerActionsTest, MAndNDigTheCellsBesideTheFeet) {
  struct Case {
    int key;
    int column;  // of the dug cell, for a player in column 10
    int facing;
  };
  for (const Case& c : {Case{'M', 11, FACING_RIGHT}, Case{'N', 9, FACING_LEFT}}) {
    SCOPED_TRACE(c.column);
    LayFloor(FLOOR_ROW);
    PlacePlayer(0, 160, STAND_Y);
    me().facing = c.key == 'M' ? FACING_LEFT : FACING_RIGHT;  // the dig turns the player
    UpdateLocal(1, {c.key});
    EXPECT_EQ(level.tileType[c.column][FLOOR_ROW], EMPTY);
    EXPECT_EQ(level.holeTimer[c.column][FLOOR_ROW], 500);
    EXPECT_EQ(level.tileType[10][FLOOR_ROW], SOLID);
    EXPECT_EQ(me().facing, c.facing);
    EXPECT_EQ(me().digCountdown, 25);
    EXPECT_EQ(me().animFrame, 3);
    UpdateLocal(1, {VK_RIGHT});  // the dig pose holds every other command
    EXPECT_EQ(me().targetX, 160);
  }
}

TEST_F(PlayerActionsTest, AHoleOfTheSecondPlayerStartsAtAThousand) {
  netInGame = 1;
  netIsHost = 0;
  localPlayerIndex = 1;
  PlacePlayer(1, 160, STAND_Y);
  players[1].UpdateActor(0);  // nothing held
  UpdateLocal(1, {'M'});
  EXPECT_EQ(level.holeTimer[11][FLOOR_ROW], 1000);
}

TEST_F(PlayerActionsTest, DigsAreRefusedWhereTheyCannotBeMade) {
  struct Case {
    const char* name;
    int x, y;
    void (*arrange)();
  };
  const Case cases[] = {
      {"an undiggable cell", 160, STAND_Y, [] { level.tileFlags[11][FLOOR_ROW] = TILE_FLAG_UNDIGGABLE; }},
      {"a kill cell", 160, STAND_Y, [] { level.tileFlags[11][FLOOR_ROW] = TILE_FLAG_KILL; }},
      {"a ladder beside at head height", 160, STAND_Y, [] { level.tileType[11][FLOOR_ROW - 1] = LADDER; }},
      {"a wall beside at head height", 160, STAND_Y, [] { level.tileType[11][FLOOR_ROW - 1] = SOLID; }},
      {"a hole already open", 160, STAND_Y, [] { level.holeTimer[11][FLOOR_ROW] = 300; }},
      {"a ladder below, not solid", 160, STAND_Y, [] { level.tileType[11][FLOOR_ROW] = LADDER; }},
      {"carrying the flag", 160, STAND_Y, [] { matchFlag.carrier = 0; }},
      {"the chat line open", 160, STAND_Y, [] { chatInputActive = 1; }},
      {"between two rows", 160, STAND_Y - 3, [] {
         for (int r = 0; r < FLOOR_ROW; ++r) level.tileType[10][r] = LADDER;
       }},
      {"the field's right edge", 624, STAND_Y, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayFloor(FLOOR_ROW);
    matchFlag.carrier = -1;
    chatInputActive = 0;
    if (c.arrange != nullptr) c.arrange();
    PlacePlayer(0, c.x, c.y);
    const int c11 = c.x / 16 + 1;
    const int before = c11 < LEVEL_COLUMNS ? level.tileType[c11][FLOOR_ROW] : EMPTY;
    UpdateLocal(1, {'M'});
    if (c11 < LEVEL_COLUMNS) {
      EXPECT_EQ(level.tileType[c11][FLOOR_ROW], before);
    }
    EXPECT_EQ(me().digCountdown, 0);
  }
  matchFlag.carrier = -1;
  chatInputActive = 0;
}

// The floor under the field is never dug: nothing would fill it again, and
// a player over it could neither walk nor dig any more.
TEST_F(PlayerActionsTest, TheFloorUnderTheFieldIsNeverDug) {
  LayFloor(FLOOR_ROW);
  PlacePlayer(0, 160, 464);  // standing on row 30, the floor
  UpdateLocal(1, {'M'});
  EXPECT_EQ(level.tileType[11][LEVEL_ROWS], SOLID);
  EXPECT_EQ(level.holeTimer[11][LEVEL_ROWS], 0);

  // Blaster Master digs down to row 29 and stops above the floor.
  for (int r = 26; r < LEVEL_ROWS; ++r) level.tileType[11][r] = SOLID;
  level.tileType[10][26] = SOLID;
  cheatStates[CHEAT_BLASTER_MASTER] = CHEAT_ON;
  PlacePlayer(0, 160, 16 * 25);
  UpdateLocal(1, {'M'});
  for (int r = 26; r < LEVEL_ROWS; ++r) EXPECT_EQ(level.tileType[11][r], EMPTY) << r;
  EXPECT_EQ(level.holeTimer[11][26], 500);
  EXPECT_EQ(level.holeTimer[11][29], 500);
  EXPECT_EQ(level.tileType[11][LEVEL_ROWS], SOLID);
}

TEST_F(PlayerActionsTest, BlasterMasterDigsUpToThreeMorePlainSolidCells) {
  struct Case {
    const char* name;
    int stopRow;  // first cell below the hole that is not plain solid; 0: none
    int stopFlag;
    int dugBelow;
  };
  const Case cases[] = {
      {"three plain cells", 0, 0, 3},
      {"an undiggable cell second", FLOOR_ROW + 2, TILE_FLAG_UNDIGGABLE, 1},
      {"an empty cell first", FLOOR_ROW + 1, -1, 0},
  };
  cheatStates[CHEAT_BLASTER_MASTER] = CHEAT_ON;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayFloor(FLOOR_ROW);
    for (int r = FLOOR_ROW; r < LEVEL_ROWS; ++r) level.tileType[11][r] = SOLID;
    if (c.stopFlag > 0) level.tileFlags[11][c.stopRow] = c.stopFlag;
    if (c.stopFlag < 0) level.tileType[11][c.stopRow] = EMPTY;
    PlacePlayer(0, 160, STAND_Y);
    UpdateLocal(1, {'M'});
    int dug = 0;
    for (int k = 1; k <= 5; ++k) dug += level.tileType[11][FLOOR_ROW + k] == EMPTY && level.holeTimer[11][FLOOR_ROW + k] == 500;
    EXPECT_EQ(dug, c.dugBelow);
    for (int r = FLOOR_ROW; r < LEVEL_ROWS; ++r) level.tileFlags[11][r] = 0;
  }
}

// A dug cell refills when its timer runs out and kills the player inside.
TEST_F(PlayerActionsTest, TheHoleRefillsAndKillsWhoeverIsInside) {
  level.tileType[11][FLOOR_ROW + 1] = SOLID;
  level.tileGraphic[11][FLOOR_ROW + 1] = 1;
  PlacePlayer(0, 160, STAND_Y);
  RunFrames(1, {'M'});
  ASSERT_EQ(level.tileType[11][FLOOR_ROW], EMPTY);
  RunFrames(30);
  RunFrames(1, {VK_RIGHT});
  RunFrames(60);  // walks over and falls into the hole
  EXPECT_EQ(me().x, 176);
  EXPECT_EQ(me().y, STAND_Y + 16);
  RunFrames(500);
  EXPECT_EQ(level.tileType[11][FLOOR_ROW], SOLID);
  EXPECT_EQ(me().state, 0);
}

TEST_F(PlayerActionsTest, ARopeRisesCatchesIsClimbedAndDroppedWithDown) {
  level.tileType[10][8] = SOLID;  // the ceiling that holds the rope, row 8
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  me().ropes = 2;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().ropes, 1);
  EXPECT_EQ(me().ropeTopY, 16 * 8 + 16);
  EXPECT_EQ(me().ropeStartY, STAND_Y);
  EXPECT_EQ(me().ropeEndY, STAND_Y - 10);  // it rises 10 pixels a frame
  EXPECT_EQ(me().onRope, 0);
  UpdateLocal(15);
  EXPECT_EQ(me().ropeEndY, 144);
  EXPECT_EQ(me().onRope, 1);
  EXPECT_EQ(me().targetY, 144);
  EXPECT_EQ(me().targetX, -1);

  UpdateLocal(80);  // climbs twice as fast as a ladder, then hangs
  EXPECT_EQ(me().y, 144);
  EXPECT_GT(me().ropeHangTicks, 0);
  UpdateLocal(1, {VK_DOWN});
  EXPECT_EQ(me().onRope, 0);
  EXPECT_EQ(me().ropeEndY, -1);
  EXPECT_EQ(me().targetY, 160);
  UpdateLocal(200);
  EXPECT_EQ(me().y, STAND_Y);  // fell back down to the floor
  EXPECT_EQ(me().ropes, 1);
}

TEST_F(PlayerActionsTest, AHangingPlayerLetsGoAfterThreeHundredAndFiftyFrames) {
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  me().ropes = 1;
  UpdateLocal(1, {VK_SPACE});
  int frames = 0;
  while (me().onRope == 0 && frames < 100) {
    UpdateLocal(1);
    ++frames;
  }
  int hung = 0;
  while (me().onRope == 1 && hung < 1000) {
    UpdateLocal(1);
    if (me().y == 144) ++hung;
  }
  EXPECT_EQ(hung, 350);
  EXPECT_EQ(me().targetY, 160);
}

TEST_F(PlayerActionsTest, RopesAreRefusedOrLostAsTheyShouldBe) {
  // No solid cell above: not thrown, not used up. A row-0 cell counts only
  // with a picture.
  level.tileType[10][0] = SOLID;
  PlacePlayer(0, 160, STAND_Y);
  me().ropes = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().ropes, 1);
  EXPECT_EQ(me().ropeEndY, -1);

  // Moving away before it catches loses it.
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().ropes, 0);
  UpdateLocal(1, {VK_RIGHT});
  UpdateLocal(20);
  EXPECT_EQ(me().onRope, 0);
  EXPECT_EQ(me().ropeEndY, -1);
}

// At the field's edges a player on its rope steps off only toward the
// field, as a walk would.
TEST_F(PlayerActionsTest, SteppingOffARopeStaysInTheField) {
  struct Case {
    int x, key, targetX;
  };
  for (const Case& c : {Case{624, VK_RIGHT, -1}, Case{0, VK_LEFT, -1}, Case{320, VK_RIGHT, 336}}) {
    SCOPED_TRACE(c.x);
    PlacePlayer(0, c.x, 144);
    me().onRope = 1;
    me().ropeEndY = 144;
    me().ropeTopY = 144;
    me().targetX = -1;
    UpdateLocal(1, {c.key});
    EXPECT_EQ(me().onRope, c.targetX == -1 ? 1 : 0);
    EXPECT_EQ(me().targetX, c.targetX);
  }
}

TEST_F(PlayerActionsTest, SpaceThrowsTheHatchetAndARopeInTheSameFrame) {
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  me().hatchetHeld = 1;
  me().ropes = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().hatchetHeld, 0);
  EXPECT_EQ(hatchets[0].active, 1);
  EXPECT_EQ(hatchets[0].x, 178);
  EXPECT_EQ(hatchets[0].dirRight, 1);
  EXPECT_EQ(me().ropes, 0);
}

// With every hatchet in flight none is launched: -1, and the slots keep
// their flights.
TEST_F(PlayerActionsTest, LaunchHatchetTakesTheFirstFreeSlotOrNone) {
  hatchets[1].active = 1;
  hatchets[0].frame = 3;
  EXPECT_EQ(LaunchHatchet(100, 200, 0, 2), 0);
  EXPECT_EQ(hatchets[0].frame, 3);
  EXPECT_EQ(hatchets[0].owner, 2);
  EXPECT_EQ(LaunchHatchet(120, 200, 1, 1), 2);
  EXPECT_EQ(LaunchHatchet(140, 200, 1, 1), 3);
  EXPECT_EQ(LaunchHatchet(160, 200, 1, 1), -1);
  EXPECT_EQ(hatchets[0].x, 100);
  EXPECT_EQ(hatchets[3].x, 140);

  PlacePlayer(0, 160, STAND_Y);
  me().hatchetHeld = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().hatchetHeld, 0);  // used up all the same
}

TEST_F(PlayerActionsTest, DigChargesComeBackOneEveryThousandAndOneFrames) {
  PlacePlayer(0, 32, STAND_Y);
  me().digCharges = 0;
  me().digChargeMax = 2;
  UpdateLocal(1000);
  EXPECT_EQ(me().digCharges, 0);
  UpdateLocal(1);
  EXPECT_EQ(me().digCharges, 1);
  UpdateLocal(2002);
  EXPECT_EQ(me().digCharges, 2);  // never above the most it can hold
}

TEST_F(PlayerActionsTest, FreeloaderBuildsALadderUpwards) {
  cheatStates[CHEAT_FREELOADER] = CHEAT_ON;
  level.world = SNOW;
  PlacePlayer(0, 160, STAND_Y);
  UpdateLocal(40, {VK_UP});
  EXPECT_EQ(level.tileType[10][FLOOR_ROW - 1], LADDER);
  EXPECT_EQ(level.tileGraphic[10][FLOOR_ROW - 1], 14);
  EXPECT_EQ(level.tileType[10][FLOOR_ROW - 2], LADDER);
  EXPECT_LT(me().y, STAND_Y - 16);
}

TEST_F(PlayerActionsTest, AnUnboundJoystickButtonNeverActs) {
  controlSettings.useRope = BINDING_UNUSED;
  controlSettings.digRight = 6;
  joystickState.rgbButtons[BINDING_UNUSED] = 0x80;
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  me().ropes = 1;
  me().UpdateActor(0);
  EXPECT_EQ(me().ropes, 1);
  joystickState.rgbButtons[6] = 0x80;  // the bound dig button
  me().UpdateActor(0);
  joystickState.rgbButtons[6] = 0;
  joystickState.rgbButtons[BINDING_UNUSED] = 0;
  EXPECT_EQ(level.tileType[11][FLOOR_ROW], EMPTY);
}

// In a match each action that the other machines must see is queued with
// the fields they read; alone, only the hatchet's throw is (and dropped by
// the flush).
TEST_F(PlayerActionsTest, InAMatchTheActionsAreQueuedForThePeers) {
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  UpdateLocal(1, {VK_RIGHT});
  UpdateLocal(16);
  UpdateLocal(1, {VK_LEFT});
  UpdateLocal(16);
  UpdateLocal(1, {'M'});
  EXPECT_EQ(sendQueueLength, 0);

  netInGame = 1;
  netIsHost = 1;
  LayFloor(FLOOR_ROW);
  level.tileType[10][8] = SOLID;
  level.tileGraphic[10][8] = 1;
  PlacePlayer(0, 160, STAND_Y);
  UpdateLocal(1, {VK_RIGHT});
  EXPECT_EQ(testSupport::QueuedFrames(MSG_MOVE_TARGET), (Frames{{176, -1, 160, STAND_Y, 0}}));
  UpdateLocal(15);
  UpdateLocal(1, {'M'});
  EXPECT_EQ(testSupport::QueuedFrames(MSG_HOLE_DUG), (Frames{{176, STAND_Y, FACING_RIGHT, 0}}));
  UpdateLocal(25);
  ResetSendQueue();

  me().ropes = 1;
  UpdateLocal(1, {VK_LEFT});  // back under the ceiling
  UpdateLocal(16);
  EXPECT_EQ(me().x, 160);
  ResetSendQueue();
  UpdateLocal(1, {VK_SPACE});
  UpdateLocal(15);
  EXPECT_EQ(testSupport::QueuedFrames(MSG_ROPE_CAUGHT), (Frames{{160, STAND_Y, 144, 0}}));
}

TEST_F(PlayerActionsTest, AThrownHatchetIsReportedUnlessNoneCouldFly) {
  PlacePlayer(0, 160, STAND_Y);
  me().facing = FACING_LEFT;
  me().hatchetHeld = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(testSupport::QueuedFrames(MSG_HATCHET_THROWN), (Frames{{0, 142, STAND_Y, 0}}));

  ResetSendQueue();
  for (Hatchet& h : hatchets) h.active = 1;
  me().hatchetHeld = 1;
  UpdateLocal(1, {VK_SPACE});
  EXPECT_EQ(me().hatchetHeld, 0);
  EXPECT_EQ(testSupport::QueuedFrames(MSG_HATCHET_THROWN), Frames{});
}

// An enemy standing in the cell a dig would open is killed with a dig
// charge instead; with no charge left the cell is dug and the enemy stays.
TEST_F(PlayerActionsTest, DiggingAtAnEnemyKillsItWhileAChargeIsLeft) {
  struct Case {
    const char* name;
    int key, enemyX, charges, holeTicks;
    bool killed;
  };
  const Case cases[] = {
      {"right, with a charge", 'M', 176, 1, 0, true},
      {"left, with a charge", 'N', 144, 1, 0, true},
      {"right, without a charge", 'M', 176, 0, 0, false},
      {"an enemy already in a hole", 'M', 176, 1, 5, false},
  };
  netInGame = 1;
  netIsHost = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayFloor(FLOOR_ROW);
    ResetSendQueue();
    matchStats[0].enemyKills = 0;
    PlacePlayer(0, 160, STAND_Y);
    me().digCharges = c.charges;
    me().digChargeMax = 1;
    PlaceEnemy(3, c.enemyX, STAND_Y + 16);  // in the floor cell beside the player's
    enemies[3].holeTicks = c.holeTicks;
    UpdateLocal(1, {c.key});
    const int column = c.enemyX / 16;
    EXPECT_EQ(enemies[3].state, c.killed ? 2 : 1);
    EXPECT_EQ(me().digCharges, c.killed ? 0 : c.charges);
    EXPECT_EQ(me().digCountdown, 25);
    EXPECT_EQ(level.tileType[column][FLOOR_ROW], c.killed ? SOLID : EMPTY);
    const Frames kill = {{4, c.key == 'M' ? KILL_BY_PLAYER : KILL_BY_LEFT_DIG, 0}};
    EXPECT_EQ(testSupport::QueuedFrames(MSG_KILL), c.killed ? kill : Frames{});
    EXPECT_EQ(matchStats[0].enemyKills, c.killed ? 1 : 0);
    enemies[3].state = 0;
  }
}

TEST_F(PlayerActionsTest, AnEnemysHeadIsFootingToWalkAndDigFrom) {
  PlaceEnemy(0, 160, STAND_Y);
  PlacePlayer(0, 160, STAND_Y - 16);
  UpdateLocal(10);
  EXPECT_EQ(me().y, STAND_Y - 16);  // it does not fall
  UpdateLocal(1, {VK_LEFT});
  EXPECT_EQ(me().targetX, 144);
}

}  // namespace
