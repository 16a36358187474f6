/*
 * Checks the two kinds of local file the game keeps: the player info with gold and cheat states,
 * and the record times with one file for each level source. Most tests write a file as exact
 * bytes, call one function and compare the globals and the bytes left on disk. Submitting a time
 * joins both parts: it looks the level up, replaces or adds its record, and on the first
 * completion of a campaign level banks the gold and saves the player info. levelSource picks the
 * records file and so must be set before a lookup or a submission. A last test goes through the
 * whole start-up instead of single calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/cheats.h"
#include "frontend/localFiles.h"
#include "game/hud.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using testSupport::ReadFile;
using testSupport::WriteFile;

// The parameter accepts only a literal of ten characters plus its terminator, so a field of the
// wrong length does not compile. The explicit length keeps the zero bytes inside, where a plain
// conversion would stop at the first.
std::string Field(const char (&bytes)[11]) { return std::string(bytes, 10); }

class LocalFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCheatStates();
    ResetLevel();
    ResetPlayFrame();
    ResetHud();
    host::ReleaseAllKeys();
  }
  void TearDown() override {
    ResetCheatStates();
    host::ReleaseAllKeys();
  }
  // The files have relative names, and gtest builds a new fixture for each test, so no test sees
  // what another one wrote.
  testSupport::ScopedWorkDir dir;
};

TEST_F(LocalFilesTest, PlayerInfoFieldsReuseOneBuffer) {
  struct Case {
    const char* what;
    int gold;
    int firstCheats[3];
    std::string expectedStart;  // the first four fields
    int goldBack;
  };
  // The fields share one buffer that is not cleared, so each keeps the tail of earlier text. After
  // 1234, writing -1 and its zero covers 123 and leaves the 4. The literals are split after \0
  // because \04 in one piece would be read as a single octal escape.
  const Case cases[] = {
      {"gold 1234, nothing bought", 1234, {-1, -1, -1},
       Field("1234\0\0\0\0\0\0") + Field("-1\0" "4\0\0\0\0\0\0") + Field("-1\0" "4\0\0\0\0\0\0") +
           Field("-1\0" "4\0\0\0\0\0\0"),
       1234},
      {"nine digits, then short states", 123456789, {1, 0, -1},
       Field("123456789\0") + Field("1\0" "3456789\0") + Field("0\0" "3456789\0") + Field("-1\0" "456789\0"),
       123456789},
      {"gold beyond nine digits is kept at the largest", 2000000000, {1, 1, 1},
       Field("999999999\0") + Field("1\0" "9999999\0") + Field("1\0" "9999999\0") + Field("1\0" "9999999\0"),
       999999999},
      {"negative gold is stored as none", -5, {0, 0, 0},
       Field("0\0\0\0\0\0\0\0\0\0") + Field("0\0\0\0\0\0\0\0\0\0") + Field("0\0\0\0\0\0\0\0\0\0") +
           Field("0\0\0\0\0\0\0\0\0\0"),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    goldAvailable = c.gold;
    for (int& s : cheatStates) s = CHEAT_NOT_BOUGHT;
    for (int i = 0; i < 3; ++i) cheatStates[i] = c.firstCheats[i];
    SavePlayerInfo();
    const std::string file = ReadFile(PLAYER_INFO_FILE);
    // There are 16 fields of ten bytes, one for the gold and one for each cheat.
    ASSERT_EQ(file.size(), 160u);
    EXPECT_EQ(file.substr(0, 40), c.expectedStart);

    // The states are copied before they are overwritten. 42 and 7 are not among the saved values,
    // so what is found after loading must have come from the file.
    const int saved[CHEAT_COUNT] = {cheatStates[0], cheatStates[1], cheatStates[2]};
    goldAvailable = 42;
    for (int& s : cheatStates) s = 7;
    LoadPlayerInfo();
    EXPECT_EQ(goldAvailable, c.goldBack);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cheatStates[i], saved[i]);
    for (int i = 3; i < CHEAT_COUNT; ++i) EXPECT_EQ(cheatStates[i], CHEAT_NOT_BOUGHT);
  }
}

TEST_F(LocalFilesTest, TheWorkedExampleIsExactlyTheseBytes) {
  goldAvailable = 1234;
  SavePlayerInfo();
  std::string expected = Field("1234\0\0\0\0\0\0");
  // Each cheat field holds the same bytes: the leftover 4 lies behind the terminator of -1 and is
  // not touched by the next -1.
  for (int i = 0; i < CHEAT_COUNT; ++i) expected += Field("-1\0" "4\0\0\0\0\0\0");
  EXPECT_EQ(ReadFile(PLAYER_INFO_FILE), expected);
}

TEST_F(LocalFilesTest, ReadingPlayerInfoStaysInsideEachField) {
  // A field filled with digits must not run on into the next one.
  std::string file = "1234567890" + Field("1\0\0\0\0\0\0\0\0\0");
  file += Field("  -1\0\0\0\0\0\0");  // leading blanks as the C reader takes them
  file += Field("junk\0\0\0\0\0\0");  // no number: the value stays
  file += "0\0\0";                    // a field cut short: it and the rest stay
  WriteFile(PLAYER_INFO_FILE, file);
  // These two states are set to something other than the default, so a value that stays can be
  // told from one that is reset. The cut field begins with 0, yet state 3 must remain on.
  cheatStates[2] = CHEAT_OFF;
  cheatStates[3] = CHEAT_ON;
  LoadPlayerInfo();
  // The first field has no terminator. Read on its own it is 1234567890, which is lowered to
  // 999999999; running on into the next field would add its 1 as a further digit.
  EXPECT_EQ(goldAvailable, GOLD_MAX);  // ten digits: more than the writer stores
  EXPECT_EQ(cheatStates[0], CHEAT_ON);
  EXPECT_EQ(cheatStates[1], CHEAT_NOT_BOUGHT);
  EXPECT_EQ(cheatStates[2], CHEAT_OFF);
  EXPECT_EQ(cheatStates[3], CHEAT_ON);
  for (int i = 4; i < CHEAT_COUNT; ++i) EXPECT_EQ(cheatStates[i], CHEAT_NOT_BOUGHT);
}

TEST_F(LocalFilesTest, GoldIsReadAsTheWriterStoresIt) {
  // Gold is never negative and never more than nine digits, however the
  // file was edited.
  struct Case {
    const char* field;
    int gold;
  };
  const Case cases[] = {
      {"-500", 0}, {"-1", 0}, {"-999999999", 0}, {"0", 0}, {"250", 250}, {"999999999", GOLD_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string field(c.field);
    // The text is padded to a full field, and 150 zero bytes follow for the cheats. Those fields
    // hold no number, so they change no state.
    field.resize(10, '\0');
    WriteFile(PLAYER_INFO_FILE, field + std::string(150, '\0'));
    goldAvailable = 42;
    LoadPlayerInfo();
    EXPECT_EQ(goldAvailable, c.gold);
  }
}

TEST_F(LocalFilesTest, AMissingPlayerInfoKeepsTheDefaultsAndIsNotCreated) {
  goldAvailable = 5;
  LoadPlayerInfo();
  EXPECT_EQ(goldAvailable, 5);
  EXPECT_EQ(cheatStates[0], CHEAT_NOT_BOUGHT);
  // Reading the player info leaves no file behind, unlike LookupRecordTime, which creates an empty
  // records file when there is none.
  EXPECT_FALSE(fs::exists(PLAYER_INFO_FILE));
}

TEST_F(LocalFilesTest, LookupTakesTheFirstExactNameOfTheCurrentSource) {
  // An entry is a name line followed by a time line. Beta is there twice to show that the first
  // one counts, and beta shows that case matters. The campaign file uses bare line feeds, which
  // are accepted as well.
  WriteFile("my_records.dat", "Alpha\r\n900\r\nBeta\r\n1200\r\nBeta\r\n800\r\nbeta\r\n5\r\n");
  WriteFile("my_recordsS.dat", "Alpha\n33\n");
  struct Case {
    int source;
    const char* name;
    int found;
    int time;
  };
  const Case cases[] = {
      {CUSTOM, "Alpha", 1, 900}, {CUSTOM, "Beta", 1, 1200}, {CUSTOM, "beta", 1, 5},
      {CUSTOM, "Alph", 0, -1},   {CUSTOM, "", 0, -1},       {SINGLE_PLAYER, "Alpha", 1, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in source " + std::to_string(c.source));
    levelSource = c.source;
    // The time starts at -1, a value no file holds, so a failed lookup is seen to leave the
    // caller's variable alone.
    std::int32_t time = -1;
    EXPECT_EQ(LookupRecordTime(c.name, time), c.found);
    EXPECT_EQ(time, c.time);
  }
}

TEST_F(LocalFilesTest, LookupCreatesAMissingRecordsFileAndStopsAtTextThatIsNoEntry) {
  levelSource = DOWNLOADED;
  std::int32_t time = -1;
  EXPECT_EQ(LookupRecordTime("Any", time), 0);
  EXPECT_TRUE(fs::exists("my_recordsD.dat"));
  EXPECT_EQ(ReadFile("my_recordsD.dat"), "");

  WriteFile("my_recordsD.dat", "Alpha\r\n900\r\nnot an entry\r\nGamma\r\n50\r\n");
  EXPECT_EQ(LookupRecordTime("Alpha", time), 1);
  // The scan takes lines in pairs. The text line is paired with Gamma, which is no number, so the
  // scan ends there and the real Gamma entry is not reached. The time still holds 900 from the
  // call before.
  EXPECT_EQ(LookupRecordTime("Gamma", time), 0);
  EXPECT_EQ(time, 900);

  host::SetKeyHeld(VK_ESCAPE, true);
  // Alpha is the first entry and was found a moment ago, so the 0 comes from the held key alone.
  // Callers cannot tell this from a name that is not in the file.
  EXPECT_EQ(LookupRecordTime("Alpha", time), 0);
}

TEST_F(LocalFilesTest, ReplacementGivesEveryEntryOfTheNameTheNewTime) {
  WriteFile("my_records.dat", "Alpha\r\n900\r\nBeta\r\n1200\r\nBeta\r\n800\r\n");
  ReplaceRecordTime("Beta", 1000);
  const std::string expected = "Alpha\r\n900\r\nBeta\r\n1000\r\nBeta\r\n1000\r\n";
  EXPECT_EQ(ReadFile("my_records.dat"), expected);
  // The scratch file is left in place after the replacement, with the same contents as the
  // records.
  EXPECT_EQ(ReadFile(TEMP_RECORDS_FILE), expected);
}

TEST_F(LocalFilesTest, ReplacementCarriesOverTextThatIsNoEntry) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // Replacement works on entries up to the first text that is none, then copies the rest as it
  // stands. In the first case the second Beta keeps its 50 for that reason. A tail behind a time
  // is kept and only the number changes, while a time that ends the file without a line end is
  // given one.
  const Case cases[] = {
      {"a line that is no entry, and entries after it",
       "Beta\r\n1200\r\ngarbage line\r\nnot a number\r\nBeta\r\n50\r\n",
       "Beta\r\n700\r\ngarbage line\r\nnot a number\r\nBeta\r\n50\r\n"},
      {"a name line at the end without its time", "Beta\r\n1200\r\nDangling", "Beta\r\n700\r\nDangling"},
      {"a long tail after a time", "Beta\r\n1200 " + std::string(30, 't') + "\r\nAlpha\r\n3\r\n",
       "Beta\r\n700 " + std::string(30, 't') + "\r\nAlpha\r\n3\r\n"},
      {"a time without a line end gets one", "Beta\r\n1200", "Beta\r\n700\r\n"},
      {"a last time without a line end", "Beta\r\n1200\r\nAlpha\r\n3", "Beta\r\n700\r\nAlpha\r\n3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("my_records.dat", c.before);
    ReplaceRecordTime("Beta", 700);
    EXPECT_EQ(ReadFile("my_records.dat"), c.after);
  }
}

TEST_F(LocalFilesTest, ReplacementLeavesTheRecordsAsTheyWereWhenTheScratchCopyFails) {
  const std::string records = "Alpha\r\n900\r\nBeta\r\n1200\r\n";
  WriteFile("my_records.dat", records);
  // A directory under the scratch file's name makes writing it fail. The records must then stay
  // whole, so they may not be emptied or rewritten before the scratch copy has succeeded.
  fs::create_directory(TEMP_RECORDS_FILE);  // cannot be written as a file
  ReplaceRecordTime("Beta", 1);
  EXPECT_EQ(ReadFile("my_records.dat"), records);
}

class SubmitRecordTimeTest : public LocalFilesTest {
 protected:
  // Stands for finishing a level in the given time. The banner counter is cleared first, so a
  // value of 500 afterwards belongs to this completion. The level's gold is not set here and stays
  // what the test gave it.
  void Complete(const char* name, int ticks) {
    std::strcpy(level.name, name);
    levelTimerFrames = ticks;
    recordBannerFrames = 0;
    EXPECT_EQ(SubmitRecordTime(level.name), 0);
  }
};

TEST_F(SubmitRecordTimeTest, AFasterTimeReplacesTheRecordWithTheBanner) {
  WriteFile("my_records.dat", "Alpha\r\n900\r\nBeta\r\n1200\r\n");
  // Only a smaller time is a record. For an equal one nothing may be written, which the missing
  // scratch file shows.
  Complete("Beta", 1200);  // equal: nothing
  EXPECT_EQ(recordBannerFrames, 0);
  EXPECT_EQ(ReadFile("my_records.dat"), "Alpha\r\n900\r\nBeta\r\n1200\r\n");
  EXPECT_FALSE(fs::exists(TEMP_RECORDS_FILE));

  Complete("Beta", 1100);
  EXPECT_EQ(recordBannerFrames, 500);
  EXPECT_EQ(ReadFile("my_records.dat"), "Alpha\r\n900\r\nBeta\r\n1100\r\n");
  EXPECT_EQ(ReadFile(TEMP_RECORDS_FILE), "Alpha\r\n900\r\nBeta\r\n1100\r\n");
}

TEST_F(SubmitRecordTimeTest, AnEntryAppendedAfterAReplacementStaysAnEntryOfItsOwn) {
  // The last time of the file had no line end: the replacement gives it one,
  // so the next level's entry is found and its gold banked only once.
  levelSource = SINGLE_PLAYER;
  WriteFile("my_recordsS.dat", "Level 01\r\n3000");
  Complete("Level 01", 2000);
  level.goldCount = 12;
  Complete("Level 02", 1500);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "Level 01\r\n2000\r\nLevel 02\r\n1500\r\n");
  std::int32_t time = 0;
  EXPECT_EQ(LookupRecordTime("Level 02", time), 1);
  EXPECT_EQ(time, 1500);
  // Level 01 already had a record, so the 12 gold came from the first completion of Level 02. This
  // slower run must find that entry; if it had been joined to the line before, the gold would rise
  // to 24.
  Complete("Level 02", 1600);
  EXPECT_EQ(goldAvailable, 12);
}

TEST_F(SubmitRecordTimeTest, AFileWithoutAFinalLineEndTakesTheNewEntryOnALineOfItsOwn) {
  // Edited by hand, the file ends without a line end: the first new entry
  // starts on its own line, is found again, and its gold is banked once.
  levelSource = SINGLE_PLAYER;
  WriteFile("my_recordsS.dat", "Level 01\r\n1234");
  level.goldCount = 10;
  // The first run adds the entry and banks 10, and the two slower ones change nothing. If the
  // entry were glued to 1234 it would not be found, and three runs would bank 30.
  for (int ticks : {900, 950, 980}) Complete("Level 02", ticks);
  EXPECT_EQ(goldAvailable, 10);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "Level 01\r\n1234\r\nLevel 02\r\n900\r\n");
  std::int32_t time = 0;
  EXPECT_EQ(LookupRecordTime("Level 01", time), 1);
  EXPECT_EQ(time, 1234);
  EXPECT_EQ(LookupRecordTime("Level 02", time), 1);
  EXPECT_EQ(time, 900);
}

TEST_F(SubmitRecordTimeTest, TextThatFormsNoEntryNeverHidesTheNewEntry) {
  // The scan stops at such text: an entry appended after it would never be
  // found, and every completion would bank the level's gold again.
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // The new entry goes in front of the text that stops the scan, not at the end of the file. With
  // a blank line last, it is put between 3000 and that line; when the first name has no time, it
  // becomes the first entry.
  const Case cases[] = {
      {"a name line without its time first (found by fuzzing)", "Lev76\r\nLevel 02\r\n4100\r\n",
       "Level 02\r\n900\r\nLev76\r\nLevel 02\r\n4100\r\n"},
      {"a blank line at the end", "Level 01\r\n3000\r\n\r\n", "Level 01\r\n3000\r\nLevel 02\r\n900\r\n\r\n"},
      {"a name without its time at the end", "Level 01\r\n3000\r\nNotes\r\n",
       "Level 01\r\n3000\r\nLevel 02\r\n900\r\nNotes\r\n"},
      {"a time line with a long tail", "Level 01\r\n3000 " + std::string(25, 'x') + "\r\n",
       "Level 02\r\n900\r\nLevel 01\r\n3000 " + std::string(25, 'x') + "\r\n"},
  };
  levelSource = SINGLE_PLAYER;
  level.goldCount = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The gold is set back for each case, as the banked amounts would otherwise add up over the
    // table.
    goldAvailable = 0;
    WriteFile("my_recordsS.dat", c.before);
    for (int ticks : {900, 950, 980}) Complete("Level 02", ticks);
    EXPECT_EQ(goldAvailable, 10);
    EXPECT_EQ(ReadFile("my_recordsS.dat"), c.after);
    std::int32_t time = 0;
    EXPECT_EQ(LookupRecordTime("Level 02", time), 1);
    EXPECT_EQ(time, 900);
  }
  // The entries that were found before still are.
  std::int32_t time = 0;
  // The file is the one from the last case. Level 01 is the entry with the long tail, which now
  // comes second and is still read as 3000.
  EXPECT_EQ(LookupRecordTime("Level 01", time), 1);
  EXPECT_EQ(time, 3000);
}

TEST_F(SubmitRecordTimeTest, TheFirstCompletionOfACampaignLevelBanksItsGoldOnce) {
  levelSource = SINGLE_PLAYER;
  goldAvailable = 100;
  level.goldCount = 12;
  Complete("Level 01", 3000);
  EXPECT_EQ(recordBannerFrames, 500);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "Level 01\r\n3000\r\n");
  EXPECT_EQ(goldAvailable, 112);
  // The banked gold is written out at once: 100 + 12 makes 112. The length argument keeps the zero
  // in the expected text, so the terminator is checked too.
  EXPECT_EQ(ReadFile(PLAYER_INFO_FILE).substr(0, 4), std::string("112\0", 4));
  EXPECT_EQ(ReadFile(PLAYER_INFO_FILE).size(), 160u);

  Complete("Level 01", 2000);  // faster: a new record, no gold
  EXPECT_EQ(goldAvailable, 112);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "Level 01\r\n2000\r\n");
  Complete("Level 01", 2500);  // slower: nothing
  EXPECT_EQ(goldAvailable, 112);
  EXPECT_EQ(recordBannerFrames, 0);
}

TEST_F(SubmitRecordTimeTest, CustomAndDownloadedLevelsBankNothing) {
  level.goldCount = 12;
  for (int source : {CUSTOM, DOWNLOADED}) {
    levelSource = source;
    // The same name is used for both sources. Each has its own records file, so it counts as a new
    // record in both.
    Complete("Mine", 400);
    EXPECT_EQ(recordBannerFrames, 500);
    EXPECT_EQ(goldAvailable, 0);
  }
  EXPECT_EQ(ReadFile("my_records.dat"), "Mine\r\n400\r\n");
  EXPECT_EQ(ReadFile("my_recordsD.dat"), "Mine\r\n400\r\n");
  // The player info is saved only along with banked gold, so these completions do not create the
  // file.
  EXPECT_FALSE(fs::exists(PLAYER_INFO_FILE));
}

TEST_F(SubmitRecordTimeTest, ACheatThatIsOnStoresNothing) {
  levelSource = SINGLE_PLAYER;
  level.goldCount = 12;
  cheatStates[CHEAT_GHOST_MODE] = CHEAT_ON;
  Complete("Level 01", 3000);
  EXPECT_EQ(recordBannerFrames, 0);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "");
  EXPECT_EQ(goldAvailable, 0);

  // The run with the cheat left no record, so this one still counts as the first completion and
  // banks the gold.
  cheatStates[CHEAT_GHOST_MODE] = CHEAT_OFF;  // bought but off does not count
  Complete("Level 01", 3000);
  EXPECT_EQ(goldAvailable, 12);
}

TEST_F(SubmitRecordTimeTest, AnEmptyNameShowsTheBannerAndStoresNothing) {
  levelSource = SINGLE_PLAYER;
  level.goldCount = 12;
  Complete("", 100);
  EXPECT_EQ(recordBannerFrames, 500);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "");
  EXPECT_EQ(goldAvailable, 0);
}

TEST_F(SubmitRecordTimeTest, HoldingEscStoresAndBanksNothing) {
  levelSource = SINGLE_PLAYER;
  level.goldCount = 12;
  Complete("Level 01", 3000);
  ASSERT_EQ(goldAvailable, 12);

  // A held ESC makes the lookup answer 0 even for a level that has a record. Taken for a first
  // completion, that would add a second entry and bank the 12 gold again.
  host::SetKeyHeld(VK_ESCAPE, true);
  Complete("Level 01", 1000);
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "Level 01\r\n3000\r\n");
  EXPECT_EQ(goldAvailable, 12);
  EXPECT_EQ(recordBannerFrames, 0);
}

TEST_F(SubmitRecordTimeTest, BankedGoldStopsAtTheLargestStorableValue) {
  levelSource = SINGLE_PLAYER;
  // The sum would be 7 above the limit. The largest value has nine digits, which with the
  // terminator fill the ten byte field exactly.
  goldAvailable = GOLD_MAX - 5;
  level.goldCount = 12;
  Complete("Rich", 10);
  EXPECT_EQ(goldAvailable, GOLD_MAX);
  EXPECT_EQ(ReadFile(PLAYER_INFO_FILE).substr(0, 10), std::string("999999999\0", 10));
}

}  // namespace

#include "app/startup.h"
#include "common/cheatStates.h"
#include "host/ddraw.h"
#include "host/window.h"
#include "platform/display.h"

namespace {

class StartUpLocalFiles : public testSupport::StartupFixture {};

TEST_F(StartUpLocalFiles, StartUpNamesTheLiveLevelAndReadsTheBankedGold) {
  // The file has to be in place before InitGame, which reads it. The explicit length of ten keeps
  // the zero bytes of each field, and the loop starts at 1 because cheat 0 is already written as
  // on.
  std::string info = std::string("250\0\0\0\0\0\0\0", 10) + std::string("1\0\0\0\0\0\0\0\0\0", 10);
  for (int i = 1; i < CHEAT_COUNT; ++i) info += std::string("-1\0\0\0\0\0\0\0\0", 10);
  testSupport::WriteFile(PLAYER_INFO_FILE, info);
  InitGame();
  EXPECT_STREQ(level.name, "Bomb Wars");
  EXPECT_EQ(goldAvailable, 250);
  EXPECT_EQ(cheatStates[0], CHEAT_ON);
  EXPECT_EQ(cheatStates[1], CHEAT_NOT_BOUGHT);
}

}  // namespace
