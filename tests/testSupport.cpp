/*
 * Puts process-wide game and host state into a known condition before a test and clears it
 * afterwards, and gives tests ways to look at the results. The fixtures set the host's switches
 * first, then bring the display up, and on the way out shut the game down before resetting it and
 * emptying the message queue. The sound helper writes small wave files and later recognises each
 * effect by its playback frequency. The test clock swaps the host's time and sleep functions for
 * ones that share counters in this file.
 */
#include "tests/testSupport.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "app/startup.h"
#include "common/netMessages.h"
#include "frontend/cheats.h"
#include "host/ddraw.h"
#include "host/dsound.h"
#include "host/testing/ddraw.h"
#include "host/testing/dsound.h"
#include "host/testing/window.h"
#include "host/testing/timer.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace testSupport {

namespace {

// The lower layers call up through the hooks the game installs at start-up;
// every test runs with them installed, as the game does.
class GameHooksEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallGameHooks(); }
};

::testing::Environment* const gameHooksEnvironment =
    ::testing::AddGlobalTestEnvironment(new GameHooksEnvironment);

}  // namespace

ScopedWorkDir::ScopedWorkDir() : previous_(std::filesystem::current_path()) {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test processes apart, and the counter separates directories made
  // within one process.
  dir_ = std::filesystem::temp_directory_path() /
         ("orevault-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a directory of the same name may be left from an earlier run;
  // removing it keeps the new one empty.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
  // The process leaves the directory before it is deleted. The error_code overload reports a
  // failed removal without throwing, which matters inside a destructor.
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::filesystem::path RunDir() { return OREVAULT_RUN_DIR; }

void DisplayFixture::SetUp() {
  // These host settings outlive a single test, so they are put back before InitDisplay runs and
  // could meet a failure set up by an earlier test.
  host::SetPacing(false);
  host::OfferAnyMode();
  host::FailDisplayStep(host::DisplayFailure::None);
  host::SetSurfaceBudget(-1);
  host::ClearMessageBoxes();
  InitDisplay();
  ASSERT_NE(backSurface, nullptr);
}

void DisplayFixture::TearDown() {
  ShutdownGame();
  ResetDisplay();
  // Messages still queued would otherwise be seen by the next test on this thread.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void StartupFixture::SetUp() {
  ResetGame();
  host::SetPacing(false);
}

void StartupFixture::TearDown() {
  ShutdownGame();
  ResetGame();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void FontFixture::SetUp() {
  // The base set-up comes first because the measuring below works on frontSurface. The widths are
  // zeroed so that none measured by an earlier test remains.
  DisplayFixture::SetUp();
  for (int& w : glyphWidths) w = 0;
  MeasureFontWidths(frontSurface);
  BuildBitmapFont(1);
  ASSERT_NE(fontAtlas, nullptr);
}

namespace {

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// An 8-bit mono WAVE file of 64 samples at `rate`.
std::string EffectWave(unsigned rate) {
  // The 16 bytes of a PCM format chunk. With one channel of one byte per sample, bytes per second
  // equal the sample rate and the block size is 1.
  const std::string fmt = Le16(1) + Le16(1) + Le32(rate) + Le32(rate) + Le16(1) + Le16(8);
  const std::string body =
      "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(64) + std::string(64, '\x90');
  // The RIFF size leaves out its own 8-byte header: 4 + 8 + 16 + 8 + 64 makes 100, in a file of
  // 108 bytes.
  return "RIFF" + Le32(static_cast<unsigned>(body.size())) + body;
}

}  // namespace

void TestSoundEffects::Load() {
  ResetSound();
  savedSoundEnabled_ = soundEnabled;
  soundEnabled = 1;
  for (int& state : cheatStates) state = CHEAT_OFF;
  directSound = host::CreateDevicelessSound(44100);
  for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
    WriteFile(soundEffectFiles[id], EffectWave(EffectTestRate(id)));
  }
  LoadSoundEffects();
}

// Turns a channel's frequency back into an effect number: 13025 - 11025 = 2000, which gives effect
// 2. A channel in use without a buffer keeps frequency 0 and shows up as -11.
std::vector<int> TestSoundEffects::Played() {
  std::vector<int> played;
  for (const SoundRecord& channel : soundChannels) {
    if (channel.inUse == 0) continue;
    DWORD frequency = 0;
    if (channel.buffer != nullptr) channel.buffer->GetFrequency(&frequency);
    played.push_back(static_cast<int>(frequency - EffectTestRate(0)) / 1000);
  }
  return played;
}

void TestSoundEffects::Release() {
  ResetSound();
  soundEnabled = savedSoundEnabled_;
}

namespace {

// Kept at file scope because the two functions below capture nothing, so all ScopedTestClock
// objects share this state.
DWORD testClockNow = 0;
int testSleeps = 0;
DWORD testSlept = 0;

DWORD TestClock() { return testClockNow; }
void TestSleep(DWORD milliseconds) {
  ++testSleeps;
  testSlept += milliseconds;
  // Moving the clock on lets code that sleeps until a deadline reach it at once.
  testClockNow += milliseconds;
}

}  // namespace

ScopedTestClock::ScopedTestClock(DWORD start) {
  testClockNow = start;
  testSleeps = 0;
  testSlept = 0;
  host::clockSource = TestClock;
  host::sleepSource = TestSleep;
}

ScopedTestClock::~ScopedTestClock() {
  // The host's own functions go back in, not whatever was installed before, so one test clock must
  // not be nested in another.
  host::clockSource = host::SteadyClock;
  host::sleepSource = host::RealSleep;
}

void ScopedTestClock::Advance(DWORD milliseconds) { testClockNow += milliseconds; }
int ScopedTestClock::sleeps() const { return testSleeps; }
DWORD ScopedTestClock::slept() const { return testSlept; }

// Walks the queue frame by frame: a kind byte, a 32-bit length, then the payload after
// netHeaderSize bytes. The length counts the payload alone, and frames of other kinds are stepped
// over by it.
std::vector<std::vector<int>> QueuedFrames(int kind) {
  const auto int32At = [](int at) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(sendQueue[at + b]) << (8 * b);
    return static_cast<int>(static_cast<std::int32_t>(bits));
  };
  std::vector<std::vector<int>> frames;
  int at = 0;
  while (at + netHeaderSize <= sendQueueLength) {
    const int frameKind = sendQueue[at];
    const int length = int32At(at + 1);
    at += netHeaderSize;
    if (frameKind == kind) {
      std::vector<int> fields;
      // Only whole 4-byte fields are taken; a payload of 10 bytes gives two, and the last 2 bytes
      // are ignored.
      for (int i = 0; i + 4 <= length; i += 4) fields.push_back(int32At(at + i));
      frames.push_back(fields);
    }
    at += length;
  }
  return frames;
}

// The right and bottom edges are exclusive: left 2, top 1, right 4, bottom 2 gives the two pixels
// (2,1) and (3,1).
std::vector<std::uint16_t> CutPixels(const IDirectDrawSurface7* surface, const RECT& r) {
  std::vector<std::uint16_t> pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) pixels.push_back(surface->Row(y)[x]);
  }
  return pixels;
}

}  // namespace testSupport
