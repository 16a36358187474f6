// The level text file: its reader (the parse steps of a load: the grid,
// then the keyword lines) on the input, the game's writer on what was read,
// and the reader again on the written file, which must give the same level;
// and the reader of a browser preview, which must see the same grid and
// leave the live level's next map and signs alone. (The whole load, with
// its resets, objects and background, is the levelPlay target's.)
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzTargets.h"
#include "levels/level.h"

namespace fuzz {

namespace {

constexpr const char* FUZZ_LEVEL = "Fuzz";

struct LevelSnapshot {
  std::int32_t tileGraphic[LEVEL_COLUMNS][LEVEL_ROWS];
  std::int32_t tileType[LEVEL_COLUMNS][LEVEL_ROWS];
  std::string nextMap;
  std::int32_t nightOn;
  std::int32_t world;
  HelpSign signs[HELP_SIGN_COUNT];

  static LevelSnapshot Of(const LevelRecord& record) {
    LevelSnapshot s{};
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        s.tileGraphic[c][r] = record.tileGraphic[c][r];
        s.tileType[c][r] = record.tileType[c][r];
      }
    }
    s.nextMap.assign(level.nextMap, strnlen(level.nextMap, sizeof(level.nextMap)));
    s.nightOn = record.nightOn;
    s.world = record.world;
    std::memcpy(s.signs, helpSigns, sizeof(s.signs));
    return s;
  }
};

std::string SignText(const HelpSign& sign) { return std::string(sign.text, strnlen(sign.text, sizeof(sign.text))); }

bool SameGrid(const LevelSnapshot& a, const LevelSnapshot& b) {
  return std::memcmp(a.tileGraphic, b.tileGraphic, sizeof(a.tileGraphic)) == 0 &&
         std::memcmp(a.tileType, b.tileType, sizeof(a.tileType)) == 0;
}

void CheckSameLevel(const LevelSnapshot& read, const LevelSnapshot& reread) {
  FUZZ_CHECK(SameGrid(read, reread), "the grid read back differs from the grid written");
  FUZZ_CHECK(read.nextMap == reread.nextMap, "next map read back: \"" + reread.nextMap + "\", written: \"" + read.nextMap + "\"");
  FUZZ_CHECK(read.nightOn == reread.nightOn, "night flag read back differs");
  FUZZ_CHECK(read.world == reread.world, "world read back differs");
  for (int i = 0; i < HELP_SIGN_COUNT; ++i) {
    const HelpSign& a = read.signs[i];
    const HelpSign& b = reread.signs[i];
    FUZZ_CHECK(a.used == b.used, "help sign " + std::to_string(i) + " used flag read back differs");
    if (a.used != 1) continue;
    FUZZ_CHECK(a.x == b.x && a.y == b.y, "help sign " + std::to_string(i) + " position read back differs");
    FUZZ_CHECK(SignText(a) == SignText(b),
               "help sign " + std::to_string(i) + " text read back: \"" + SignText(b) + "\", written: \"" + SignText(a) + "\"");
  }
}

// The parse steps as a load runs them, without a marker conversion.
void Parse(LevelRecord& record, std::istream& in) {
  record.ReadLevelGrid(in, nullptr);
  record.nextMap[0] = '\0';
  record.ReadLevelKeywords(in);
  levelPreviewLoad = 0;
}

void ClearSigns() { std::memset(helpSigns, 0, sizeof(helpSigns)); }

// Something else in every field, so that a reread that misses a cell shows.
void Scramble(LevelRecord& record) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      record.tileGraphic[c][r] = 77;
      record.tileType[c][r] = 99;
    }
  }
  std::strcpy(level.nextMap, "scrambled");
  record.nightOn = 0;
  record.world = 0;
}

}  // namespace

int FuzzLevelFile(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::strcpy(level.name, FUZZ_LEVEL);
  ClearSigns();
  {
    std::istringstream in(text);
    Parse(level, in);
  }
  const LevelSnapshot read = LevelSnapshot::Of(level);

  level.WriteLevelFile();
  Scramble(level);
  ClearSigns();
  {
    std::ifstream written(std::string("myLevels/") + FUZZ_LEVEL + ".txt", std::ios::binary);
    FUZZ_CHECK(written.is_open(), "the writer left no file");
    Parse(level, written);
  }
  CheckSameLevel(read, LevelSnapshot::Of(level));

  // A preview of the same text.
  std::strcpy(level.nextMap, "live next map");
  ClearSigns();
  static LevelRecord preview;
  std::memset(&preview, 0, sizeof(preview));
  levelPreviewLoad = 1;
  {
    std::istringstream in(text);
    Parse(preview, in);
  }
  FUZZ_CHECK(SameGrid(read, LevelSnapshot::Of(preview)), "a preview reads another grid than a load");
  FUZZ_CHECK(std::strcmp(level.nextMap, "live next map") == 0, "a preview changed the live level's next map");
  for (const HelpSign& sign : helpSigns) FUZZ_CHECK(sign.used == 0, "a preview placed a help sign");
  return 0;
}

void LevelFileSeeds(FuzzSeeds& out) {
  namespace fs = std::filesystem;
  for (const char* folder : {"spLevels", "myLevels"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(ShippedDataDir() / folder)) {
      if (entry.path().extension() != ".txt") continue;
      out.push_back({std::string(folder) + "-" + entry.path().filename().string(), ReadWholeFile(entry.path())});
    }
  }

  // Every code and picture kind, a next map, signs, night and a world,
  // written by the game's own writer.
  ResetForInput();
  std::strcpy(level.name, "Written");
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 101, 108};
  int k = 0;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r, ++k) {
      level.tileType[c][r] = codes[k % (sizeof(codes) / sizeof(codes[0]))];
      level.tileGraphic[c][r] = k % 43 - 7;
    }
  }
  std::strcpy(level.nextMap, "Level 02");
  for (int i = 0; i < 3; ++i) {
    helpSigns[i].used = 1;
    helpSigns[i].x = 16 * (i + 3);
    helpSigns[i].y = 32;
    std::strcpy(helpSigns[i].text, i == 1 ? " Dig with N and M!" : "Collect all the gold.");
  }
  level.nightOn = 1;
  level.world = CLASSIC;
  level.WriteLevelFile();
  out.push_back({"written-all-codes.txt", ReadWholeFile("myLevels/Written.txt")});

  ResetForInput();
  std::strcpy(level.name, "Empty");
  level.WriteLevelFile();
  out.push_back({"written-empty.txt", ReadWholeFile("myLevels/Empty.txt")});
}

}  // namespace fuzz
