// A play field for the tests of the bombs, the movable terrain and the frame
// actions: an empty level with its solid floor row, empty tables, the four
// player slots dead and far away, single player, no keys held; the pictures
// of those objects drawn so that every pixel tells where it came from, and
// the seven effects loaded so that a channel tells which effect it plays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/cheatStates.h"
#include "common/controls.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/frameActions.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "host/ddraw.h"
#include "host/dsound.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "tests/testSupport.h"

namespace fieldTest {

constexpr std::uint16_t kBackground = 0x0005;

// Paints a picture so that its pixel (x, y) is `base` + x + 128 * (y / 16):
// the source column and the 16-pixel row band can be read back from any
// drawn pixel.
inline IDirectDrawSurface7* PaintCoded(IDirectDrawSurface7* image, std::uint16_t base) {
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) image->Row(y)[x] = static_cast<std::uint16_t>(base + x + 128 * (y / 16));
  return image;
}
// A new picture painted so.
inline IDirectDrawSurface7* CodedImage(int width, int height, std::uint16_t base) {
  return PaintCoded(CreateImageSurface(width, height), base);
}

constexpr std::uint16_t kBombsBase = 0x1000;
constexpr std::uint16_t kExplodeXBase = 0x2000;
constexpr std::uint16_t kExplodeYBase = 0x3000;
constexpr std::uint16_t kCartBase = 0x4000;
constexpr std::uint16_t kIceBase = 0x5000;
constexpr std::uint16_t kTeleportBase = 0x6000;

class FieldTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    bombsImage = CodedImage(32, 16, kBombsBase);
    explodeXImage = CodedImage(80, 112, kExplodeXBase);
    explodeYImage = CodedImage(112, 80, kExplodeYBase);
    cartImage = CodedImage(64, 16, kCartBase);
    iceBlockImage = CodedImage(16, 16, kIceBase);
    teleportImage = CodedImage(48, 16, kTeleportBase);
    powerupsImage = CodedImage(64, 80, 0x7000);
    radarCircleImage = CodedImage(128, 96, 0x7800);
    messageLogSurface = CreateImageSurface(144, 184);
    ClearSurface(backSurface, kBackground);
    ResetWorld();
    effects_.Load();
    SeedRandom(1234);
  }
  void TearDown() override {
    effects_.Release();
    ResetWorld();
    FontFixture::TearDown();
  }

  static void ResetWorld() {
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < GRID_ROWS; ++r) {
        level.tileType[c][r] = r == LEVEL_ROWS ? SOLID : EMPTY;
        level.tileGraphic[c][r] = 0;
        level.holeTimer[c][r] = 0;
        level.tileFlags[c][r] = TILE_FLAG_NONE;
      }
    }
    for (ActorRecord& p : players) {
      p = ActorRecord{};
      p.x = 600;
      p.y = 0;
      p.targetX = -1;
      p.targetY = -1;
    }
    for (EnemyRecord& e : enemies) {
      e.state = 0;
      e.x = 600;
      e.y = 0;
      e.carriesGold = 0;
      e.holeTicks = 0;
    }
    ResetBombs();
    ResetCarts();
    ResetFrameActions();
    for (GoldPiece& g : goldPieces) g = GoldPiece{};
    powerupItem = PowerupItem{};
    itemRespawnBase = 0;
    for (int& column : spawnColumns) column = 0;
    spawnColumnCount = 0;
    ResetMatchRecords();
    ResetSession();
    ResetModes();
    playMode = 1;
    ResetCheatStates();
    ResetControlSettings();
    ResetSendQueue();
    joystickState = DIJOYSTATE2{};
    messageLog = MessageLog{};
    ClearParticles();
    host::ReleaseAllKeys();
  }

  static void Match(bool host) {
    netInGame = 1;
    netIsHost = host ? 1 : 0;
    localPlayerIndex = host ? 0 : 1;
  }
  static ActorRecord& Place(ActorRecord& actor, int x, int y) {
    actor.x = x;
    actor.y = y;
    actor.targetX = x;
    actor.targetY = y;
    actor.state = 1;
    return actor;
  }
  static void Solid(int column, int row, int graphic = 7) {
    level.tileType[column][row] = SOLID;
    level.tileGraphic[column][row] = graphic;
  }
  // Solid cells from column `from` to `to` of a row.
  static void Floor(int row, int from = 0, int to = LEVEL_COLUMNS - 1) {
    for (int c = from; c <= to; ++c) Solid(c, row);
  }
  static int LiveParticles() {
    int live = 0;
    for (const Particle& p : particles) live += p.state == 1 ? 1 : 0;
    return live;
  }
  static int ActiveExplosions() {
    int active = 0;
    for (const Explosion& e : explosions) active += e.state == 1 ? 1 : 0;
    return active;
  }
  // The effects played so far, by the rate of each taken channel.
  static std::vector<int> SoundsPlayed() { return testSupport::TestSoundEffects::Played(); }
  static void ForgetSounds() {
    for (SoundRecord& channel : soundChannels) channel.inUse = 0;
  }
  static std::uint16_t Back(int x, int y) { return backSurface->Row(y)[x]; }
  // The frames of one kind waiting in the send queue, each as the int32
  // fields of its payload.
  static std::vector<std::vector<int>> Queued(int kind) { return testSupport::QueuedFrames(kind); }
  using Frames = std::vector<std::vector<int>>;

  testSupport::ScopedWorkDir dir_;
  testSupport::TestSoundEffects effects_;
};

}  // namespace fieldTest
