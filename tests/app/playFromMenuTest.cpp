#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "app/winMain.h"
#include "common/modes.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/dinput.h"
#include "host/keyboard.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

// The whole start-up, then the screens as the frame loop runs them: New
// Game on the single-player page, the first level's intro, and the walk,
// climb and dig of a new player.
class PlayFromMenuTest : public testSupport::StartupFixture {
 protected:
  void TearDown() override {
    host::SetMouseButton(0, false);
    host::ReleaseAllKeys();
    ResetGameState();
    ResetMainMenu();
    StartupFixture::TearDown();
  }
  // One pass's screen, as the frame loop picks and runs it.
  void Pass() { RunScreen(ChooseScreen()); }
  void Hold(int key, int frames) {
    host::SetKeyHeld(key, true);
    for (int i = 0; i < frames; ++i) Pass();
    host::SetKeyHeld(key, false);
  }
  // Holds the arrow toward x (or y) until the player stands there.
  void WalkTo(int x) {
    const int key = x > players[0].x ? VK_RIGHT : VK_LEFT;
    host::SetKeyHeld(key, true);
    for (int i = 0; i < 2000 && players[0].x != x; ++i) Pass();
    host::SetKeyHeld(key, false);
    ASSERT_EQ(players[0].x, x);
  }
  void ClimbTo(int y) {
    const int key = y < players[0].y ? VK_UP : VK_DOWN;
    host::SetKeyHeld(key, true);
    for (int i = 0; i < 2000 && players[0].y != y && levelTransitionActive == 0; ++i) Pass();
    host::SetKeyHeld(key, false);
  }
  void NewGame() {
    std::filesystem::create_directory("spLevels");
    for (const char* file : {"Level 01.txt", "Level 02.txt"}) {
      std::filesystem::copy_file(testSupport::RunDir() / "spLevels" / file, std::filesystem::path("spLevels") / file);
    }
    InitGame();
    menuPage = MENU_SINGLE_PLAYER;
    cursorX = 310;
    cursorY = 230;  // New Game
    // The click is held for a few frames, as a hand holds it: it leaves
    // the menu, and in play it does not walk.
    host::SetMouseButton(0, true);
    for (int i = 0; i < 6; ++i) Pass();
    host::SetMouseButton(0, false);
    PollMouse();
  }
  testSupport::ScopedTestClock clock;
};

TEST_F(PlayFromMenuTest, NewGameLeadsThroughTheIntroToTheFirstDig) {
  NewGame();
  ASSERT_EQ(menuMode, 0);
  ASSERT_STREQ(level.name, "Level 01");

  // The intro: the player is marked where the level puts it and waits.
  ActorRecord& player = players[0];
  for (int i = 0; i < 15; ++i) Pass();
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(player.x, 32);
  EXPECT_EQ(player.targetX, 32);
  EXPECT_EQ(player.y, 448);
  EXPECT_EQ(player.highlight, 1);
  EXPECT_EQ(levelTimerFrames, 20);

  // The first move starts play and the level's clock.
  Hold(VK_RIGHT, 1);
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(levelTimerFrames, 0);

  Hold(VK_RIGHT, 240);  // fifteen cells to the foot of the ladder
  EXPECT_EQ(player.x, 272);
  Pass();
  EXPECT_EQ(player.x, 272);

  Hold(VK_UP, 170);  // ten cells up, onto the platform
  EXPECT_EQ(player.y, 288);
  EXPECT_EQ(player.x, 272);

  Hold('M', 1);
  EXPECT_EQ(level.tileType[18][19], EMPTY);
  EXPECT_EQ(level.holeTimer[18][19], 500);
  EXPECT_EQ(player.digCountdown, 25);
  EXPECT_EQ(player.facing, FACING_RIGHT);
  EXPECT_EQ(levelTimerFrames, 412);
  EXPECT_EQ(player.state, 1);
}

// Every gold bar of the first level taken, the escape ladder climbed to the
// top row: the wipe starts and the second level waits in its intro.
TEST_F(PlayFromMenuTest, TheFirstLevelIsCollectedAndLeftForTheSecond) {
  NewGame();
  Hold(VK_RIGHT, 1);  // the first move ends the intro
  ActorRecord& player = players[0];
  WalkTo(528);   // the four bars on the ground
  WalkTo(272);   // back to the ladder
  ClimbTo(288);  // up to the platform
  WalkTo(224);   // the bar at its left
  WalkTo(576);   // the bar at its right, to the foot of the escape ladder
  EXPECT_EQ(goldLeft, 0);
  EXPECT_EQ(level.tileType[36][18], LADDER);  // the escape ladder is there
  ClimbTo(0);
  EXPECT_EQ(player.y, 0);
  Pass();  // the top row reached: the next pass completes the level
  EXPECT_EQ(levelTransitionActive, 1);
  EXPECT_STREQ(level.name, "Level 02");
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(player.state, 1);
  levelTransitionActive = 0;
}

}  // namespace
