#include "app/startup.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "common/modes.h"
#include "frontend/controlSettings.h"
#include "frontend/localFiles.h"
#include "game/actor.h"
#include "game/particles.h"
#include "game/playFrame.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/level.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/webClient.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace {

// The tile animations' strips: frame size, frame count, delay and mode.
struct TileAnimStrip {
  int frameWidth;
  int frameHeight;
  int frameCount;
  int delay;
  int pingPong;
};

const TileAnimStrip tileAnimStrips[7] = {
    {16, 16, 3, 10, 0}, {16, 16, 3, 10, 0}, {16, 16, 1, 10, 0}, {16, 16, 3, 10, 0},
    {16, 16, 3, 10, 0}, {16, 16, 4, 4, 0},  {16, 24, 5, 7, 1},
};

template <typename T>
void Release(T*& object) {
  ReleaseComObject(object);
  object = nullptr;
}

}  // namespace

void WriteServerLocation() {
  std::ofstream out("serverLocation.txt", std::ios::binary | std::ios::trunc);
  out << webServerBase;
}

void WriteColorMasks() {
  DDPIXELFORMAT format{};
  format.dwSize = sizeof(format);
  if (frontSurface != nullptr) frontSurface->GetPixelFormat(&format);
  std::ofstream out("colors.txt", std::ios::binary | std::ios::trunc);
  out << format.dwRBitMask << ',' << format.dwGBitMask << ',' << format.dwBBitMask;
}

int InitGame() {
  InstallGameHooks();
  SeedRandom(static_cast<unsigned int>(std::time(nullptr)));
  LoadWebServerSetting();
  WriteServerLocation();
  InitDisplay();
  if (soundEnabled == 1) InitSound();

  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    *entry.surface = CreateImageSurface(entry.width, entry.height);
    if (entry.surface == &messageLogSurface) ClearSurface(messageLogSurface, 0);
  }
  LoadBitmapIntoSurface(cursorImage, "mouse.bmp");
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    if (entry.file != nullptr && entry.surface != &cursorImage) {
      LoadBitmapIntoSurface(*entry.surface, entry.file);
    }
  }
  if (soundEnabled == 1) {
    coinSound.LoadSound("soundCoins.wav");
    coinSound.looping = 1;
  }

  WriteColorMasks();
  InitInput();
  if (joystickEnabled == 1) InitJoystick();
  // Again after the joystick search, whose clamp of the controller choice
  // is only for opening it.
  LoadControlSettings();
  MeasureFontWidths(frontSurface);
  ShowCursor(FALSE);
  for (int slot = 1; slot < 4; ++slot) {
    players[slot].connected = 0;
    players[slot].state = 0;
  }
  ReadLastLoginName();
  std::snprintf(level.name, sizeof(level.name), "%s", "Bomb Wars");
  for (EnemyRecord& enemy : enemies) enemy.respawnTicks = 0;
  playMode = 1;
  LoadPlayerInfo();
  menuMode = 1;
  for (int i = 0; i < 100; ++i) keyLatches[i] = 0;
  for (int& waits : playerWaitsInLobby) waits = 0;

  for (TileAnimation& animation : tileAnimations) {
    animation.step = 1;
    animation.pingPong = 0;
  }
  for (int i = 0; i < 7; ++i) {
    const TileAnimStrip& strip = tileAnimStrips[i];
    TileAnimation& animation = tileAnimations[i];
    animation.frame = 0;
    animation.sheet = i;
    animation.width = strip.frameWidth;
    animation.height = strip.frameHeight;
    animation.frameCount = strip.frameCount;
    animation.delay = strip.delay;
    animation.pingPong = strip.pingPong;
    tileAnimSheets[i] = CreateImageSurface(tileAnimSheetTable[i].width, tileAnimSheetTable[i].height);
    LoadBitmapIntoSurface(tileAnimSheets[i], tileAnimSheetTable[i].file);
  }
  BuildBitmapFont(1);
  for (ActorRecord& player : players) player.speed = 1;
  for (EnemyRecord& enemy : enemies) enemy.speed = 1;
  if (soundEnabled == 1) LoadSoundEffects();
  return 1;
}

int ShutdownGame() {
  StopAndReleaseSounds();
  for (IDirectDrawSurface7*& preview : levelPreviewSurfaces) Release(preview);
  for (IDirectDrawSurface7*& sheet : tileAnimSheets) Release(sheet);
  Release(signBannerSurface);
  Release(fontAtlas);
  for (int i = 0; i < imageSurfaceCount; ++i) Release(*imageSurfaceTable[i].surface);
  Release(backSurface);
  Release(frontSurface);
  ShutdownInput();
  Release(directSound);
  Release(directDraw);
  return 1;
}
