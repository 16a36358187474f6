/*
 * Brings the game up, repairs its DirectDraw surfaces after they are lost, and takes everything
 * down again. InitGame opens the display first, then creates and fills the surfaces from
 * imageSurfaceTable, and goes on to input, settings, game state, tile animations, the font and the
 * sound effects. While the game runs, RestoreLostSurfaces walks the same surface globals, giving
 * back their memory and reloading pictures, with restoreCountdown limiting how often that happens.
 * ShutdownGame releases what the other two work on, objects before the devices that made them.
 */
#include "platform/startup.h"

#include <cstdio>
#include <ctime>
#include <fstream>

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
#include "platform/winMain.h"

int restoreCountdown = 0;

namespace {

// A tile animation's sheet and the strip it holds.
struct TileAnimSheet {
  const char* file;
  int width;
  int height;
  int frameWidth;
  int frameHeight;
  int frameCount;
  int delay;
  int pingPong;
};

// Each frame count is the sheet width divided by the frame width: 48 / 16 gives 3 and 80 / 16
// gives 5. Keep these in step when a sheet changes. Row i describes both tileAnimSheets[i] and
// tileAnimations[i].
const TileAnimSheet tileAnimSheetFiles[7] = {
    {"anim1.bmp", 48, 16, 16, 16, 3, 10, 0},      {"anim2.bmp", 48, 16, 16, 16, 3, 10, 0},
    {"anim3.bmp", 16, 16, 16, 16, 1, 10, 0},      {"anim4.bmp", 48, 16, 16, 16, 3, 10, 0},
    {"anim5.bmp", 48, 16, 16, 16, 3, 10, 0},      {"anim6.bmp", 64, 16, 16, 16, 4, 4, 0},
    {"torchAnim1.bmp", 80, 24, 16, 24, 5, 7, 1},
};

// Gives a lost surface its memory back but not its contents, so whatever it showed has to be drawn
// or loaded again.
void Restore(IDirectDrawSurface7* surface) {
  if (surface != nullptr && surface->IsLost() == DDERR_SURFACELOST) surface->Restore();
}

// Nulls the caller's pointer as well, so a surface reached twice is released once. ShutdownGame
// depends on this for surfaces it releases by name and meets again in the image table.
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

// Writes the three masks in decimal: a 5-6-5 screen gives 63488,2016,31. Without a front surface
// the zeroed format is written as 0,0,0. DirectDraw requires dwSize to be set before the query.
void WriteColorMasks() {
  DDPIXELFORMAT format{};
  format.dwSize = sizeof(format);
  if (frontSurface != nullptr) frontSurface->GetPixelFormat(&format);
  std::ofstream out("colors.txt", std::ios::binary | std::ios::trunc);
  out << format.dwRBitMask << ',' << format.dwGBitMask << ',' << format.dwBBitMask;
}

int InitGame() {
  SeedRandom(static_cast<unsigned int>(std::time(nullptr)));
  LoadWebServerSetting();
  WriteServerLocation();
  InitDisplay();
  if (soundEnabled == 1) InitSound();

  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    *entry.surface = CreateImageSurface(entry.width, entry.height);
    // This surface is cleared because a new DirectDraw surface holds undefined pixels.
    if (entry.surface == &messageLogSurface) ClearSurface(messageLogSurface, 0);
  }
  LoadBitmapIntoSurface(cursorImage, "mouse.bmp");
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    // The cursor picture was loaded just above, ahead of the others, so its row is skipped here.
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
  // The game draws its own pointer from cursorImage, so the system's is hidden.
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

  // Every animation gets a defined step and direction mode first; the loop after this then fills
  // in the first seven from the strip table.
  for (TileAnimation& animation : tileAnimations) {
    animation.step = 1;
    animation.pingPong = 0;
  }
  for (int i = 0; i < 7; ++i) {
    const TileAnimSheet& strip = tileAnimSheetFiles[i];
    TileAnimation& animation = tileAnimations[i];
    animation.frame = 0;
    animation.sheet = i;
    animation.width = strip.frameWidth;
    animation.height = strip.frameHeight;
    animation.frameCount = strip.frameCount;
    animation.delay = strip.delay;
    animation.pingPong = strip.pingPong;
    tileAnimSheets[i] = CreateImageSurface(tileAnimSheetFiles[i].width, tileAnimSheetFiles[i].height);
    LoadBitmapIntoSurface(tileAnimSheets[i], tileAnimSheetFiles[i].file);
  }
  BuildBitmapFont(1);
  for (ActorRecord& player : players) player.speed = 1;
  for (EnemyRecord& enemy : enemies) enemy.speed = 1;
  if (soundEnabled == 1) LoadSoundEffects();
  return 1;
}

// Restore must come before the load, since a lost surface cannot be drawn to. A surface that is
// intact or null is left alone, so its file is not read again.
void ReloadSurfaceIfLost(IDirectDrawSurface7* surface, const char* fileName) {
  if (surface != nullptr && surface->IsLost() == DDERR_SURFACELOST) {
    surface->Restore();
    LoadBitmapIntoSurface(surface, fileName);
  }
}

// Worlds 4 and 5 share bg5.bmp; RestoreBackground then treats world 5 differently.
const char* BackgroundFileForWorld(int world) {
  switch (world) {
    case 0: return "bg1.bmp";
    case 1: return "bg2.bmp";
    case 2: return "bg3.bmp";
    case 3: return "bg4.bmp";
    default: return "bg5.bmp";
  }
}

// For world 5 the surface is filled with pixel 1 on every call, lost or not, so the fill covers
// any picture just reloaded.
void RestoreBackground(int world) {
  ReloadSurfaceIfLost(backgroundImage, BackgroundFileForWorld(world));
  if (world == 5) ClearSurface(backgroundImage, 1);
}

int RestoreLostSurfaces() {
  // With the countdown at 500 after a pass, the next 499 reports bring it down to 1 and return
  // early. The 500th brings it to 0 and falls through to a new pass. At start it is 0, so the
  // first report goes straight through.
  if (restoreCountdown != 0) {
    --restoreCountdown;
    if (restoreCountdown > 0) return 1;
  }
  // Set before the work starts, so a loss reported by drawing inside this pass would only be
  // counted and could not start a nested pass.
  restoreCountdown = 500;

  Restore(frontSurface);
  Restore(backSurface);
  for (IDirectDrawSurface7* preview : levelPreviewSurfaces) Restore(preview);
  for (int i = 0; i < 7; ++i) ReloadSurfaceIfLost(tileAnimSheets[i], tileAnimSheetFiles[i].file);
  Restore(signBannerSurface);
  Restore(fontAtlas);
  Restore(chatPanelSurface);
  Restore(scratchSurface);
  // The atlas must have its memory back before the glyphs are rendered into it, so this follows
  // the restores above.
  BuildBitmapFont(0);

  ReloadSurfaceIfLost(cursorImage, "mouse.bmp");
  ReloadSurfaceIfLost(boxImage, "box.bmp");
  ReloadSurfaceIfLost(box2Image, "box2.bmp");
  ReloadSurfaceIfLost(box3Image, "box3.bmp");
  ReloadSurfaceIfLost(goldLadderImage, "goldLadder.bmp");
  // The default sheets go back before the skins are loaded below. In the other order, a sheet
  // still lost at this point would end up with its default picture instead of the player's skin.
  ReloadSurfaceIfLost(player1Sheet, "playerAnim2.bmp");
  ReloadSurfaceIfLost(player2Sheet, "player2Anim2.bmp");
  ReloadSurfaceIfLost(player3Sheet, "player2Anim2.bmp");
  ReloadSurfaceIfLost(player4Sheet, "player2Anim2.bmp");
  // Each player's own skin again, lost or not.
  LoadPlayer1Skin(players[0].colour);
  LoadPlayer2Skin(players[1].colour);
  LoadPlayer3Skin(players[2].colour);
  LoadPlayer4Skin(players[3].colour);

  ReloadSurfaceIfLost(enemySheet, "enemyAnim.bmp");
  ReloadSurfaceIfLost(bomberEnemySheet, "enemyAnimB.bmp");
  ReloadSurfaceIfLost(goldBarImage, "goldBar.bmp");
  ReloadSurfaceIfLost(particlesImage, "particles.bmp");
  ReloadSurfaceIfLost(editorMenuImage, "editorMenu.bmp");
  ReloadSurfaceIfLost(multiMenuImage, "multiMenu.bmp");
  ReloadSurfaceIfLost(tileSheetImage, "tileSheet.bmp");
  RestoreBackground(level.world);

  // Holds the addresses of the globals, not the surfaces, so each can be matched to its table row
  // by the pointer stored there. The file name then comes from the table.
  IDirectDrawSurface7** const laterImages[] = {
      &menuBackgroundImage, &gasCanImage,       &explodeXImage,  &explodeYImage,
      &bombsImage,          &cartImage,         &redXImage,      &signImage,
      &killTileImage,       &nightCircleImage,  &iceBlockImage,  &ropeImage,
      &menuButtonsImage,    &menuButtonsLitImage, &teleportImage, &bombArrowImage,
      &digLightImage,       &arrowImage,        &radarCircleImage, &mpIconsImage,
      &flagImage,           &checkMarkImage,    &powerupsImage,  &hatchetImage,
      &borderLeftImage,     &borderTopImage,
  };
  for (IDirectDrawSurface7** image : laterImages) {
    for (int i = 0; i < imageSurfaceCount; ++i) {
      if (imageSurfaceTable[i].surface == image) ReloadSurfaceIfLost(*image, imageSurfaceTable[i].file);
    }
  }

  // The message log has no picture file, so it is blanked to 0 as at start-up, and any text drawn
  // on it is gone.
  if (messageLogSurface != nullptr && messageLogSurface->IsLost() == DDERR_SURFACELOST) {
    messageLogSurface->Restore();
    ClearSurface(messageLogSurface, 0);
  }
  ReloadSurfaceIfLost(numberEditBoxImage, "numberEditBox.bmp");
  ReloadSurfaceIfLost(slantTitlesImage, "slantTitles.bmp");
  ReloadSurfaceIfLost(editorBackgroundImage, "editorbg.bmp");
  return 0;
}

// Sound buffers go before directSound and surfaces before directDraw, so no object outlives the
// device that created it. Each Release leaves a null pointer, which lets the table loop pass over
// surfaces already released above it.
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
