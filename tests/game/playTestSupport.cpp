/*
 * Sets up the state that play tests start from and steps it forward. The fixture creates the image
 * surfaces and resets the shared globals before each test, and the free helpers then write
 * straight into the global level, player and enemy tables. A test lays out the level and actors,
 * then runs frames with keys held.
 */
#include "tests/game/playTestSupport.h"

#include "common/cheatStates.h"
#include "common/controls.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace playTest {

namespace {

void HoldKeys(std::initializer_list<int> keys, bool held) {
  for (int key : keys) host::SetKeyHeld(key, held);
}

}  // namespace

void PlayFixture::SetUp() {
  DisplayFixture::SetUp();
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    *entry.surface = CreateImageSurface(entry.width, entry.height);
    // A failure here returns from SetUp at once, so none of the resets below run.
    ASSERT_NE(*entry.surface, nullptr);
  }
  ResetGameState();
  ResetModes();
  ResetSession();
  ResetMatchRecords();
  ResetCheatStates();
  ResetControlSettings();
  ResetSendQueue();
  ResetSound();
  host::ReleaseAllKeys();
  mouseState = DIMOUSESTATE{};
  joystickState = DIJOYSTATE2{};
  previousJoystickState = DIJOYSTATE2{};
  cursorX = 0;
  cursorY = 0;
  playMode = 1;
}

void PlayFixture::TearDown() {
  host::ReleaseAllKeys();
  ResetGameState();
  ResetModes();
  ResetSession();
  ResetMatchRecords();
  ResetCheatStates();
  DisplayFixture::TearDown();
}

void PlayFixture::RunFrames(int frames, std::initializer_list<int> keys) {
  HoldKeys(keys, true);
  // The keys stay down across all the frames; for a single press, run one frame with the key and
  // the rest without.
  for (int i = 0; i < frames; ++i) RunPlayFrame();
  HoldKeys(keys, false);
}

void PlayFixture::UpdateLocal(int frames, std::initializer_list<int> keys) {
  HoldKeys(keys, true);
  // Steps only the local player's actor, without the rest of a play frame.
  for (int i = 0; i < frames; ++i) players[localPlayerIndex].UpdateActor(0);
  HoldKeys(keys, false);
}

void LayFloor(int floorRow) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < GRID_ROWS; ++r) {
      level.tileType[c][r] = EMPTY;
      level.tileGraphic[c][r] = 0;
      level.holeTimer[c][r] = 0;
      level.tileFlags[c][r] = TILE_FLAG_NONE;
    }
    level.tileType[c][floorRow] = SOLID;
    level.tileGraphic[c][floorRow] = 1;
    // Row LEVEL_ROWS lies just below the field and stays solid whatever floorRow is.
    level.tileType[c][LEVEL_ROWS] = SOLID;
  }
}

void PlacePlayer(int slot, int x, int y) {
  ActorRecord& player = players[slot];
  // Clears the whole record, so ropes or dig charges must be set after this call.
  player = ActorRecord{};
  player.state = 1;
  player.x = x;
  player.y = y;
  player.targetX = x;
  player.targetY = y;
  player.ropeEndY = -1;
  player.facing = FACING_RIGHT;
  player.animDir = 1;
}

void PlaceEnemy(int slot, int x, int y) {
  // The record is not cleared first, so other fields, such as holeTicks, keep their values from
  // earlier use.
  EnemyRecord& enemy = enemies[slot];
  enemy.state = 1;
  enemy.x = x;
  enemy.y = y;
  enemy.targetX = x;
  enemy.targetY = y;
  enemy.facing = FACING_LEFT;
  enemy.animDir = 1;
}

}  // namespace playTest
