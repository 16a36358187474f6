// Shared test fixtures: a fresh working directory per test, and a display
// set up on the host's software surfaces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/winTypes.h"

class IDirectDrawSurface7;

namespace testSupport {

// Changes into a new empty directory for the test's lifetime.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The run directory the build lays out (generated assets, level folders).
std::filesystem::path RunDir();

// Sets up the display (InitDisplay) without a window, with pacing off;
// tears it down again.
class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// For tests that run the whole start-up (InitGame) in a fresh working
// directory: every subsystem reset and pacing off; shutdown, every
// subsystem reset again and the message queue drained afterwards.
class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScopedWorkDir dir;
};

// DisplayFixture with the glyph widths measured on the front surface and the
// bitmap font's atlas built.
class FontFixture : public DisplayFixture {
 protected:
  void SetUp() override;
};

// The seven effects loaded on a device-less sound object, each from a short
// WAVE file at its own rate (EffectTestRate), so a channel's frequency tells
// which effect it plays. Sound is switched on and the cheats off; Release
// gives everything back and restores the sound switch.
class TestSoundEffects {
 public:
  void Load();
  void Release();
  static DWORD EffectTestRate(int id) { return 11025 + 1000 * static_cast<DWORD>(id); }
  // The effects played on the channels taken so far, in channel order.
  static std::vector<int> Played();

 private:
  int savedSoundEnabled_ = 0;
};

// While it lives, timeGetTime reads a clock that stands still unless moved,
// and Sleep does not wait: it moves that clock on and counts the call.
class ScopedTestClock {
 public:
  explicit ScopedTestClock(DWORD start = 100000);
  ~ScopedTestClock();
  ScopedTestClock(const ScopedTestClock&) = delete;
  ScopedTestClock& operator=(const ScopedTestClock&) = delete;
  void Advance(DWORD milliseconds);
  int sleeps() const;
  DWORD slept() const;  // milliseconds asked of Sleep in all
};

// The frames of one message kind waiting in the send queue, in order, each
// as the int32 fields of its payload.
std::vector<std::vector<int>> QueuedFrames(int kind);

// The pixels of a rectangle of a surface, row by row.
std::vector<std::uint16_t> CutPixels(const IDirectDrawSurface7* surface, const RECT& r);

}  // namespace testSupport
