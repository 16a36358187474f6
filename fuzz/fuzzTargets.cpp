/*
 * Ties each target's name to its run function and its seed maker in one table, looks targets up
 * there by name, and holds the handler that a failed FUZZ_CHECK calls.
 */
#include "fuzz/fuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

void AbortOnFailedCheck(const char* file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
  std::abort();
}

}  // namespace

// FUZZ_CHECK calls this without testing for null, so it must point at a function at all times. A
// handler that returns lets the target carry on after the failed check.
void (*fuzzCheckFailed)(const char* file, int line, const std::string& message) = AbortOnFailedCheck;

const FuzzTarget fuzzTargets[] = {
    {"levelFile", FuzzLevelFile, LevelFileSeeds},
    {"levelPlay", FuzzLevelPlay, LevelPlaySeeds},
    {"wave", FuzzWave, WaveSeeds},
    {"bitmap", FuzzBitmap, BitmapSeeds},
    {"playerInfo", FuzzPlayerInfo, PlayerInfoSeeds},
    {"records", FuzzRecords, RecordsSeeds},
    {"settings", FuzzSettings, SettingsSeeds},
    {"presets", FuzzPresets, PresetsSeeds},
    {"framing", FuzzFraming, FramingSeeds},
    {"messages", FuzzMessages, MessagesSeeds},
    {"webReplies", FuzzWebReplies, WebRepliesSeeds},
    {"smallFiles", FuzzSmallFiles, SmallFilesSeeds},
    {"listings", FuzzListings, ListingsSeeds},
    {"processList", FuzzProcessList, ProcessListSeeds},
    {"editorSave", FuzzEditorSave, EditorSaveSeeds},
};
const int fuzzTargetCount = sizeof(fuzzTargets) / sizeof(fuzzTargets[0]);

// Compares whole names, case included. The result points into the static table, so the caller must
// not free it.
const FuzzTarget* FindFuzzTarget(const std::string& name) {
  for (const FuzzTarget& target : fuzzTargets) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

}  // namespace fuzz
