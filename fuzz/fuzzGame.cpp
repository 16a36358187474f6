#include "fuzz/fuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "common/modes.h"
#include "game/actor.h"
#include "game/particles.h"
#include "host/random.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/testing/timer.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr DWORD CLOCK_START = 100000;
constexpr unsigned int RANDOM_SEED = 1234;

bool running = false;
fs::path previousDir;
fs::path workDir;
TileAnimation startTileAnimations[TILE_ANIMATION_COUNT];

// Time moves only when the game sleeps, and a sleep costs nothing: the
// acknowledged waits, the update check's pause and the key sleeps of the
// menus run at once, and the same input always meets the same clock.
DWORD clockNow = CLOCK_START;
DWORD FuzzClock() { return clockNow; }
void FuzzSleep(DWORD milliseconds) { clockNow += milliseconds; }

// What the game writes into its working directory; each input starts
// without them. The pictures and sounds (links) and the folders stay.
bool IsStartFile(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".bmp" || extension == ".wav";
}

bool IsWorldBackground(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.size() == 7 && name.compare(0, 2, "bg") == 0 && name[2] >= '1' && name[2] <= '5';
}

// A 24-bit bitmap of one grey pixel.
std::string OnePixelBitmap() {
  std::string bmp(58, '\0');
  auto put32 = [&bmp](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, 58);
  put32(10, 54);
  put32(14, 40);
  put32(18, 1);
  put32(22, 1);
  bmp[26] = 1;
  bmp[28] = 24;
  bmp[54] = bmp[55] = bmp[56] = static_cast<char>(0x40);
  return bmp;
}

void ClearWorkDir() {
  std::error_code error;
  for (const char* folder : {"myLevels", "downloadLevels", "spLevels", "presets"}) {
    fs::remove_all(workDir / folder, error);
    fs::create_directory(workDir / folder, error);
  }
  for (fs::directory_iterator it(workDir, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (name == "myLevels" || name == "downloadLevels" || name == "spLevels" || name == "presets") continue;
    if (IsStartFile(path)) continue;
    fs::remove_all(path, error);
  }
}

}  // namespace

fs::path BuildRunDir() { return OREVAULT_RUN_DIR; }
fs::path ShippedDataDir() { return OREVAULT_DATA_DIR; }

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FuzzGameRunning() { return running; }
const fs::path& FuzzWorkDir() { return workDir; }

void StartFuzzGame(const fs::path& runDir) {
  if (running) return;
  std::error_code error;
  previousDir = fs::current_path(error);
  static int starts = 0;
  workDir = fs::temp_directory_path() /
            ("orevault-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(starts++));
  fs::remove_all(workDir, error);
  fs::create_directories(workDir);
  for (const fs::directory_entry& entry : fs::directory_iterator(runDir)) {
    const fs::path& file = entry.path();
    if (!IsStartFile(file)) continue;
    // The worlds' backgrounds are loaded by every level load; a picture of
    // one pixel, stretched like the real one, keeps the loads quick.
    if (IsWorldBackground(file)) {
      WriteWholeFile(workDir / file.filename(), OnePixelBitmap());
    } else {
      fs::create_symlink(fs::absolute(file), workDir / file.filename());
    }
  }
  fs::current_path(workDir);
  ClearWorkDir();

  // Headless and unpaced, as the tests run the game; one controller, so
  // the controls and the joystick readings have a device to work on.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  host::clockSource = FuzzClock;
  host::sleepSource = FuzzSleep;
  host::SetPacing(false);
  host::OfferAnyMode();
  host::AttachTestJoystick("Fuzz Stick", 5, 60, 1);
  ResetGame();
  InitGame();
  std::copy(std::begin(tileAnimations), std::end(tileAnimations), std::begin(startTileAnimations));
  running = true;
  ResetForInput();
}

void StopFuzzGame() {
  if (!running) return;
  ShutdownGame();
  ResetGame();
  host::DetachTestJoysticks();
  host::ReleaseAllKeys();
  host::clockSource = host::SteadyClock;
  host::sleepSource = host::RealSleep;
  std::error_code error;
  fs::current_path(previousDir, error);
  fs::remove_all(workDir, error);
  running = false;
}

void ResetForInput() {
  host::ReleaseAllKeys();
  clockNow = CLOCK_START;
  SeedRandom(RANDOM_SEED);
  ClearWorkDir();

  ResetGameKeepingDevices();
  // The tile animations as start-up prepared them (their reset forgets
  // their sheets).
  std::copy(std::begin(startTileAnimations), std::end(startTileAnimations), std::begin(tileAnimations));
  for (SoundRecord& channel : soundChannels) {
    channel.StopSound();
    channel.inUse = 0;
  }

  // What start-up sets beyond the resets.
  InitActors();
  InitLevel();
  playMode = 1;
  menuMode = 1;
  mouseState = DIMOUSESTATE{};
  joystickState = DIJOYSTATE2{};
  previousJoystickState = DIJOYSTATE2{};
  cursorX = 0;
  cursorY = 0;
  ClearKeyLatches();
}

}  // namespace fuzz
