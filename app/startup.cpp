/*
 * Brings the game's resources up, takes them down again and puts its globals back to their start
 * values. InitGame works in order of need: the hooks and the server setting, then the display, the
 * surfaces and the pictures drawn into them, and later the input, level and menu state. The loops
 * over imageSurfaceTable tie the halves together, since the same table tells which pictures to
 * look for, which surfaces to make and load, and which to release. The resets are kept in two
 * lists, so that the device resets can run between them or be left out.
 */
#include "app/startup.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/cheatStates.h"
#include "common/controls.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/controlSettings.h"
#include "frontend/controlsPanel.h"
#include "frontend/levelBrowser.h"
#include "frontend/localFiles.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/particles.h"
#include "game/playFrame.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "levels/levelLoad.h"
#include "multiplayer/chat.h"
#include "multiplayer/hills.h"
#include "multiplayer/joinPanel.h"
#include "multiplayer/lobby.h"
#include "multiplayer/presets.h"
#include "multiplayer/session.h"
#include "multiplayer/slashCommands.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/updates.h"
#include "online/webClient.h"
#include "online/webServices.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace {

// Takes the pointer by reference, so the caller's own variable is cleared and a later test against
// nullptr sees that the object is gone.
template <typename T>
void Release(T*& object) {
  ReleaseComObject(object);
  object = nullptr;
}

}  // namespace

void WriteServerLocation() {
  // An earlier file is replaced whole, and the text has no line end after it.
  std::ofstream out("serverLocation.txt", std::ios::binary | std::ios::trunc);
  out << webServerBase;
}

void WriteColorMasks() {
  DDPIXELFORMAT format{};
  // DirectDraw wants the structure's size filled in before the call.
  format.dwSize = sizeof(format);
  // Without a primary surface the masks stay zero and the file reads 0,0,0. Masks of 0xF800,
  // 0x07E0 and 0x001F would be written in decimal as 63488,2016,31.
  if (frontSurface != nullptr) frontSurface->GetPixelFormat(&format);
  std::ofstream out("colors.txt", std::ios::binary | std::ios::trunc);
  out << format.dwRBitMask << ',' << format.dwGBitMask << ',' << format.dwBBitMask;
}

bool FindGamePictures() {
  namespace fs = std::filesystem;
  // Passing an error_code makes these filesystem calls report failure through it instead of
  // throwing.
  std::error_code error;
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const char* file = imageSurfaceTable[i].file;
    // One picture found is enough; table entries without a file are passed over.
    if (file != nullptr && fs::exists(file, error)) return true;
  }
  const fs::path here = fs::current_path(error);
  std::fprintf(stderr, "Cannot find the game's pictures: \"mouse.bmp\" is not in %s\n",
               here.string().c_str());
  // The build lays the game's files out in run/ beside the program.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const fs::path run = program.parent_path() / "run";
  // At this point error still tells whether the program's link could be read. If it could not,
  // program is empty and run would be a relative path, so the general advice is printed instead.
  if (!error && fs::exists(run / "mouse.bmp", error)) {
    std::fprintf(stderr, "Start the game in the folder that holds its files: cd %s && %s\n",
                 run.string().c_str(), program.string().c_str());
  } else {
    std::fprintf(stderr, "Start the game in the folder that holds its files (build/run after "
                         "make build).\n");
  }
  return false;
}

int InitGame() {
  InstallGameHooks();
  SeedRandom(static_cast<unsigned int>(std::time(nullptr)));
  LoadWebServerSetting();
  // Comes after LoadWebServerSetting, so that the file is written from the setting just loaded.
  WriteServerLocation();
  InitDisplay();
  if (soundEnabled == 1) InitSound();

  // Creates the surfaces in a pass of their own, before any picture is loaded into them.
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    *entry.surface = CreateImageSurface(entry.width, entry.height);
    if (entry.surface == &messageLogSurface) ClearSurface(messageLogSurface, 0);
  }
  LoadBitmapIntoSurface(cursorImage, "mouse.bmp");
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& entry = imageSurfaceTable[i];
    // Skips surfaces that have no picture file, and the cursor, which was loaded just above. The
    // comparison is of the variables' addresses, not of the surfaces they point to.
    if (entry.file != nullptr && entry.surface != &cursorImage) {
      LoadBitmapIntoSurface(*entry.surface, entry.file);
    }
  }
  if (soundEnabled == 1) {
    coinSound.LoadSound("soundCoins.wav");
    coinSound.looping = 1;
  }

  // Needs the primary surface, so it has to follow InitDisplay.
  WriteColorMasks();
  InitInput();
  if (joystickEnabled == 1) InitJoystick();
  // Again after the joystick search, whose clamp of the controller choice
  // is only for opening it.
  LoadControlSettings();
  MeasureFontWidths(frontSurface);
  ShowCursor(FALSE);
  // Player slots 1-3 free, no enemy respawn under way, everyone at speed 1.
  InitActors();
  ReadLastLoginName();
  InitLevel();
  playMode = 1;
  LoadPlayerInfo();
  // With menuMode set, ChooseScreen picks one of the menu screens on the first pass of the frame
  // loop.
  menuMode = 1;
  ClearKeyLatches();
  // No client waits in the lobby.
  ResetTransport();
  InitTileAnimations();
  BuildBitmapFont(1);
  if (soundEnabled == 1) LoadSoundEffects();
  return 1;
}

// Releases what was made from a device before the device itself: the sounds before directSound,
// the surfaces before directDraw. The pointers passed to Release end up null.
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

namespace {

// The subsystems whose resets come before the devices' in ResetGame, and
// those after them.
void ResetStateBeforeDevices() {
  ResetModes();
  ResetSession();
  ResetCheatStates();
  ResetControlSettings();
  ResetMatchRecords();
  ResetSendQueue();
}

void ResetStateAfterDevices() {
  ResetLevel();
  ResetLevelLoad();
  ResetLevelList();
  ResetEditor();
  ResetLevelBrowser();
  // The game core's tables and the frame's globals, then the tile
  // animations, which the game core's reset leaves.
  ResetGameState();
  ResetParticles();
  ResetControlsPanel();
  ResetMainMenu();
  ResetChat();
  ResetHills();
  ResetPresets();
  ResetLobby();
  ResetJoinPanel();
  ResetTransport();
  ResetSlashCommands();
  ResetSessionMessages();
  ResetLogin();
  ResetUpdates();
  ResetWebServices();
  ResetWebClient();
}

}  // namespace

// Shares both lists with ResetGameKeepingDevices, so a subsystem added to either list is reset by
// both functions. A reset that drops a device belongs here, between the lists.
void ResetGame() {
  ResetStateBeforeDevices();
  ResetDisplay();
  ResetInput();
  ResetSound();
  ResetText();
  ResetStateAfterDevices();
}

void ResetGameKeepingDevices() {
  ResetStateBeforeDevices();
  ResetStateAfterDevices();
}
