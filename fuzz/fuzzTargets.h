// The fuzz targets: one entry point per reader of outside input, each fed
// by libFuzzer in its own program and, for the files of the regression
// corpus and the seeds, by the normal tests. A target runs inside the game
// as FuzzGame starts it, puts what it uses back to the start values first,
// and checks what it can beyond "no crash" with FUZZ_CHECK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// One input of a seed corpus, made by the game's own writers or taken from
// the shipped files.
struct FuzzSeed {
  std::string name;
  std::string bytes;
};
using FuzzSeeds = std::vector<FuzzSeed>;

struct FuzzTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
  void (*seeds)(FuzzSeeds& out);
};

extern const FuzzTarget fuzzTargets[];
extern const int fuzzTargetCount;
// The target of that name, null for none.
const FuzzTarget* FindFuzzTarget(const std::string& name);

// A check that failed: by default the message goes to stderr and the
// process aborts, which libFuzzer reports with the input; the tests put a
// handler of their own here.
extern void (*fuzzCheckFailed)(const char* file, int line, const std::string& message);

}  // namespace fuzz

#define FUZZ_CHECK(condition, message)                                   \
  do {                                                                   \
    if (!(condition)) ::fuzz::fuzzCheckFailed(__FILE__, __LINE__, (message)); \
  } while (0)

// The targets.
namespace fuzz {
int FuzzLevelFile(const std::uint8_t* data, std::size_t size);
void LevelFileSeeds(FuzzSeeds& out);
int FuzzLevelPlay(const std::uint8_t* data, std::size_t size);
void LevelPlaySeeds(FuzzSeeds& out);
int FuzzWave(const std::uint8_t* data, std::size_t size);
void WaveSeeds(FuzzSeeds& out);
int FuzzBitmap(const std::uint8_t* data, std::size_t size);
void BitmapSeeds(FuzzSeeds& out);
int FuzzPlayerInfo(const std::uint8_t* data, std::size_t size);
void PlayerInfoSeeds(FuzzSeeds& out);
int FuzzRecords(const std::uint8_t* data, std::size_t size);
void RecordsSeeds(FuzzSeeds& out);
int FuzzSettings(const std::uint8_t* data, std::size_t size);
void SettingsSeeds(FuzzSeeds& out);
int FuzzPresets(const std::uint8_t* data, std::size_t size);
void PresetsSeeds(FuzzSeeds& out);
int FuzzFraming(const std::uint8_t* data, std::size_t size);
void FramingSeeds(FuzzSeeds& out);
int FuzzMessages(const std::uint8_t* data, std::size_t size);
void MessagesSeeds(FuzzSeeds& out);
int FuzzWebReplies(const std::uint8_t* data, std::size_t size);
void WebRepliesSeeds(FuzzSeeds& out);
int FuzzSmallFiles(const std::uint8_t* data, std::size_t size);
void SmallFilesSeeds(FuzzSeeds& out);
int FuzzListings(const std::uint8_t* data, std::size_t size);
void ListingsSeeds(FuzzSeeds& out);
int FuzzProcessList(const std::uint8_t* data, std::size_t size);
void ProcessListSeeds(FuzzSeeds& out);
int FuzzEditorSave(const std::uint8_t* data, std::size_t size);
void EditorSaveSeeds(FuzzSeeds& out);
}  // namespace fuzz
