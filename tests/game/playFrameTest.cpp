#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/cheatStates.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/dsound.h"
#include "host/keyboard.h"
#include "levels/level.h"
#include "multiplayer/chat.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "tests/game/playTestSupport.h"

namespace {

using playTest::PlacePlayer;

class PlayFrameTest : public playTest::PlayFixture {};

TEST_F(PlayFrameTest, LevelTimerRunsWhileAnyPlayerSlotIsAlive) {
  RunFrames(5);
  EXPECT_EQ(levelTimerFrames, 0);  // nobody alive

  PlacePlayer(2, 64, 64);  // any slot counts, not only the local one
  playMode = 3;            // also during the intro
  RunFrames(5);
  EXPECT_EQ(levelTimerFrames, 5);

  players[2].state = 0;
  RunFrames(3);
  EXPECT_EQ(levelTimerFrames, 5);
}

TEST_F(PlayFrameTest, AnimationFrameShowsEachValueForEightFrames) {
  int shown[4] = {};
  int changes = 0;
  int last = animFrame;
  for (int i = 0; i < 64; ++i) {
    RunPlayFrame();
    ++shown[animFrame];
    if (animFrame != last) {
      EXPECT_EQ(animFrame, (last + 1) % 4);
      ++changes;
    }
    last = animFrame;
  }
  for (int count : shown) EXPECT_EQ(count, 16);  // two periods of 32
  EXPECT_EQ(changes, 8);
}

TEST_F(PlayFrameTest, FrameRateIsMeasuredOnceMoreThanASecondHasPassed) {
  // Long after start-up the first frame measures one frame: 0 per second.
  RunPlayFrame();
  EXPECT_EQ(framesPerSecond, 0);
  RunFrames(49);
  clock.Advance(1000);  // exactly 1000 ms: not yet
  RunFrames(50);
  EXPECT_EQ(fpsFrameCount, 99);
  clock.Advance(250);
  RunPlayFrame();  // 100 frames in 1250 ms
  EXPECT_EQ(framesPerSecond, 80);
  EXPECT_EQ(fpsFrameCount, 0);
}

TEST_F(PlayFrameTest, InAMatchCheatsThatAreOnGoOffAndTheRestKeepTheirState) {
  cheatStates[CHEAT_SP_TURBO_MODE] = CHEAT_ON;
  cheatStates[CHEAT_GHOST_MODE] = CHEAT_OFF;
  cheatStates[CHEAT_BLASTER_MASTER] = CHEAT_NOT_BOUGHT;
  RunPlayFrame();
  EXPECT_EQ(cheatStates[CHEAT_SP_TURBO_MODE], CHEAT_ON);  // single play keeps it on

  netInGame = 1;
  RunPlayFrame();
  EXPECT_EQ(cheatStates[CHEAT_SP_TURBO_MODE], CHEAT_OFF);
  EXPECT_EQ(cheatStates[CHEAT_GHOST_MODE], CHEAT_OFF);
  EXPECT_EQ(cheatStates[CHEAT_BLASTER_MASTER], CHEAT_NOT_BOUGHT);
}

TEST_F(PlayFrameTest, EscapeActsByPlayModeAndSession) {
  struct Case {
    const char* name;
    int mode;
    int inMatch;
    int menu;        // menuMode afterwards
    int matchMenu;   // the in-match menu is open afterwards
    int sleeps;
  };
  const Case cases[] = {
      {"playing alone goes to the menu", 1, 0, 1, 0, 1},
      {"the intro alone goes to the menu", 3, 0, 1, 0, 1},
      {"playing in a match opens the match menu", 1, 1, 0, 1, 0},
      {"the intro of a match opens the match menu", 3, 1, 0, 1, 0},
      {"editing toggles the file panel", 2, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playMode = c.mode;
    netInGame = c.inMatch;
    menuMode = 0;
    gameMenu.visible = 0;
    levelSource = SINGLE_PLAYER;
    savedLevelSource = CUSTOM;
    const int sleepsBefore = clock.sleeps();
    RunFrames(1, {VK_ESCAPE});
    EXPECT_EQ(menuMode, c.menu);
    EXPECT_EQ(gameMenu.visible, c.matchMenu);
    EXPECT_EQ(clock.sleeps() - sleepsBefore, c.sleeps);
    EXPECT_EQ(savedLevelSource, c.menu == 1 ? SINGLE_PLAYER : CUSTOM);
    EXPECT_EQ(noGameToResume, 0);
  }
  gameMenu.visible = 0;
}

TEST_F(PlayFrameTest, F4TogglesTheNightInEveryModeAndWaitsOnce) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    playMode = mode;
    level.nightOn = 0;
    const DWORD sleptBefore = clock.slept();
    RunFrames(1, {VK_F4});
    EXPECT_EQ(level.nightOn, 1);
    EXPECT_EQ(clock.slept() - sleptBefore, 150u);
    RunFrames(1, {VK_F4});
    EXPECT_EQ(level.nightOn, 0);
  }
}

TEST_F(PlayFrameTest, AClientKeepsItsPlayerIndexAndEveryoneElseSteersSlotZero) {
  struct Case {
    int inGame, host, before, after;
  };
  for (const Case& c : {Case{0, 0, 2, 0}, Case{1, 1, 2, 0}, Case{1, 0, 2, 2}}) {
    netInGame = c.inGame;
    netIsHost = c.host;
    localPlayerIndex = c.before;
    RunPlayFrame();
    EXPECT_EQ(localPlayerIndex, c.after) << c.inGame << c.host;
  }
}

TEST_F(PlayFrameTest, EveryFrameFlipsAndTurnsTheParity) {
  const int parity = frameParity;
  RunPlayFrame();
  EXPECT_EQ(frameParity, -parity);
  RunPlayFrame();
  EXPECT_EQ(frameParity, parity);
}

TEST_F(PlayFrameTest, PickupsComeBackInTheFrameTheirWaitEnds) {
  bombs[3].state = 2;
  bombs[3].respawnAt = 2;
  ropePickups[5].state = 2;
  ropePickups[5].respawnAt = 1;
  RunPlayFrame();
  EXPECT_EQ(bombs[3].state, 2);
  EXPECT_EQ(ropePickups[5].state, 1);
  RunPlayFrame();
  EXPECT_EQ(bombs[3].state, 1);
}

TEST_F(PlayFrameTest, GoldLeftCountsLyingAndCarriedPieces) {
  goldPieces[0] = GoldPiece{1, 0, 0, 320, 16};
  goldPieces[7] = GoldPiece{2, 0, 0, 0, 0};  // carried by an enemy
  goldPieces[9] = GoldPiece{0, 0, 0, 0, 0};
  RunPlayFrame();
  EXPECT_EQ(goldLeft, 2);
}

TEST_F(PlayFrameTest, HelpBannerSlidesBackUpWhileNoSignIsTouched) {
  helpSignBannerY = -14;
  RunFrames(5);
  EXPECT_EQ(helpSignBannerY, -16);
}

// A finished sound gives its channel back; a playing or looping one keeps
// it; a channel taken without a buffer has nothing to play and is free.
TEST_F(PlayFrameTest, SoundChannelsWhoseSoundEndedAreGivenBack) {
  testSupport::TestSoundEffects sounds;
  sounds.Load();
  ASSERT_EQ(PlaySoundEffect(SOUND_DIG), 1);
  ASSERT_EQ(PlaySoundEffect(SOUND_GOLD), 1);
  ASSERT_EQ(PlaySoundEffect(SOUND_ROPE), 1);
  soundChannels[0].buffer->Stop();  // ended
  soundChannels[2].looping = 1;
  soundChannels[2].buffer->Stop();  // looping channels are never given back
  soundChannels[3].inUse = 1;       // taken, no buffer
  soundChannels[3].buffer = nullptr;

  RunPlayFrame();
  EXPECT_EQ(soundChannels[0].inUse, 0);
  EXPECT_EQ(soundChannels[1].inUse, 1);
  EXPECT_EQ(soundChannels[2].inUse, 1);
  EXPECT_EQ(soundChannels[3].inUse, 0);

  soundEnabled = 0;  // without sound nothing is given back
  soundChannels[1].buffer->Stop();
  RunPlayFrame();
  EXPECT_EQ(soundChannels[1].inUse, 1);
  sounds.Release();
}

// The night layer is opaque black with the light window centred on the
// local player; near an edge the window is clipped, not wrapped.
TEST_F(PlayFrameTest, NightLayerCutsAClippedLightWindowAroundTheLocalPlayer) {
  ClearSurface(nightCircleImage, 0);           // the window lets the field through
  nightCircleImage->Row(48)[48] = 0x0001;      // a mark at the sprite's top left
  nightCircleImage->Row(0)[0] = 0x0002;        // a mark clipped away at the edge
  playTest::LayFloor(7);
  PlacePlayer(0, 16, 96);
  level.nightOn = 1;
  RunPlayFrame();
  EXPECT_EQ(scratchSurface->Row(96)[16], 0x0001);
  EXPECT_EQ(scratchSurface->Row(52)[0], 0);      // inside the window, x clipped at 0
  EXPECT_EQ(scratchSurface->Row(40)[0], 0x0001);  // above the window: dark
  EXPECT_EQ(scratchSurface->Row(96)[200], 0x0001);  // beside it: dark
  EXPECT_EQ(frontSurface->Row(96)[160 + 200], 0x0001);  // laid over the field, shown at x 160

  playMode = 2;  // no darkness while editing
  ClearSurface(scratchSurface, 0x1234);
  RunPlayFrame();
  EXPECT_EQ(scratchSurface->Row(96)[200], 0x1234);
}

// The frame that completes a chained level does not flip: the back buffer
// holds the first screen of the next level for the wipe, and the old field
// kept for the wipe survives the dark layer of a night level.
TEST_F(PlayFrameTest, CompletingALevelStartsTheWipeWithoutAFlip) {
  std::filesystem::create_directory("myLevels");
  std::string next;
  for (int cell = 0; cell < LEVEL_COLUMNS * LEVEL_ROWS; ++cell) next += cell == 1 ? "0 7\n" : "0 0\n";
  next += "NIGHTTIME\nEND\n";
  testSupport::WriteFile("myLevels/second.txt", next);

  ClearSurface(tileSheetImage, 0x0F0F);
  std::strcpy(level.name, "first");
  std::strcpy(level.nextMap, "second");
  level.tileGraphic[5][5] = 1;
  level.tileType[5][5] = SOLID;
  PlacePlayer(0, 0, 0);
  goldLeft = 0;
  const int parity = frameParity;
  RunPlayFrame();

  EXPECT_EQ(levelTransitionActive, 1);
  EXPECT_EQ(frameParity, parity);
  EXPECT_STREQ(level.name, "second");
  EXPECT_EQ(level.nightOn, 1);
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(wipeCaptureSurface->Row(80)[80], 0x0F0F);  // the old level's tile
  EXPECT_EQ(scratchSurface->Row(300)[300], 0x0001);   // the new level's darkness
  levelTransitionActive = 0;
}

}  // namespace
