// The record-time files through their lookup, replacement and submission.
// A completed level is submitted against an arbitrary records file: once
// submitted (cheat-free, with a name that can be stored) its record is found
// again with the better of the old and the new time; the gold of a campaign
// level is banked on the first completion only; and no other level's
// lookup changes.
//
// Input: byte 0: bits 0-1 the level source, bit 2 a cheat on, bit 3 the
// level completed a second time; bytes 1-4 the time in ticks; byte 5 the
// level's gold; then the level name up to a line feed; then the file.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/cheatStates.h"
#include "frontend/localFiles.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "game/hud.h"
#include "game/playFrame.h"
#include "levels/level.h"
#include "levels/textFile.h"

namespace fuzz {

namespace {

constexpr std::size_t MAX_NAMES = 48;

struct Lookup {
  int found = 0;
  std::int32_t time = 0;
  bool operator==(const Lookup&) const = default;
};

Lookup Find(const std::string& name) {
  Lookup result;
  result.time = -77;
  result.found = LookupRecordTime(name.c_str(), result.time);
  return result;
}

// Every line of the file as a name it may hold, cut as a name is.
std::vector<std::string> CandidateNames(const std::string& file) {
  std::set<std::string> seen;
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= file.size() && names.size() < MAX_NAMES) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, strnlen(line.c_str(), LEVEL_NAME_SIZE - 1));
    if (seen.insert(line).second) names.push_back(line);
    start = end + 1;
  }
  return names;
}

bool Storable(const std::string& name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

}  // namespace

int FuzzRecords(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::int32_t ticks = in.I32();
  const int gold = in.Byte();
  std::string name = in.Until('\n');
  const std::string file = in.Rest();

  levelSource = flags & 3;
  const char* recordsFile = RecordsFileName(levelSource);
  WriteWholeFile(recordsFile, file);
  CopyText(level.name, sizeof(level.name), name.c_str());
  name = level.name;
  level.goldCount = gold;
  levelTimerFrames = ticks;
  const bool cheating = (flags & 4) != 0;
  if (cheating) cheatStates[CHEAT_GHOST_MODE] = CHEAT_ON;

  const std::vector<std::string> others = CandidateNames(file);
  std::vector<Lookup> before;
  for (const std::string& other : others) before.push_back(Find(other));
  const Lookup old = Find(name);
  const int goldBefore = goldAvailable;

  SubmitRecordTime(level.name);
  const std::string after = ReadWholeFile(recordsFile);
  if (cheating) {
    FUZZ_CHECK(after == file, "a completion with a cheat on changed the records");
    FUZZ_CHECK(recordBannerFrames == 0, "a completion with a cheat on showed the banner");
    FUZZ_CHECK(goldAvailable == goldBefore, "a completion with a cheat on banked gold");
    return 0;
  }

  const Lookup now = Find(name);
  if (old.found == 1) {
    FUZZ_CHECK(now.found == 1 && now.time == std::min(old.time, ticks),
               "the record of \"" + name + "\" is " + std::to_string(now.time) + " after a completion in " +
                   std::to_string(ticks) + " over " + std::to_string(old.time));
    FUZZ_CHECK(recordBannerFrames == (ticks < old.time ? 500 : 0), "the banner does not match the record");
    FUZZ_CHECK(goldAvailable == goldBefore, "gold banked for a level completed before");
  } else {
    FUZZ_CHECK(recordBannerFrames == 500, "a first completion showed no banner");
    if (Storable(name)) {
      FUZZ_CHECK(now.found == 1 && now.time == ticks,
                 "\"" + name + "\" is not found with its time after its first completion");
    } else {
      FUZZ_CHECK(after == file, "a name that cannot be stored changed the records");
    }
    const int banked = levelSource == SINGLE_PLAYER && Storable(name) ? std::min(GOLD_MAX, goldBefore + gold) : goldBefore;
    FUZZ_CHECK(goldAvailable == banked, "gold after a first completion: " + std::to_string(goldAvailable));
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (others[i] == name) continue;
    FUZZ_CHECK(Find(others[i]) == before[i], "the completion of \"" + name + "\" changed the record of \"" + others[i] + "\"");
  }

  if ((flags & 8) != 0) {
    const int goldOnce = goldAvailable;
    levelTimerFrames = ticks / 2;
    SubmitRecordTime(level.name);
    FUZZ_CHECK(goldAvailable == goldOnce, "gold banked again for a second completion");
    if (Storable(name)) {
      const Lookup twice = Find(name);
      FUZZ_CHECK(twice.found == 1 && twice.time == std::min(now.time, ticks / 2), "a second completion lost the record");
    }
  }
  return 0;
}

void RecordsSeeds(FuzzSeeds& out) {
  ResetForInput();
  // Records written by the game itself: two campaign levels completed, one
  // bettered.
  levelSource = SINGLE_PLAYER;
  for (const char* done : {"Level 01", "Level 02", "Level 01"}) {
    std::strcpy(level.name, done);
    levelTimerFrames = std::strcmp(done, "Level 02") == 0 ? 4100 : 3000 - static_cast<int>(goldAvailable);
    level.goldCount = 12;
    SubmitRecordTime(level.name);
  }
  const std::string written = ReadWholeFile(RecordsFileName(SINGLE_PLAYER));
  auto input = [](int flags, int ticks, int gold, const std::string& name, const std::string& file) {
    FuzzInputWriter w;
    w.Byte(flags).I32(ticks).Byte(gold).Text(name + "\n" + file);
    return w.bytes();
  };
  out.push_back({"new-level", input(SINGLE_PLAYER, 2500, 12, "Level 03", written)});
  out.push_back({"better-time", input(SINGLE_PLAYER | 8, 1000, 12, "Level 02", written)});
  out.push_back({"worse-time", input(CUSTOM, 9000, 3, "Level 01", written)});
  out.push_back({"no-line-end", input(DOWNLOADED, 700, 5, "Level 02", "Level 01\r\n1234")});
  out.push_back({"cheating", input(SINGLE_PLAYER | 4, 10, 40, "Level 04", written)});
  out.push_back({"empty-file", input(SINGLE_PLAYER | 8, 77, 9, "Cave", "")});
}

}  // namespace fuzz
