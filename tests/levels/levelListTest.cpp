/*
 * Checks how the custom, downloaded and single-player level lists are built from directories on
 * disk. The tests lay out small files in a scratch working directory, call one or more of the List
 * functions and read back the globals these fill: levelSource, levelListCount and levelList. All
 * sources share those globals, so SetUp clears them first, and a later listing has to replace what
 * an earlier one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using testSupport::ReadFile;
using testSupport::WriteFile;

class LevelListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ReleaseAllKeys();
    ResetLevel();
    ResetLevelList();
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(LevelListTest, ListsLevelFilesInNameOrderWithTheirRecordTimes) {
  fs::create_directory("myLevels");
  WriteFile("myLevels/Cave.txt", "");
  WriteFile("myLevels/bridge.txt", "");
  // The mixed case matters: plain byte order would put bridge.txt after Cave.txt, while the list
  // has to ignore case.
  WriteFile("myLevels/Attic.txt", "");
  WriteFile("myLevels/notes.md", "");
  // The extension match is case-sensitive, so this file is left out and the count stays at 3.
  WriteFile("myLevels/SHOUT.TXT", "");
  // A record is two lines, the level name without .txt and then its time.
  WriteFile("my_records.dat", "Cave\r\n900\r\nAttic\r\n1500\r\n");
  WriteFile("my_recordsD.dat", "bridge\r\n77\r\n");

  ListCustomLevels();
  EXPECT_EQ(levelSource, CUSTOM);
  ASSERT_EQ(levelListCount, 3);
  EXPECT_STREQ(levelList[0].name, "Attic.txt");
  EXPECT_EQ(levelList[0].recordTime, 1500);
  EXPECT_STREQ(levelList[1].name, "bridge.txt");
  EXPECT_EQ(levelList[1].recordTime, 0);  // its time is in another source's file
  EXPECT_STREQ(levelList[2].name, "Cave.txt");
  EXPECT_EQ(levelList[2].recordTime, 900);
  EXPECT_STREQ(levelList[3].name, "");  // the spare entry
  EXPECT_EQ(levelList[3].recordTime, 0);
}

TEST_F(LevelListTest, EachSourceSwitchesLevelSourceEvenWhenItsDirectoryIsEmptyOrMissing) {
  fs::create_directory("myLevels");
  fs::create_directory("downloadLevels");
  WriteFile("myLevels/Cave.txt", "");
  WriteFile("downloadLevels/readme.md", "");
  ListCustomLevels();
  ASSERT_EQ(levelListCount, 1);

  ListDownloadedLevels();  // other files only
  EXPECT_EQ(levelSource, DOWNLOADED);
  EXPECT_EQ(levelListCount, 0);
  ASSERT_NE(levelList, nullptr);
  EXPECT_STREQ(levelList[0].name, "");

  ListSinglePlayerLevels();  // no directory at all
  EXPECT_EQ(levelSource, SINGLE_PLAYER);
  EXPECT_EQ(levelListCount, 0);
  EXPECT_STREQ(levelList[0].name, "");
  EXPECT_EQ(levelList[0].recordTime, 0);
}

TEST_F(LevelListTest, TheRecordLookupCreatesTheSourcesRecordsFile) {
  fs::create_directory("spLevels");
  WriteFile("spLevels/Level 01.txt", "");
  ListSinglePlayerLevels();
  ASSERT_EQ(levelListCount, 1);
  EXPECT_STREQ(levelList[0].name, "Level 01.txt");
  EXPECT_TRUE(fs::exists("my_recordsS.dat"));
  EXPECT_EQ(ReadFile("my_recordsS.dat"), "");
}

TEST_F(LevelListTest, ANameTooLongForAnEntryIsLeftOut) {
  fs::create_directory("myLevels");
  // The limit covers the whole file name: 76 + 4 = 80 is dropped, 75 + 4 = 79 still fits.
  const std::string tooLong = std::string(76, 'x') + ".txt";  // 80 characters
  const std::string longest = std::string(75, 'y') + ".txt";  // 79 characters
  WriteFile("myLevels/" + tooLong, "");
  WriteFile("myLevels/" + longest, "");
  ListCustomLevels();
  ASSERT_EQ(levelListCount, 1);
  EXPECT_EQ(std::string(levelList[0].name), longest);
  EXPECT_STREQ(levelList[1].name, "");
}

}  // namespace
