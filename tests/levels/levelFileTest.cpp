/*
 * Runs the level file writer, the loader and the unique-name save against real files in a scoped
 * work directory. The tests share program-wide state: the live `level`, the `helpSigns` table and
 * flags such as `levelSource`, `levelHasFile` and `levelPreviewLoad`, which the fixture resets
 * before a test body runs. A typical test plants a file or fills the live level, dirties the
 * fields a load should overwrite, calls the loader or a save, then compares fields or raw bytes.
 * The file format is a grid of number pairs followed by keyword lines, so text built by `Grid`
 * plus a tail stands in for a written level.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "common/modes.h"
#include "common/session.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using testSupport::ReadFile;
using testSupport::WriteFile;

// A grid of `pairs` "graphic code" pairs, all set to `graphic` and `code`,
// as the writer lays them out; a complete grid is 1200 pairs.
std::string Grid(int pairs, int graphic = 0, int code = 0) {
  // 1200 pairs are 40 columns of 30 rows, one column to a text line. The trailing blank after each
  // pair matters: it lets a test append a keyword or a broken pair directly. A count that is not a
  // multiple of 30 leaves the last line without a line end, so `Grid(10)` is ten pairs and no
  // CRLF.
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    text += std::to_string(graphic) + " " + std::to_string(code) + " ";
    if (i % 30 == 29) text += "\r\n";
  }
  return text;
}

// Dirties a record before a load. The 77 and 2 are nonzero so that a test can tell a loader that
// clears timers and flags from one that leaves them alone.
void FillLevel(LevelRecord& record, int graphic, int code) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < GRID_ROWS; ++r) {
      record.tileGraphic[c][r] = graphic;
      record.tileType[c][r] = code;
      record.holeTimer[c][r] = 77;
      record.tileFlags[c][r] = 2;
    }
  }
}

// The work directory member is constructed before `SetUp` and destroyed after `TearDown`, so the
// relative paths in the tests resolve inside it for the whole test.
class LevelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("myLevels");
    ResetLevel();
    ResetModes();
    ResetSession();
    host::ReleaseAllKeys();
  }
  // Session values and held keys are program-wide and would outlive the fixture. The level itself
  // is reset on the way in, by `SetUp`.
  void TearDown() override {
    ResetSession();
    host::ReleaseAllKeys();
  }
  // Loads into the live level, whose own `name` field picks the file. The copy is unbounded, so
  // `name` must fit that field with its terminator.
  void Load(const char* name) {
    std::strcpy(level.name, name);
    level.LoadLevelFile();
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(LevelFileTest, AnEmptyLevelIsWrittenByteForByte) {
  std::strcpy(level.name, "Empty");
  level.WriteLevelFile();
  // One column of the grid: 30 pairs, then CRLF. Forty of these make the grid, and the file ends
  // on END with no line end after it.
  const std::string line = [] {
    std::string l;
    for (int i = 0; i < 30; ++i) l += "0 0 ";
    return l + "\r\n";
  }();
  std::string expected;
  for (int c = 0; c < 40; ++c) expected += line;
  expected += "WORLD 0\r\nEND";
  EXPECT_EQ(ReadFile("myLevels/Empty.txt"), expected);
}

TEST_F(LevelFileTest, OptionalLinesAreWrittenInOrderAfterTheGrid) {
  std::strcpy(level.name, "Full");
  std::strcpy(level.nextMap, "Level 02");
  level.nightOn = 1;
  level.world = SPOOKY;
  // The first and last cells get distinct values to pin the cell order: [0][0] must open the file
  // and [39][29] must close the grid.
  level.tileGraphic[0][0] = -3;
  level.tileType[0][0] = TELEPORT_8;
  level.tileGraphic[39][29] = 35;
  level.tileType[39][29] = SOLID;
  level.tileType[0][30] = 99;  // the floor row is never written
  // The initialisers are x, y, used and text. Slots 0 and 2 stay unused and slot 4 has used 0, so
  // just slots 1 and 3 may produce a line.
  helpSigns[1] = {32, 48, 1, "first"};
  helpSigns[3] = {0, 464, 1, " starts with a blank"};
  helpSigns[4] = {5, 6, 0, "unused"};
  level.WriteLevelFile();

  const std::string file = ReadFile("myLevels/Full.txt");
  EXPECT_EQ(file.substr(0, 9), "-3 108 0 ");
  const std::size_t gridEnd = file.find("NEXTMAP");
  ASSERT_NE(gridEnd, std::string::npos);
  // Eight characters back from NEXTMAP: a blank, "35", a blank, "1", a blank and CRLF. This shows
  // that the last pair keeps its trailing blank and that nothing sits between the grid and the
  // first keyword.
  EXPECT_EQ(file.substr(gridEnd - 8, 8), " 35 1 \r\n");
  EXPECT_EQ(file.substr(gridEnd),
            "NEXTMAP\r\nLevel 02\r\n"
            "HELPSIGN 32 48 first\r\n"
            "HELPSIGN 0 464  starts with a blank\r\n"
            "NIGHTTIME\r\n"
            "WORLD 4\r\n"
            "END");
}

TEST_F(LevelFileTest, WriteThenReadGivesBackEveryFieldAndSign) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      // Columns and rows have different weights so that swapped indexes show up: cell [0][1] gets
      // -6 while cell [1][0] gets 0. The types below do the same, with 3 and 1.
      level.tileGraphic[c][r] = (c * 7 + r) % 43 - 7;  // -7..35
      level.tileType[c][r] = (c + r * 3) % 22;
    }
  }
  level.tileType[5][5] = TELEPORT_1 + 3;
  std::strcpy(level.name, "Round");
  std::strcpy(level.nextMap, "Next level with spaces");
  level.nightOn = 1;
  level.world = CLASSIC;
  // 79 characters plus the terminator are the 80 bytes copied below, so this sign tests the
  // longest text without a cut.
  const std::string longText(79, 'z');
  helpSigns[0] = {16, 32, 1, " leading blank"};
  helpSigns[2] = {624, 464, 1, ""};
  std::memcpy(helpSigns[4].text, longText.c_str(), 80);
  helpSigns[4].x = 100;
  helpSigns[4].y = 200;
  helpSigns[4].used = 1;
  level.WriteLevelFile();

  // The load goes into the same live object, so the expected values have to be copied out before
  // it is overwritten.
  const auto written = std::make_unique<LevelRecord>(level);
  FillLevel(level, 9, 9);
  std::strcpy(level.nextMap, "stale");
  level.nightOn = 0;
  level.world = 3;
  // Fills the table with nonzero rubbish. Three signs are written, from slots 0, 2 and 4, and they
  // come back in slots 0 to 2, so slots 3 and 4 read as unused only if the loader clears the table
  // first.
  std::memset(helpSigns, 0x55, sizeof(helpSigns));
  Load("Round");

  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      ASSERT_EQ(level.tileGraphic[c][r], written->tileGraphic[c][r]) << c << "," << r;
      ASSERT_EQ(level.tileType[c][r], written->tileType[c][r]) << c << "," << r;
      ASSERT_EQ(level.holeTimer[c][r], 0);
      ASSERT_EQ(level.tileFlags[c][r], 0);
    }
    // The row below the last stored one is not in the file; the loader has to set it to SOLID
    // itself.
    EXPECT_EQ(level.tileType[c][LEVEL_ROWS], SOLID);
  }
  EXPECT_STREQ(level.nextMap, "Next level with spaces");
  EXPECT_EQ(level.nightOn, 1);
  EXPECT_EQ(level.world, CLASSIC);
  // Signs come back in file order, which is table order.
  EXPECT_EQ(helpSigns[0].used, 1);
  EXPECT_EQ(helpSigns[0].x, 16);
  EXPECT_EQ(helpSigns[0].y, 32);
  EXPECT_STREQ(helpSigns[0].text, " leading blank");
  EXPECT_EQ(helpSigns[1].x, 624);
  EXPECT_EQ(helpSigns[1].y, 464);
  EXPECT_STREQ(helpSigns[1].text, "");
  EXPECT_EQ(helpSigns[2].x, 100);
  EXPECT_STREQ(helpSigns[2].text, longText.c_str());
  EXPECT_EQ(helpSigns[3].used, 0);
  EXPECT_EQ(helpSigns[4].used, 0);

  EXPECT_EQ(ReadFile("load_debug.txt"), "Loading ... Round\r\nFound NEXTMAP...:  Next level with spaces\r\n");
}

TEST_F(LevelFileTest, SixHelpSignsFillTheFiveSlotsInFileOrder) {
  std::string file = Grid(1200);
  for (int i = 0; i < 6; ++i) {
    // For i = 3 this gives "HELPSIGN 48 35 sign 3". One blank separates the second number from the
    // text and is not part of it.
    file += "HELPSIGN " + std::to_string(16 * i) + " " + std::to_string(32 + i) + " sign " + std::to_string(i) + "\r\n";
  }
  file += "WORLD 2\r\nEND";
  WriteFile("myLevels/Signs.txt", file);
  Load("Signs");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(helpSigns[i].used, 1);
    EXPECT_EQ(helpSigns[i].x, 16 * i);
    EXPECT_EQ(helpSigns[i].y, 32 + i);
    EXPECT_EQ(std::string(helpSigns[i].text), "sign " + std::to_string(i));
  }
  EXPECT_EQ(level.world, SNOW);  // the sixth line's words were read and ignored
}

// Each case appends a tail to a complete grid, so the differences come from the keyword loop
// alone.
TEST_F(LevelFileTest, KeywordRulesOfTheReader) {
  struct Case {
    const char* what;
    std::string tail;  // after a full grid of zeros
    int world;
    int night;
    const char* nextMap;
    int signs;
  };
  // Two cases look alike but end differently. 39 letters joined to NIGHTTIME form one overlong
  // word, so night stays 0 and the following WORLD 2 still counts. After NEXTMAP, 79 characters
  // fill the name, and the NIGHTTIME joined to them is then read as a word of its own, giving
  // night 1. In the two bad WORLD cases night stays 0 because the loop has ended before NIGHTTIME.
  const std::string long79(79, 'a');
  const Case cases[] = {
      {"no WORLD line loads as forest", "END", FOREST, 0, "", 0},
      {"two NIGHTTIME lines", "NIGHTTIME\r\nNIGHTTIME\r\nWORLD 1\r\nEND", 1, 1, "", 0},
      {"keywords are case-sensitive", "world 3\r\nnighttime\r\nWORLD 4", 4, 0, "", 0},
      {"a word longer than 39 characters is no keyword",
       std::string(39, 'A') + "NIGHTTIME WORLD 2", 2, 0, "", 0},
      {"WORLD with no number keeps forest and ends the loop", "WORLD x NIGHTTIME", FOREST, 0, "", 0},
      {"a number too large keeps the old value", "WORLD 99999999999 NIGHTTIME", FOREST, 0, "", 0},
      {"a long next map gives its first 79 characters, the rest are words",
       "NEXTMAP\r\n" + long79 + "NIGHTTIME\r\nWORLD 3\r\nEND", 3, 1, long79.c_str(), 0},
      {"LF line ends are read too", "NEXTMAP\nCave\nHELPSIGN 1 2 hi\nWORLD 5\nEND", CLASSIC, 0, "Cave", 1},
      {"a sign last in the file is taken once", "WORLD 1\r\nHELPSIGN 16 32 last", 1, 0, "", 1},
      {"a sign ending in a line end is taken once", "WORLD 1\r\nHELPSIGN 16 32 last\r\n", 1, 0, "", 1},
      {"NEXTMAP at the very end stores nothing", "WORLD 1 NEXTMAP", 1, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("myLevels/Keys.txt", Grid(1200) + c.tail);
    std::memset(helpSigns, 0, sizeof(helpSigns));
    // World and night start at values that differ from the defaults, so a result of FOREST or 0
    // shows that the load reset them. The signs and the next map are cleared by hand here, to keep
    // one case from leaking into the next.
    level.world = 3;
    level.nightOn = 1;
    std::strcpy(level.nextMap, "");
    Load("Keys");
    EXPECT_EQ(level.world, c.world);
    EXPECT_EQ(level.nightOn, c.night);
    EXPECT_STREQ(level.nextMap, c.nextMap);
    // The flag is 0 or 1 after the clear above, so the sum is the number of signs taken.
    int used = 0;
    for (const HelpSign& s : helpSigns) used += s.used;
    EXPECT_EQ(used, c.signs);
  }
}

TEST_F(LevelFileTest, DamagedShortAndMissingFilesKeepTheCellsTheyCannotRead) {
  struct Case {
    const char* what;
    const char* name;
    std::string contents;  // empty with exists false: no file
    bool exists;
    int cellsRead;        // cells in column order whose picture and code come from the file
    int halfCell;         // a further cell whose picture only was read (-1: none)
    int world;
  };
  // In the damaged case seven pairs fill cells 0 to 6, then "5 x" supplies the picture of cell 7
  // but no code. Reading stops there: the next 100 pairs are not stored and WORLD 2 is not
  // reached, so the world is FOREST.
  const Case cases[] = {
      {"short file", "Short", Grid(10, 5, 2), true, 10, -1, FOREST},
      {"a word instead of a code", "Damaged", Grid(7, 5, 2) + "5 x " + Grid(100, 5, 2) + "WORLD 2", true, 7, 7,
       FOREST},
      {"an empty file", "Blank", "", true, 0, -1, FOREST},
      {"a missing file", "Missing", "", false, 0, -1, FOREST},
      {"a name that is not a plain file name", "../Escape", "", false, 0, -1, FOREST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.exists) WriteFile(std::string("myLevels/") + c.name + ".txt", c.contents);
    FillLevel(level, 9, 9);
    level.world = 3;
    Load(c.name);
    // Walks the cells in file order, column by column: i = 7 is column 0, row 7, and i = 30 is
    // column 1, row 0. Cells beyond the readable part must keep the 9 from `FillLevel`, while
    // timers and flags are cleared everywhere.
    for (int i = 0; i < LEVEL_COLUMNS * LEVEL_ROWS; ++i) {
      const int col = i / LEVEL_ROWS;
      const int row = i % LEVEL_ROWS;
      const bool read = i < c.cellsRead;
      ASSERT_EQ(level.tileGraphic[col][row], read || i == c.halfCell ? 5 : 9) << i;
      ASSERT_EQ(level.tileType[col][row], read ? 2 : 9) << i;
      ASSERT_EQ(level.holeTimer[col][row], 0) << i;
      ASSERT_EQ(level.tileFlags[col][row], 0) << i;
    }
    for (int col = 0; col < LEVEL_COLUMNS; ++col) ASSERT_EQ(level.tileType[col][LEVEL_ROWS], SOLID);
    EXPECT_EQ(level.world, c.world);
  }
  // A missing file in an existing directory is created empty; nothing is
  // created outside the level directory.
  EXPECT_TRUE(fs::exists("myLevels/Missing.txt"));
  EXPECT_EQ(fs::file_size("myLevels/Missing.txt"), 0u);
  // This is where "myLevels/../Escape.txt" would have landed.
  EXPECT_FALSE(fs::exists("Escape.txt"));
}

// Four files share one name and differ in their WORLD number, so the loaded world tells which path
// was opened.
TEST_F(LevelFileTest, PathRuleBySourceAndForAMultiplayerClient) {
  fs::create_directory("downloadLevels");
  fs::create_directory("spLevels");
  WriteFile("myLevels/Same.txt", Grid(1200) + "WORLD 0");
  WriteFile("downloadLevels/Same.txt", Grid(1200) + "WORLD 1");
  WriteFile("spLevels/Same.txt", Grid(1200) + "WORLD 2");
  WriteFile("Same.txt", Grid(1200) + "WORLD 3");
  struct Case {
    int source;
    int inGame;
    int host;
    int world;
  };
  // An unknown source, 7, falls back to myLevels. A client in a game (inGame 1, host 0) reads the
  // bare file name from the work directory whatever folder its source names, while the host still
  // uses the folder.
  const Case cases[] = {
      {CUSTOM, 0, 0, 0}, {DOWNLOADED, 0, 0, 1}, {SINGLE_PLAYER, 0, 0, 2}, {7, 0, 0, 0},
      {SINGLE_PLAYER, 1, 0, 3}, {SINGLE_PLAYER, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source * 100 + c.inGame * 10 + c.host);
    levelSource = c.source;
    netInGame = c.inGame;
    netIsHost = c.host;
    Load("Same");
    EXPECT_EQ(level.world, c.world);
  }
}

TEST_F(LevelFileTest, ANameWhosePathDoesNotFitIsRefusedNotCut) {
  // "myLevels/" + 70 characters is already 79, so the path with ".txt"
  // does not fit; a cut path would name this other file.
  const std::string name(70, 'n');
  // The decoy holds 1s and WORLD 4, so a load through a cut path would show as tile 1 instead of 9
  // and as world 4 instead of FOREST.
  WriteFile("myLevels/" + name, Grid(1200, 1, 1) + "WORLD 4");
  char path[LEVEL_PATH_SIZE];
  EXPECT_FALSE(BuildLevelLoadPath(name.c_str(), path));
  // A refused path comes back as an empty string, not as a partial one.
  EXPECT_STREQ(path, "");
  FillLevel(level, 9, 9);
  Load(name.c_str());
  EXPECT_EQ(level.tileGraphic[0][0], 9);
  EXPECT_EQ(level.world, FOREST);

  // The longest name that fits.
  const std::string longest(66, 'm');
  EXPECT_TRUE(BuildLevelLoadPath(longest.c_str(), path));
  EXPECT_EQ(std::string(path), "myLevels/" + longest + ".txt");

  // `level.name` still holds the 70 characters from `Load`, so this write must be refused too: the
  // decoy stays the single entry in the directory.
  level.WriteLevelFile();
  EXPECT_EQ(std::distance(fs::directory_iterator("myLevels"), fs::directory_iterator{}), 1);
}

TEST_F(LevelFileTest, OnlyPlainFileNamesArePaths) {
  struct Case {
    const char* name;
    bool plain;
  };
  // Dots are refused only when they are the whole name, "." or "..", so "Wow..nice" passes. The
  // empty name counts as plain here; the save turns it down separately.
  const Case cases[] = {
      {"Cave", true},        {"My level 2", true}, {"Wow..nice", true}, {"", true},
      {"a/b", false},        {"../up", false},     {"a\\b", false},     {"..", false},
      {".", false},          {"tab\there", false}, {"line\nbreak", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainLevelName(c.name), c.plain) << c.name;
  // With no terminator anywhere in the buffer, the check must stop at LEVEL_NAME_SIZE and answer
  // false.
  char unterminated[LEVEL_NAME_SIZE];
  std::memset(unterminated, 'x', sizeof(unterminated));
  EXPECT_FALSE(IsPlainLevelName(unterminated));
}

TEST_F(LevelFileTest, APreviewLoadSkipsNextMapAndSignsAndLogsAsTemp) {
  // The sign's text is itself a keyword. A normal load would swallow it as text, but a preview
  // load does not treat HELPSIGN as a keyword, so NIGHTTIME takes effect and proves the skip.
  WriteFile("myLevels/Preview.txt",
            Grid(1200, 3, 1) + "NEXTMAP\r\nElsewhere\r\nHELPSIGN 16 16 NIGHTTIME\r\nWORLD 2\r\nEND");
  std::strcpy(level.nextMap, "kept");
  auto preview = std::make_unique<LevelRecord>();
  std::strcpy(preview->name, "Preview");
  preview->recordTime = 55;
  // The flag covers one load: the loader sets it back to 0, and the next load is a normal one
  // unless it is set again.
  levelPreviewLoad = 1;
  preview->LoadLevelFile();
  EXPECT_EQ(levelPreviewLoad, 0);
  EXPECT_EQ(preview->tileGraphic[10][10], 3);
  EXPECT_EQ(preview->world, SNOW);
  EXPECT_EQ(preview->nightOn, 1);  // the sign's text was read as words
  // The preview keeps its own record time, and the absent my_records.dat below shows that the
  // record file was not created along the way.
  EXPECT_EQ(preview->recordTime, 55);
  EXPECT_STREQ(level.nextMap, "kept");
  for (const HelpSign& s : helpSigns) EXPECT_EQ(s.used, 0);
  EXPECT_EQ(ReadFile("load_debug.txt"), "Loading ... TEMP Preview\r\n");
  EXPECT_FALSE(fs::exists("my_records.dat"));
}

TEST_F(LevelFileTest, ALoadOfTheLiveLevelFetchesItsRecordTime) {
  // The record file alternates a name line and a time line, so "Timed" finds 4321. A name without
  // an entry gives 0, not the previous value, which is why 7 is put back before the second load.
  WriteFile("my_records.dat", "Other\r\n100\r\nTimed\r\n4321\r\n");
  WriteFile("myLevels/Timed.txt", Grid(1200));
  level.recordTime = 7;
  Load("Timed");
  EXPECT_EQ(level.recordTime, 4321);
  level.recordTime = 7;
  WriteFile("myLevels/Untimed.txt", Grid(1200));
  Load("Untimed");
  EXPECT_EQ(level.recordTime, 0);
}

// An empty file still counts as existing, and asking about a missing one must leave the directory
// unchanged.
TEST_F(LevelFileTest, FileExistsNeitherCreatesNorCountsDirectories) {
  WriteFile("myLevels/Here.txt", "");
  EXPECT_EQ(FileExists("myLevels/Here.txt"), 1);
  EXPECT_EQ(FileExists("myLevels/Gone.txt"), 0);
  EXPECT_FALSE(fs::exists("myLevels/Gone.txt"));
  EXPECT_EQ(FileExists("nowhere/Gone.txt"), 0);
  EXPECT_EQ(FileExists("myLevels"), 0);
}

// Adds nothing to the fixture; it gives the save tests a suite name of their own.
class SaveLevelUniqueTest : public LevelFileTest {};

// The search tries the plain name, then appends 1, 2 and so on, and stops at the first free one:
// with Cave, Cave1 and Cave3 present it saves Cave2.
TEST_F(SaveLevelUniqueTest, AFreeNameIsFoundByCounting) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;
    const char* saved;
  };
  const Case cases[] = {
      {"free name", {}, "Cave"},
      {"Cave taken", {"Cave"}, "Cave1"},
      {"Cave and Cave1 taken", {"Cave", "Cave1"}, "Cave2"},
      {"a gap is not filled", {"Cave", "Cave1", "Cave3"}, "Cave2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh directory, the file saved by one case would count as a taken name in the
    // next.
    fs::remove_all("myLevels");
    fs::create_directory("myLevels");
    for (const std::string& e : c.existing) WriteFile("myLevels/" + e + ".txt", "old");
    std::strcpy(level.name, "Cave");
    levelHasFile = 0;
    level.SaveLevelUnique(level.name);
    EXPECT_STREQ(level.name, c.saved);
    EXPECT_EQ(ReadFile(std::string("myLevels/") + c.saved + ".txt").substr(0, 4), "0 0 ");
    for (const std::string& e : c.existing) EXPECT_EQ(ReadFile("myLevels/" + e + ".txt"), "old");
  }
}

TEST_F(SaveLevelUniqueTest, ALevelWithAFileIsSavedInPlace) {
  WriteFile("myLevels/Cave.txt", "old");
  std::strcpy(level.name, "Cave");
  // The first save has no file of its own yet, so it searches and moves to Cave1. Once
  // `levelHasFile` is 1, the second save overwrites Cave1 instead of going on to Cave2.
  level.SaveLevelUnique(level.name);
  EXPECT_STREQ(level.name, "Cave1");
  levelHasFile = 1;  // as the file panel sets it after a save
  level.world = FIRE;
  level.SaveLevelUnique(level.name);
  EXPECT_STREQ(level.name, "Cave1");
  EXPECT_NE(ReadFile("myLevels/Cave1.txt").find("WORLD 3"), std::string::npos);
  EXPECT_FALSE(fs::exists("myLevels/Cave2.txt"));
  EXPECT_EQ(ReadFile("myLevels/Cave.txt"), "old");
}

TEST_F(SaveLevelUniqueTest, TheChosenNameReachesTheBufferAndTheLiveLevel) {
  WriteFile("myLevels/Hill.txt", "old");
  // The caller's buffer is separate from `level.name` here, and the numbered name must be written
  // back to both.
  char buffer[LEVEL_NAME_SIZE] = "Hill";
  std::strcpy(level.name, "Something else");
  level.SaveLevelUnique(buffer);
  EXPECT_STREQ(buffer, "Hill1");
  EXPECT_STREQ(level.name, "Hill1");
  EXPECT_TRUE(fs::exists("myLevels/Hill1.txt"));
}

TEST_F(SaveLevelUniqueTest, NothingIsWrittenForAnEmptyNameOrOverAFileWhenEscEndsTheSearch) {
  // This is the path an empty name would produce, so a save that went ahead would replace this
  // file or add a second one.
  WriteFile("myLevels/.txt", "old");
  level.name[0] = '\0';
  level.SaveLevelUnique(level.name);
  EXPECT_EQ(std::distance(fs::directory_iterator("myLevels"), fs::directory_iterator{}), 1);
  EXPECT_STREQ(level.name, "");

  WriteFile("myLevels/Cave.txt", "old");
  WriteFile("myLevels/Cave1.txt", "old1");
  std::strcpy(level.name, "Cave");
  // Cave and Cave1 are both taken, so a full search would reach Cave2. With ESC held it gives up,
  // and the level keeps the name it started with.
  host::SetKeyHeld(VK_ESCAPE, true);
  level.SaveLevelUnique(level.name);
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(ReadFile("myLevels/Cave.txt"), "old");
  EXPECT_EQ(ReadFile("myLevels/Cave1.txt"), "old1");
  EXPECT_FALSE(fs::exists("myLevels/Cave2.txt"));
  EXPECT_STREQ(level.name, "Cave");

  // ESC does not matter when the name is free.
  std::strcpy(level.name, "Free");
  host::SetKeyHeld(VK_ESCAPE, true);
  level.SaveLevelUnique(level.name);
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_TRUE(fs::exists("myLevels/Free.txt"));
}

TEST_F(SaveLevelUniqueTest, ANumberedNameThatNoLongerFitsIsNotSaved) {
  // Any appended digit makes the path 80 characters, which no longer fits. The save must then
  // store nothing and leave the name without a digit.
  const std::string longest(66, 'q');  // "myLevels/" + 66 + ".txt" is 79 characters
  WriteFile("myLevels/" + longest + ".txt", "old");
  std::strcpy(level.name, longest.c_str());
  level.SaveLevelUnique(level.name);
  EXPECT_EQ(ReadFile("myLevels/" + longest + ".txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator("myLevels"), fs::directory_iterator{}), 1);
  EXPECT_EQ(std::string(level.name), longest);
}

TEST_F(SaveLevelUniqueTest, AMissingLevelDirectoryIsMadeByTheFirstSave) {
  fs::remove_all("myLevels");
  std::strcpy(level.name, "Cave");
  EXPECT_EQ(level.SaveLevelUnique(level.name), 1);
  EXPECT_STREQ(level.name, "Cave");
  EXPECT_EQ(ReadFile("myLevels/Cave.txt").substr(0, 4), "0 0 ");
}

// The return value is 1 when a file was stored and 0 when it was not. The cases go through the
// ways a save can end without a file.
TEST_F(SaveLevelUniqueTest, ASaveThatStoresNothingSaysSo) {
  // "myLevels" is a plain file: there is no directory to write into.
  fs::remove_all("myLevels");
  WriteFile("myLevels", "not a directory");
  std::strcpy(level.name, "Cave");
  EXPECT_EQ(level.SaveLevelUnique(level.name), 0);
  EXPECT_EQ(ReadFile("myLevels"), "not a directory");
  // The plain file has to go before a directory of the same name can be made.
  fs::remove("myLevels");

  // A level file that cannot be opened for writing.
  fs::create_directory("myLevels");
  // A directory in the place of the level file makes opening it for writing fail. `levelHasFile`
  // is 1 so that the save goes straight to that path instead of searching for Cave1.
  fs::create_directory("myLevels/Cave.txt");
  levelHasFile = 1;
  EXPECT_EQ(level.SaveLevelUnique(level.name), 0);
  EXPECT_TRUE(fs::is_directory("myLevels/Cave.txt"));

  // No name, no free name that fits, ESC ending the search: nothing stored.
  levelHasFile = 0;
  level.name[0] = '\0';
  EXPECT_EQ(level.SaveLevelUnique(level.name), 0);
  std::strcpy(level.name, std::string(66, 'q').c_str());
  WriteFile("myLevels/" + std::string(66, 'q') + ".txt", "old");
  EXPECT_EQ(level.SaveLevelUnique(level.name), 0);
  WriteFile("myLevels/Hill.txt", "old");
  std::strcpy(level.name, "Hill");
  host::SetKeyHeld(VK_ESCAPE, true);
  EXPECT_EQ(level.SaveLevelUnique(level.name), 0);
  host::SetKeyHeld(VK_ESCAPE, false);

  // Shows that saving works again in this same directory, so the zeros above came from their own
  // conditions.
  std::strcpy(level.name, "Free");
  EXPECT_EQ(level.SaveLevelUnique(level.name), 1);
}

}  // namespace
