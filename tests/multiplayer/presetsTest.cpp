// Preset files, the preset listing, the preset panel and its tab.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/match.h"
#include "common/session.h"
#include "frontend/mainMenu.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/presets.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks that presets survive a trip to disk and back, that bad files and names change nothing,
// and that the panel loads and pages through what the listing found. The tests work on global
// state: four player setups, three option values, the listing and the mouse. Each fixture
// therefore resets these around a test and works in its own "presets" directory. File tests fill
// the globals, save or load, then compare bytes or records. Panel tests save numbered presets,
// list them, place a held click and call the draw or tab routine once per frame.
std::int32_t ReadInt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 0; b < 4; ++b) {
    // The cast to unsigned char comes first because plain char may be signed: 0xFF would otherwise
    // widen to 0xFFFFFFFF and overwrite the higher bytes already gathered.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
  }
  return static_cast<std::int32_t>(value);
}

// A value for every field of every slot, negatives and high bytes included.
std::int32_t Pattern(int slot, int field) {
  // Slot and field both enter the value, so a swapped slot or field shows up. Slot 1, field 9
  // gives -(0x02020000 + 9), while slot 1, field 10 stays positive.
  const std::int32_t base = (slot + 1) * 0x01010000 + field;
  return field % 3 == 0 ? -base : base;
}

void FillSetups() {
  for (int slot = 0; slot < 4; ++slot) {
    for (int i = 0; i < PLAYER_SETUP_FIELDS; ++i) {
      // setupFieldOrder gives the fields in file order, so index i here is also the field at byte
      // 4 * i of the slot's record.
      playerSetups[slot].*setupFieldOrder[i] = Pattern(slot, i);
    }
  }
}

// Indices of the three saved option fields.
constexpr int SAVED_LOAD_MAP_ITEMS = 17;
// Times 4, an index is a byte offset in slot 0's record: 18 is byte 72.
constexpr int SAVED_RESPAWN_ITEMS = 18;
constexpr int SAVED_INFINITE_ROPES = 20;

class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("presets");
    Restore();
  }
  void TearDown() override { Restore(); }
  static void Restore() { ResetMatchRecords(); }
  testSupport::ScopedWorkDir dir;
};

TEST_F(PresetFileTest, SavedBytesAreTheFourRecordsLittleEndianAndLoadBack) {
  FillSetups();
  loadMapItems = 0;
  respawnItems = 5;
  infiniteRopes = 1;
  ASSERT_TRUE(SavePresetFile("presets/ctf"));

  const std::string bytes = testSupport::ReadFile("presets/ctf");
  ASSERT_EQ(bytes.size(), 352u);
  for (int slot = 0; slot < 4; ++slot) {
    for (int i = 0; i < PLAYER_SETUP_FIELDS; ++i) {
      std::int32_t expected = Pattern(slot, i);
      // Saving puts the current option values in these three fields of slot 0, so the pattern is
      // expected there only in slots 1 to 3.
      if (slot == 0 && i == SAVED_LOAD_MAP_ITEMS) expected = 0;
      if (slot == 0 && i == SAVED_RESPAWN_ITEMS) expected = 5;
      if (slot == 0 && i == SAVED_INFINITE_ROPES) expected = 1;
      EXPECT_EQ(ReadInt(bytes, 88 * slot + 4 * i), expected) << "slot " << slot << " field " << i;
    }
  }

  // Back again: the setups as saved, the three options from slot 0, and the
  // level's enemies switch left alone.
  PlayerSetupRecord saved[4];
  // Copied after the save, not before: saving also puts the three options into slot 0's record in
  // memory, and the loaded setups must match that state.
  std::memcpy(saved, playerSetups, sizeof(saved));
  Restore();
  loadMapEnemies = 0;
  ASSERT_TRUE(LoadPresetFile("presets/ctf"));
  EXPECT_EQ(std::memcmp(saved, playerSetups, sizeof(saved)), 0);
  EXPECT_EQ(loadMapItems, 0);
  EXPECT_EQ(respawnItems, 5);
  EXPECT_EQ(infiniteRopes, 1);
  EXPECT_EQ(loadMapEnemies, 0);

  // Saving the loaded setups again gives the same bytes.
  ASSERT_TRUE(SavePresetFile("presets/again"));
  EXPECT_EQ(testSupport::ReadFile("presets/again"), bytes);
}

TEST_F(PresetFileTest, AHandWrittenFileLoadsFieldByField) {
  // Offsets below are 88 * slot + 4 * field, so 32 is field 8 of slot 0 and 84 is the last of a
  // record's 22 fields.
  std::string bytes(352, '\0');
  const char flag[4] = {0x70, 0x17, 0, 0};  // 6000 ticks
  bytes.replace(32, 4, flag, 4);
  const char minusOne[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
  bytes.replace(88 * 2 + 24, 4, minusOne, 4);  // slot 2 goldLimit
  // The top bit is set, so the highest byte must reach the sign: the field has to come out
  // negative.
  const char big[4] = {0x04, 0x03, 0x02, '\x81'};
  bytes.replace(88 * 3 + 84, 4, big, 4);  // slot 3 dark
  bytes[68] = 1;                          // slot 0 savedLoadMapItems
  testSupport::WriteFile("presets/hand", bytes);
  // Both options start opposite to what the file holds, so each must really be overwritten.
  loadMapItems = 0;
  respawnItems = 1;

  ASSERT_TRUE(LoadPresetFile("presets/hand"));
  EXPECT_EQ(playerSetups[0].flagTimeLimit, 6000);
  EXPECT_EQ(playerSetups[2].goldLimit, -1);
  EXPECT_EQ(playerSetups[3].dark, static_cast<std::int32_t>(0x81020304));
  EXPECT_EQ(loadMapItems, 1);
  EXPECT_EQ(respawnItems, 0);
  EXPECT_EQ(infiniteRopes, 0);
}

// Anything but a whole 352-byte preset leaves every setup and option as
// it was.
TEST_F(PresetFileTest, ShortLongAndEmptyFilesChangeNothing) {
  // The sizes include whole records (88 is one, 264 three), one byte either side of 352, and two
  // presets end to end. Checking only for a multiple of 88 would not be enough.
  for (std::size_t size : {0u, 1u, 88u, 264u, 351u, 353u, 704u}) {
    testSupport::WriteFile("presets/bad", std::string(size, '\x11'));
    FillSetups();
    loadMapItems = 7;
    respawnItems = 8;
    infiniteRopes = 9;
    PlayerSetupRecord before[4];
    std::memcpy(before, playerSetups, sizeof(before));

    EXPECT_FALSE(LoadPresetFile("presets/bad")) << size << " bytes";
    EXPECT_EQ(std::memcmp(before, playerSetups, sizeof(before)), 0) << size << " bytes";
    EXPECT_EQ(loadMapItems, 7);
    EXPECT_EQ(respawnItems, 8);
    EXPECT_EQ(infiniteRopes, 9);
  }
  fs::create_directory("presets/folder");
  EXPECT_FALSE(LoadPresetFile("presets/folder"));
  EXPECT_EQ(loadMapItems, 7);
}

// A failed load of a missing file still creates it with zero bytes, so a later listing would count
// it as an entry.
TEST_F(PresetFileTest, AMissingFileIsLeftBehindEmpty) {
  FillSetups();
  EXPECT_FALSE(LoadPresetFile("presets/none"));
  EXPECT_TRUE(fs::exists("presets/none"));
  EXPECT_EQ(fs::file_size("presets/none"), 0u);
  EXPECT_EQ(playerSetups[1].lives, Pattern(1, 9));
}

TEST_F(PresetFileTest, WithoutThePresetDirectoryNothingIsWritten) {
  fs::remove("presets");
  EXPECT_FALSE(SavePresetFile("presets/ctf"));
  EXPECT_FALSE(fs::exists("presets"));
}

TEST_F(PresetFileTest, NamesThatLeaveThePresetDirectoryAreRefused) {
  // With "presets/" in front, 71 characters make a path of 79 plus the terminator; one more
  // character is refused.
  const std::string longest(71, 'n');
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {
      {"ctf", true},        {"two words", true}, {"a.b", true},   {"...", true},
      {longest, true},      {"", false},         {".", false},    {"..", false},
      {"../escape", false}, {"sub/x", false},    {"a\\b", false}, {"c:x", false},
      {"/tmp/x", false},    {longest + "n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPresetName(c.name.c_str()), c.accepted) << '"' << c.name << '"';
    // The buffer starts with text so that a refused name is seen to leave an empty string, not the
    // old contents.
    char path[PRESET_PATH_SIZE] = "junk";
    EXPECT_EQ(MakePresetPath(c.name.c_str(), path), c.accepted) << '"' << c.name << '"';
    EXPECT_EQ(std::string(path), c.accepted ? "presets/" + c.name : "") << '"' << c.name << '"';
  }

  // Paths, too, must be a preset name in the preset directory.
  fs::create_directory("presets/sub");
  // This file has the right size, so only the path check can make its load fail; a load that got
  // through would leave 0x22222222 in the setups.
  testSupport::WriteFile("outside", std::string(352, '\x22'));
  for (const char* path : {"presets/../escape", "presets/sub/x", "escape", "presets/", "outside",
                           "./presets/ctf", "presets/../outside"}) {
    EXPECT_FALSE(SavePresetFile(path)) << path;
    EXPECT_FALSE(LoadPresetFile(path)) << path;
  }
  EXPECT_FALSE(fs::exists("escape"));
  EXPECT_FALSE(fs::exists("presets/sub/x"));
  EXPECT_EQ(playerSetups[0].playerKillLimit, 0);
  EXPECT_EQ(testSupport::ReadFile("outside"), std::string(352, '\x22'));
  EXPECT_TRUE(SavePresetFile(("presets/" + longest).c_str()));
}

// ---- the listing -------------------------------------------------------

TEST_F(PresetFileTest, TheListingCountsTheDirectoryEntriesAndStoresThePresets) {
  for (const char* name : {"ctf", "b.dat", "-first"}) testSupport::WriteFile(fs::path("presets") / name, "");
  ListPresets();
  // The count includes "." and "..", hence 5 entries for 3 files. '-' sorts before '.', so
  // skipping the first two sorted entries would drop "-first".
  EXPECT_EQ(presetEntryCount, 5);
  EXPECT_EQ(ShownPresetCount(), 3);
  // "-first" sorts before the directory's own entries; they are still the
  // ones left out.
  EXPECT_STREQ(presetNames[0], "-first");
  EXPECT_STREQ(presetNames[1], "b.dat");
  EXPECT_STREQ(presetNames[2], "ctf");
  EXPECT_STREQ(presetNames[3], "");
}

TEST_F(PresetFileTest, AListedNameTooLongForItsSlotIsCutAndNamesNoPreset) {
  const std::string name(120, 'x');
  testSupport::WriteFile(fs::path("presets") / name, std::string(352, '\0'));
  ListPresets();
  ASSERT_EQ(ShownPresetCount(), 1);
  // The cut name has 79 characters, still over the 71 a preset name may have, so it cannot open
  // some other file by accident.
  EXPECT_EQ(std::string(presetNames[0]), std::string(79, 'x'));
  char path[PRESET_PATH_SIZE];
  EXPECT_FALSE(MakePresetPath(presetNames[0], path));
}

TEST_F(PresetFileTest, AMissingOrEmptyDirectoryListsNothing) {
  ListPresets();
  EXPECT_EQ(ShownPresetCount(), 0);
  fs::remove("presets");
  ListPresets();
  // With no directory there are not even the two dot entries, and the shown count must stay at 0
  // rather than go to -2.
  EXPECT_EQ(presetEntryCount, 0);
  EXPECT_EQ(ShownPresetCount(), 0);
  ASSERT_NE(presetNames, nullptr);
  EXPECT_STREQ(presetNames[0], "");
}

// ---- the panel and its tab ---------------------------------------------

constexpr std::uint16_t BACKGROUND = 0x5555;

class PresetPanelTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    fs::create_directory("presets");
    menuBackgroundImage = CreateImageSurface(400, 304);
    // One flat colour, so a pixel copied from anywhere in the picture can be recognised.
    FillRectClipped(0, 0, 400, 304, BACKGROUND, menuBackgroundImage);
    ResetPanel();
  }
  void TearDown() override {
    ResetPanel();
    ResetMatchRecords();
    menuBackgroundImage->Release();
    menuBackgroundImage = nullptr;
    FontFixture::TearDown();
  }
  static void ResetPanel() {
    ResetPresets();
    ResetMainMenu();
    ResetInput();
  }
  // Presets "p00".."pNN", each with its number as slot 1's lives.
  static void MakePresets(int count) {
    for (int i = 0; i < count; ++i) {
      std::memset(playerSetups, 0, sizeof(playerSetups));
      playerSetups[1].lives = 100 + i;
      char path[PRESET_PATH_SIZE];
      std::snprintf(path, sizeof(path), "presets/p%02d", i);
      // A failed ASSERT returns from this helper only; the calling test carries on.
      ASSERT_TRUE(SavePresetFile(path));
    }
    // Clears the last preset's values, so that lives other than 0 later prove that a click loaded
    // something.
    std::memset(playerSetups, 0, sizeof(playerSetups));
    ListPresets();
  }
  // The button stays down until Release, so each later draw sees the click again.
  static void ClickAt(int x, int y) {
    cursorX = x;
    cursorY = y;
    mouseState.rgbButtons[0] = 0x80;
  }
  static void Release() { mouseState.rgbButtons[0] = 0; }
  static std::uint16_t At(int x, int y) {
    return testSupport::CutPixels(backSurface, RECT{x, y, x + 1, y + 1})[0];
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(PresetPanelTest, AClickOnARowLoadsThatPresetOnlyWhileSettingsAreEditable) {
  MakePresets(3);
  // Row 1 spans y 429..441 of a panel at (20, 400).
  ClickAt(60, 430);
  DrawPresetPanel(20, 400, 176);
  EXPECT_EQ(playerSetups[1].lives, 0) << "settings locked";
  EXPECT_EQ(At(20, 428), 0x1FE0) << "the row under the cursor is outlined";

  settingsEditable = 1;
  DrawPresetPanel(20, 400, 176);
  EXPECT_EQ(playerSetups[1].lives, 101);

  // Below the last row nothing is loaded.
  std::memset(playerSetups, 0, sizeof(playerSetups));
  // Rows are 15 apart from y 414, so 460 falls in row 3, and three presets fill only rows 0 to 2.
  ClickAt(60, 460);
  DrawPresetPanel(20, 400, 176);
  EXPECT_EQ(playerSetups[1].lives, 0);
}

TEST_F(PresetPanelTest, TwentyThreePresetsPageInTensAndNoFurther) {
  MakePresets(23);
  settingsEditable = 1;
  const int moreX = 20 + 100, prevX = 20 + 30, buttonY = 400 + 170;
  const struct {
    int x;
    int page;
  } clicks[] = {{moreX, 1}, {moreX, 2}, {moreX, 2}, {prevX, 1}, {prevX, 0}, {prevX, 0}};
  // The button is not released between clicks: each draw with it down turns one page. 23 presets
  // fill pages 0 to 2, where the page number stops.
  for (const auto& c : clicks) {
    ClickAt(c.x, buttonY);
    DrawPresetPanel(20, 400, 176);
    EXPECT_EQ(presetPage, c.page);
  }
  // Page 2 holds presets 20-22: its third row loads p22, its fourth nothing.
  presetPage = 2;
  ClickAt(60, 400 + 14 + 15 * 2 + 1);
  DrawPresetPanel(20, 400, 176);
  EXPECT_EQ(playerSetups[1].lives, 122);
  std::memset(playerSetups, 0, sizeof(playerSetups));
  ClickAt(60, 400 + 14 + 15 * 3 + 1);
  DrawPresetPanel(20, 400, 176);
  EXPECT_EQ(playerSetups[1].lives, 0);
}

TEST_F(PresetPanelTest, ThePartNotYetUnrolledShowsTheMenuPicture) {
  MakePresets(3);
  // Black marks what the draw left untouched. With height 100, y 400 to 499 is panel, 500 to 575
  // is restored picture, and 576 is outside.
  FillRectClipped(0, 0, 800, 600, 0, backSurface);
  DrawPresetPanel(20, 400, 100);
  EXPECT_EQ(At(21, 498), 0) << "inside the drawn part";
  EXPECT_EQ(At(170, 450), 0xF800) << "the frame's right edge";
  EXPECT_EQ(At(20, 500), BACKGROUND) << "from the drawn height down";
  EXPECT_EQ(At(169, 574), BACKGROUND);
  EXPECT_EQ(At(100, 576), 0) << "below the panel's place";
}

TEST_F(PresetPanelTest, TheTabSlidesOpenUnrollsAndClosesTheWayBack) {
  MakePresets(3);
  ClickAt(700, 385);
  RunPresetTab();
  Release();
  EXPECT_EQ(presetTabTarget, 20);
  EXPECT_EQ(presetTabX, 670);
  // The tab moves 10 a call, so 680 to 20 takes 66 calls; the clicking call was the first. The
  // panel starts to unroll only after arrival, 2 a call: 88 calls for 176.
  for (int i = 1; i < 66; ++i) RunPresetTab();
  EXPECT_EQ(presetTabX, 20);
  EXPECT_EQ(presetPanelHeight, 0);
  for (int i = 0; i < 88; ++i) RunPresetTab();
  EXPECT_EQ(presetPanelHeight, 176);
  RunPresetTab();
  EXPECT_EQ(presetPanelHeight, 176);

  // A click while sliding does nothing; at rest it closes.
  ClickAt(40, 385);
  RunPresetTab();
  Release();
  EXPECT_EQ(presetTabTarget, 680);
  // Closing runs in reverse order: the panel rolls up completely, the click's own call included,
  // before the tab leaves x 20.
  for (int i = 1; i < 88; ++i) RunPresetTab();
  EXPECT_EQ(presetPanelHeight, 0);
  EXPECT_EQ(presetTabX, 20);
  cursorX = 30;
  // The cursor is over the tab here, but position and target differ, so the held button must not
  // turn it back.
  mouseState.rgbButtons[0] = 0x80;  // the tab is not at rest
  for (int i = 0; i < 66; ++i) RunPresetTab();
  EXPECT_EQ(presetTabX, 680);
  EXPECT_EQ(presetTabTarget, 680);
}

}  // namespace
