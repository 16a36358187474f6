/*
 * Runs the level browser one frame at a time with a chosen cursor and mouse button, then checks
 * the globals, surfaces and files that result. A test writes level files with LevelText, lists a
 * directory into levelList, and calls Frame or HoverRow, which lead to a page turn, a preview or a
 * loaded level. The order matters: files must exist before they are listed, and the list must be
 * filled before a row can be hovered or picked. Browser, list, editor and level are global state,
 * so set-up and tear-down reset them. LevelMenuTest starts one step earlier, with the menu clicks
 * that open the browser or the editor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/modes.h"
#include "frontend/levelBrowser.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/hud.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/ddraw.h"
#include "host/testing/keyboard.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "levels/levelLoad.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/game/playTestSupport.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint16_t>;
using testSupport::ReadFile;
using testSupport::WriteFile;

// A level file: every cell picture 0 and code 0 but those given, then the
// keyword lines.
struct Cell {
  int column, row, picture, code;
};
// Cells are written column by column with the row running fastest, so a cell at column 3, row 3 is
// the fourth pair of the fourth line. A cell outside the grid is dropped without notice, and of
// two entries for one place the later wins, as the search runs on after a match. The keywords must
// bring their own final line end, or END would join the last of them.
std::string LevelText(const std::vector<Cell>& cells, const std::string& keywords = "WORLD 0\r\n") {
  std::string text;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      int picture = 0;
      int code = 0;
      for (const Cell& cell : cells) {
        if (cell.column == c && cell.row == r) {
          picture = cell.picture;
          code = cell.code;
        }
      }
      text += std::to_string(picture) + " " + std::to_string(code) + " ";
    }
    text += "\r\n";
  }
  return text + keywords + "END";
}

// The bytes of records and tables, to tell that nothing in them changed.
struct Snapshot {
  std::vector<unsigned char> bytes;
  template <typename T>
  void Add(const T& object) {
    // An array passed here adds all its elements, because T is then the array type. Padding
    // counts, and a pointer counts by its address rather than by what it points to, so two
    // snapshots compare only when taken of the same objects in the same order.
    const auto* p = reinterpret_cast<const unsigned char*>(&object);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
};

// The leading zero makes order by name equal order by number up to 99, so file i is expected at
// list index i. Without it L10 would sort before L2.
std::string RowName(int i) {
  return (i < 10 ? "L0" : "L") + std::to_string(i);
}

class LevelBrowserTest : public playTest::PlayFixture {
 protected:
  // The base fixture is set up first and torn down last, so the resets of this class run within
  // its lifetime. Each level source has its own directory: myLevels for custom levels,
  // downloadLevels for downloaded ones and spLevels for the campaign.
  void SetUp() override {
    PlayFixture::SetUp();
    for (int& w : glyphWidths) w = 0;
    MeasureFontWidths(frontSurface);
    BuildBitmapFont(1);
    ResetEditor();
    ResetLevelList();
    ResetLevelBrowser();
    fs::create_directory("myLevels");
    fs::create_directory("downloadLevels");
    fs::create_directory("spLevels");
    menuMode = 0;
    levelBrowserOpen = 1;
  }
  void TearDown() override {
    ResetEditor();
    ResetLevelList();
    ResetLevelBrowser();
    PlayFixture::TearDown();
  }

  // One browser frame with the cursor at (x, y) and the left button as
  // given; the mouse is not read (there is no device), so it stays put.
  static int Frame(int x, int y, bool left = false) {
    // The mouse state is built anew for each call, so a press does not last into the next frame
    // unless it is asked for again. 0x80 is the bit DirectInput sets for a button that is down.
    // The result is 1 for a frame that was shown and 0 when ESC closed the browser.
    cursorX = x;
    cursorY = y;
    mouseState = DIMOUSESTATE{};
    mouseState.rgbButtons[0] = left ? 0x80 : 0;
    return RunLevelBrowser();
  }
  // The point lies well inside the row's box: row 2 gives y 160, in a box that covers 155 to 168.
  static void HoverRow(int r) { Frame(200, 130 + 15 * r); }
  static int TempLoads(const std::string& name) {
    const std::string log = ReadFile("load_debug.txt");
    // The line end belongs to the search text, so a name does not match a longer one that begins
    // with it. The result is the total in the log, not the loads since the last call.
    const std::string line = "Loading ... TEMP " + name + "\r\n";
    int n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
};

TEST_F(LevelBrowserTest, PagesHoldTwentyThreeNamesAndOneMoreForTheRest) {
  struct Case {
    int count, pages;
  };
  // The expected values are count / 23 + 1 in whole numbers: 22 names give 1 page, 23 give 2 and
  // 46 give 3. An exact multiple of 23 therefore has an empty last page.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{22, 1}, Case{23, 2}, Case{24, 2}, Case{46, 3}, Case{47, 3}}) {
    EXPECT_EQ(BrowserPageCount(c.count), c.pages) << c.count << " names";
  }

  // An empty list: neither page button turns a page.
  ListCustomLevels();
  const RECT next = NextPageRect();
  const RECT previous = PreviousPageRect();
  Frame(next.left, next.top, true);
  EXPECT_EQ(levelBrowserPage, 0);
  Frame(previous.left, previous.top, true);
  EXPECT_EQ(levelBrowserPage, 0);

  // 24 levels: the 24th is row 0 of the second page, which Next Page shows
  // after a 150 ms wait; the second page is the last.
  for (int i = 0; i < 24; ++i) WriteFile("myLevels/" + RowName(i) + ".txt", LevelText({}));
  ListCustomLevels();
  // The clock adds up all waits of the test, so only the difference around the click tells what
  // this page turn took.
  const DWORD before = clock.slept();
  Frame(next.left, next.top, true);
  EXPECT_EQ(levelBrowserPage, 1);
  EXPECT_EQ(clock.slept() - before, 150u);
  // A RECT leaves out its right and bottom edge, so this is the last pixel of the button, where
  // the earlier click took the first. It must count as a hit, and the page stays 1 only because no
  // third page exists.
  Frame(next.right - 1, next.bottom - 1, true);
  EXPECT_EQ(levelBrowserPage, 1);
  Frame(200, 130 + 15, true);  // row 1 of the second page is empty
  EXPECT_EQ(levelBrowserOpen, 1);
  // The second page starts at index 23, so its row 0 is L23. The live level takes the name without
  // the .txt ending.
  Frame(200, 130, true);
  EXPECT_EQ(levelBrowserOpen, 0);
  EXPECT_STREQ(level.name, "L23");

  // Previous Page goes back, but not beyond the first.
  levelBrowserOpen = 1;
  Frame(previous.left, previous.top, true);
  Frame(previous.left, previous.top, true);
  EXPECT_EQ(levelBrowserPage, 0);
}

TEST_F(LevelBrowserTest, TheRowHitBoxesAreFourteenPixelsHighFifteenApart) {
  // With 23 files the last row, 22, has a level behind it, so a miss at y 469 is due to the box
  // and not to an empty row.
  for (int i = 0; i < 23; ++i) WriteFile("myLevels/" + RowName(i) + ".txt", LevelText({}));
  struct Case {
    int x, y;
    int row;  // -1: none
  };
  const Case cases[] = {
      {145, 125, 0},  {398, 138, 0},  {144, 130, -1}, {399, 130, -1}, {200, 124, -1},
      {200, 139, -1}, {200, 140, 1},  {200, 153, 1},  {200, 455, 22}, {200, 468, 22},
      {200, 469, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A hit closes the browser and changes the level's name, so each case lists again, reopens the
    // browser and sets a name that no file has.
    ListCustomLevels();
    levelBrowserOpen = 1;
    std::strcpy(level.name, "none");
    Frame(c.x, c.y, true);
    EXPECT_EQ(levelBrowserOpen, c.row < 0 ? 1 : 0);
    EXPECT_EQ(std::string(level.name), c.row < 0 ? "none" : RowName(c.row));
    // A pick uses up the click by clearing the button, so the same press cannot act again on what
    // follows. A miss leaves the button as it was.
    EXPECT_EQ(mouseState.rgbButtons[0], 0 + (c.row < 0 ? 0x80 : 0));
  }
  for (int r : {0, 7, 22}) {
    const RECT hit = BrowserRowRect(r);
    EXPECT_EQ(hit.left, 145);
    EXPECT_EQ(hit.right, 399);
    EXPECT_EQ(hit.top, 125 + 15 * r);
    EXPECT_EQ(hit.bottom, 139 + 15 * r);
  }
}

TEST_F(LevelBrowserTest, ThePreviewTellsStatusRecordTimeAndPlayers) {
  // The players text follows the highest marker, not the number of markers or the last one read.
  // Crowd has its PLAYER_2 in a later column than its PLAYER_3 and still gives THREE, and the
  // single PLAYER_4 of Four gives FOUR. The players field holds one less than the number shown.
  WriteFile("myLevels/Alone.txt", LevelText({{3, 3, 0, PLAYER_1}}));
  WriteFile("myLevels/Crowd.txt",
            LevelText({{3, 3, 0, PLAYER_1}, {4, 3, 0, PLAYER_3}, {5, 3, 0, PLAYER_2}}));
  WriteFile("myLevels/Four.txt", LevelText({{6, 3, 0, PLAYER_4}}));
  ListCustomLevels();
  ASSERT_EQ(levelListCount, 3);
  ASSERT_STREQ(levelList[0].name, "Alone.txt");
  // The record time is set in the list entry itself, so no records file is needed. An entry
  // without one shows n/a and counts as not completed.
  levelList[1].recordTime = 4575;

  HoverRow(0);
  EXPECT_STREQ(previewedLevelName, "Alone.txt");
  EXPECT_STREQ(previewStatusText, "Not completed");
  EXPECT_STREQ(previewRecordText, "n/a");
  EXPECT_STREQ(previewPlayersText, "ONE");

  HoverRow(1);
  char time[TIME_TEXT_SIZE];
  FormatTicksAsTime(time, 4575);
  EXPECT_STREQ(previewStatusText, "Complete!");
  EXPECT_STREQ(previewRecordText, time);
  EXPECT_STREQ(previewPlayersText, "THREE");
  EXPECT_EQ(levelList[1].players, 2);

  // While editing too, the markers stay in the grid and still count.
  playMode = 2;
  HoverRow(2);
  EXPECT_STREQ(previewPlayersText, "FOUR");
  EXPECT_EQ(levelList[2].players, 3);

  // Each name is read once, however often it is hovered; the texts stay
  // when the browser is opened again.
  HoverRow(0);
  HoverRow(0);
  HoverRow(1);
  HoverRow(1);
  EXPECT_EQ(TempLoads("Alone"), 2);
  EXPECT_EQ(TempLoads("Crowd"), 2);
  levelBrowserOpen = 0;
  ListCustomLevels();
  levelBrowserOpen = 1;
  // The cursor is right of the rows, which end at x 398, so no level is hovered and the texts can
  // only come from the preview made before.
  Frame(600, 300);
  EXPECT_STREQ(previewPlayersText, "THREE");
  EXPECT_STREQ(previewStatusText, "Complete!");

  // The level shown last, completed since: hovered again, it shows its
  // record without being read again.
  levelList[1].recordTime = 671;
  HoverRow(1);
  FormatTicksAsTime(time, 671);
  EXPECT_STREQ(previewStatusText, "Complete!");
  EXPECT_STREQ(previewRecordText, time);
  EXPECT_EQ(TempLoads("Crowd"), 2);
}

TEST_F(LevelBrowserTest, ThePreviewIsTheFieldShrunkFourTimesByNearestSampling) {
  // Each pixel of a 16 pixel tile gets its own value, so an expected colour tells exactly which
  // source pixel was sampled. Picture n starts at sheet column 16 * n.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 96; ++x) tileSheetImage->Row(y)[x] = static_cast<std::uint16_t>(0x4000 + 64 * y + x);
  }
  // Picture 2 at cell (0, 0), picture 1 at (39, 29); classic world: the
  // background is opaque black (1).
  WriteFile("myLevels/Small.txt", LevelText({{0, 0, 2, SOLID}, {39, 29, 1, SOLID}}, "WORLD 5\r\n"));
  ListCustomLevels();
  HoverRow(0);
  const IDirectDrawSurface7* preview = levelPreviewSurfaces[0];
  // Preview pixel (x, y) takes field pixel (4x, 4y). Preview (1, 1) is thus pixel (4, 4) of
  // picture 2, which lies at row 4, column 32 + 4 of the sheet.
  EXPECT_EQ(preview->Row(0)[0], 0x4000 + 32);
  EXPECT_EQ(preview->Row(1)[1], 0x4000 + 64 * 4 + 32 + 4);
  EXPECT_EQ(preview->Row(3)[2], 0x4000 + 64 * 12 + 32 + 8);
  // A cell shrinks to 4 by 4 pixels, so (4, 4) is already cell (1, 1), which is empty. Cell (39,
  // 29) covers 156 to 159 across and 116 to 119 down, and its last preview pixel samples offset
  // 12, 12 of picture 1.
  EXPECT_EQ(preview->Row(4)[4], 1);
  EXPECT_EQ(preview->Row(119)[159], 0x4000 + 64 * 12 + 16 + 12);
  EXPECT_EQ(preview->Row(60)[80], 1);
  // The shown frame carries it in the preview box.
  Frame(600, 300);
  // The box starts at (496, 350), so the preview's last pixel (159, 119) lands at (655, 469).
  EXPECT_EQ(frontSurface->Row(350)[496], 0x4000 + 32);
  EXPECT_EQ(frontSurface->Row(469)[655], 0x4000 + 64 * 12 + 16 + 12);
}

TEST_F(LevelBrowserTest, APreviewLeavesAPausedGameByteForByteAsItWas) {
  // A game in its intro: a level with objects of every table loaded for play.
  WriteFile("myLevels/Game.txt",
            LevelText({{2, 2, 1, PLAYER_1}, {5, 5, 3, GOLD}, {6, 5, 0, ENEMY}, {7, 5, 0, HORIZONTAL_BOMB},
                       {8, 5, 0, CART}, {9, 5, 0, ICE_BLOCK}, {10, 5, 0, GAS_CAN}, {11, 5, 0, ROPE},
                       {12, 5, 0, TELEPORT_1}, {13, 5, 0, TELEPORT_1}, {0, 0, 4, SOLID}},
                      "NEXTMAP\r\nAfter\r\nHELPSIGN 48 64 Read me\r\nWORLD 2\r\n"));
  std::strcpy(level.name, "Game");
  levelSource = CUSTOM;
  playMode = 1;
  level.LoadLevelFile();
  ASSERT_EQ(playMode, 3);
  // A few frames are run so that the tables hold a game under way and not just what the loader
  // left in them.
  for (int i = 0; i < 3; ++i) RunPlayFrame();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) backgroundImage->Row(y)[x] = static_cast<std::uint16_t>(x ^ y);
  }

  // The previewed level differs in every way a load could carry over.
  WriteFile("myLevels/Other.txt",
            LevelText({{1, 1, 6, PLAYER_1}, {3, 1, 0, PLAYER_4}, {4, 4, 0, GOLD}, {5, 4, 0, BOMBER_ENEMY},
                       {6, 4, 0, VERTICAL_BOMB}, {7, 4, 0, CART}, {8, 4, 0, KILL}, {9, 4, 0, UNDIGGABLE},
                       {10, 4, 0, TELEPORT_1 + 3}, {0, 0, 0, LADDER}, {20, 0, 2, SOLID}, {15, 4, -2, 0}},
                      "NEXTMAP\r\nElsewhere\r\nHELPSIGN 80 80 Other sign\r\nNIGHTTIME\r\nWORLD 4\r\n"));
  ListCustomLevels();
  ASSERT_EQ(levelListCount, 2);

  // The same list of objects is read before and after the previews. It takes in the mode, source
  // and file flags and levelPreviewLoad, so a preview must also put back what it switches for the
  // time of its load.
  auto take = [] {
    Snapshot s;
    s.Add(level);
    s.Add(players);
    s.Add(enemies);
    s.Add(goldPieces);
    s.Add(bombs);
    s.Add(explosions);
    s.Add(particles);
    s.Add(carts);
    s.Add(iceBlocks);
    s.Add(teleports);
    s.Add(gasCans);
    s.Add(ropePickups);
    s.Add(hatchets);
    s.Add(powerupItem);
    s.Add(helpSigns);
    s.Add(tileAnimations);
    s.Add(spawnColumns);
    s.Add(spawnColumnCount);
    s.Add(playMode);
    s.Add(levelSource);
    s.Add(levelHasFile);
    s.Add(levelPreviewLoad);
    return s.bytes;
  };
  const std::vector<unsigned char> before = take();
  const Pixels background = testSupport::CutPixels(backgroundImage, RECT{0, 0, 640, 480});

  for (int r = 0; r < 2; ++r) {
    // The reset makes the browser forget its last preview, so each row is loaded afresh, the
    // game's own level file included. Other is the second row and stays as the preview that is
    // checked below.
    ResetLevelBrowser();
    HoverRow(r);
  }
  EXPECT_STREQ(previewedLevelName, "Other.txt");
  EXPECT_STREQ(previewPlayersText, "FOUR");
  EXPECT_STREQ(previewLevel.name, "Other");
  EXPECT_EQ(previewLevel.world, SPOOKY);
  EXPECT_EQ(previewLevel.nightOn, 1);
  // Loading for play turned the markers of Game into objects, but a preview has to leave them in
  // its own grid. The next map's name is not taken into the preview, although the file gives one.
  EXPECT_EQ(previewLevel.tileType[4][4], GOLD);  // the preview keeps its markers
  EXPECT_STREQ(previewLevel.nextMap, "");

  EXPECT_TRUE(take() == before);
  EXPECT_EQ(testSupport::CutPixels(backgroundImage, RECT{0, 0, 640, 480}), background);
  EXPECT_STREQ(level.nextMap, "After");
  EXPECT_STREQ(helpSigns[0].text, "Read me");
}

TEST_F(LevelBrowserTest, MakingAPreviewLeavesTheScreenAsItWas) {
  WriteFile("myLevels/Any.txt", LevelText({{0, 0, 2, SOLID}}));
  ListCustomLevels();
  // This is the 640 by 480 field in the middle of the screen. The colour changes with both x and
  // y, so a shifted or partly restored picture would show.
  for (int y = 60; y < 540; ++y) {
    for (int x = 80; x < 720; ++x) backSurface->Row(y)[x] = static_cast<std::uint16_t>(3 * x + y);
  }
  const Pixels shown = testSupport::CutPixels(backSurface, RECT{80, 60, 720, 540});
  // The preview is made by a direct call because a browser frame would draw over the back surface
  // and hide whether it was restored. The scratch surface must end up zero over the whole field.
  MakeLevelPreview(levelList[0]);
  EXPECT_EQ(testSupport::CutPixels(backSurface, RECT{80, 60, 720, 540}), shown);
  EXPECT_EQ(testSupport::CutPixels(scratchSurface, RECT{0, 0, 640, 480}), Pixels(640 * 480, 0));
}

TEST_F(LevelBrowserTest, TheTabsSwitchSourcesButNotToTheCampaignWhileEditing) {
  WriteFile("spLevels/Level 01.txt", LevelText({}));
  WriteFile("downloadLevels/Got.txt", LevelText({}));
  WriteFile("downloadLevels/Got2.txt", LevelText({}));
  ListCustomLevels();
  const int single = 186;
  const int custom = 272;
  const int downloaded = 357;

  playMode = 2;
  Frame(single, 115, true);
  EXPECT_EQ(levelSource, CUSTOM);
  // Row 110 lies in the tabs above their labels.
  EXPECT_EQ(frontSurface->Row(110)[150], 0x7800);  // the barred tab, red
  // The current source has the brighter green and a source that can be chosen the darker one. Red
  // marks the campaign tab while playMode is 2.
  EXPECT_EQ(frontSurface->Row(110)[240], 0x03C0);  // the current source's tab
  EXPECT_EQ(frontSurface->Row(110)[320], 0x01E0);

  Frame(downloaded, 115, true);
  EXPECT_EQ(levelSource, DOWNLOADED);
  EXPECT_EQ(levelListCount, 2);
  // Page 3 does not exist for two levels. It serves as a mark: a real change of source sets the
  // page to 0, while a click on the current tab leaves the mark alone.
  levelBrowserPage = 3;
  Frame(downloaded, 115, true);  // the shown source's tab reloads nothing
  EXPECT_EQ(levelBrowserPage, 3);
  Frame(custom, 115, true);
  EXPECT_EQ(levelSource, CUSTOM);
  EXPECT_EQ(levelBrowserPage, 0);
  EXPECT_EQ(levelListCount, 0);

  playMode = 1;
  Frame(single, 115, true);
  EXPECT_EQ(levelSource, SINGLE_PLAYER);
  EXPECT_EQ(levelListCount, 1);
  Frame(600, 300);  // the tabs are coloured before the click is taken
  EXPECT_EQ(frontSurface->Row(110)[150], 0x03C0);
}

TEST_F(LevelBrowserTest, EscClosesTheBrowserBeforeAnythingIsShown) {
  const int presents = host::PresentCount();
  host::SetKeyHeld(VK_ESCAPE, true);
  // The click is given along with ESC to show that ESC comes first: the call returns 0 and
  // presents no frame.
  EXPECT_EQ(Frame(200, 130, true), 0);
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(levelBrowserOpen, 0);
  EXPECT_EQ(host::PresentCount(), presents);
  // RunLevelBrowser does not look at levelBrowserOpen itself. Called after closing, it still shows
  // a frame and returns 1, so the caller has to stop calling it.
  EXPECT_EQ(Frame(200, 130), 1);
  EXPECT_EQ(host::PresentCount(), presents + 1);
}

TEST_F(LevelBrowserTest, OnlyALevelPickedFromMyLevelsIsSavedInPlace) {
  // The custom Cave has the same name as the downloaded one, and its text is no level, so any
  // write to it would be noticed.
  WriteFile("myLevels/Cave.txt", "custom cave");
  WriteFile("downloadLevels/Cave.txt", LevelText({{1, 1, 3, SOLID}}));
  WriteFile("myLevels/Mine.txt", LevelText({{2, 2, 4, LADDER}}));
  playMode = 2;

  // A downloaded level picked while editing is saved under a free name.
  ListDownloadedLevels();
  const DWORD before = clock.slept();
  Frame(200, 130, true);
  EXPECT_EQ(clock.slept() - before, 150u);
  EXPECT_STREQ(level.name, "Cave");
  EXPECT_EQ(level.tileGraphic[1][1], 3);
  EXPECT_EQ(playMode, 2);
  // This flag decides how saving works. With 0, SaveEditedLevel looks for a free name and turns
  // Cave into Cave1; with 1 it writes to the level's own file.
  EXPECT_EQ(levelHasFile, 0);
  ASSERT_EQ(SaveEditedLevel(), 1);
  EXPECT_STREQ(level.name, "Cave1");
  EXPECT_EQ(ReadFile("myLevels/Cave.txt"), "custom cave");

  // A custom level picked is its own file.
  levelBrowserOpen = 1;
  ListCustomLevels();
  // The save above added a file, so the new list reads Cave, Cave1, Mine. Mine is row 2, hence y
  // 130 + 30.
  ASSERT_STREQ(levelList[2].name, "Mine.txt");
  Frame(200, 130 + 30, true);
  EXPECT_STREQ(level.name, "Mine");
  EXPECT_EQ(levelHasFile, 1);
  EXPECT_EQ(level.tileType[2][2], LADDER);
  // The changed world is what proves the write: the file began with WORLD 0 and must now hold
  // WORLD 3.
  level.world = FIRE;
  ASSERT_EQ(SaveEditedLevel(), 1);
  EXPECT_STREQ(level.name, "Mine");
  EXPECT_NE(ReadFile("myLevels/Mine.txt").find("WORLD 3"), std::string::npos);
  EXPECT_FALSE(fs::exists("myLevels/Mine1.txt"));
}

// The menu's buttons that lead to the browser and the editor.
class LevelMenuTest : public LevelBrowserTest {
 protected:
  // The base set-up leaves the browser open and the menu off, so both are turned round after it
  // has run.
  void SetUp() override {
    LevelBrowserTest::SetUp();
    levelBrowserOpen = 0;
    menuMode = 1;
    ResetMainMenu();
  }
  // A click on button position `position` of page `page`.
  static void ClickMenu(int page, int position) {
    // The page is set directly, so a test need not click its way there. The button is released
    // again at the end, or code run after this click could take it for a press of its own.
    menuPage = page;
    const RECT button = MenuButtonRect(position);
    cursorX = button.left + 10;
    cursorY = button.top + 5;
    mouseState = DIMOUSESTATE{};
    mouseState.rgbButtons[0] = 0x80;
    RunMainMenu();
    mouseState = DIMOUSESTATE{};
  }
};

TEST_F(LevelMenuTest, CustomLevelsOpensTheBrowserToPlayThePick) {
  WriteFile("myLevels/Mine.txt", LevelText({{3, 3, 0, PLAYER_1}, {4, 3, 0, GOLD}}));
  // Starting from the campaign shows that the menu entry itself switches the source to the custom
  // levels and lists them.
  levelSource = SINGLE_PLAYER;
  ClickMenu(MENU_SINGLE_PLAYER, 1);
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(levelBrowserOpen, 1);
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(levelSource, CUSTOM);
  EXPECT_EQ(levelListCount, 1);
  EXPECT_EQ(cursorX, 20);
  EXPECT_EQ(cursorY, 20);

  Frame(200, 130, true);
  EXPECT_STREQ(level.name, "Mine");
  EXPECT_EQ(playMode, 3);  // the level waits in its intro
  EXPECT_EQ(goldPieces[0].state, 1);
  // The player marker is in column 3 and a cell is 16 pixels wide, so x is 48.
  EXPECT_EQ(players[0].x, 48);
}

TEST_F(LevelMenuTest, NewLevelEmptiesTheFieldAndKeepsTheLevelsSettings) {
  // Every value that is to be cleared or kept is first set to something else than its empty state,
  // so both outcomes can be told apart.
  std::strcpy(level.name, "Old");
  std::strcpy(level.nextMap, "Next");
  level.world = FIRE;
  level.nightOn = 1;
  level.tileGraphic[4][4] = 7;
  level.tileType[4][4] = GOLD;
  helpSigns[0] = HelpSign{16, 16, 1, "old"};
  levelHasFile = 1;
  ClickMenu(MENU_EDITOR, 1);
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(playMode, 2);
  EXPECT_EQ(levelHasFile, 0);
  EXPECT_EQ(editorFilePanel.visible, 1);
  EXPECT_EQ(players[0].x, 160);
  EXPECT_EQ(players[0].y, 160);
  EXPECT_EQ(level.tileGraphic[4][4], 0);
  EXPECT_EQ(level.tileType[4][4], EMPTY);
  EXPECT_EQ(helpSigns[0].used, 0);
  EXPECT_STREQ(level.name, "Old");
  EXPECT_STREQ(level.nextMap, "Next");
  EXPECT_EQ(level.world, FIRE);
  EXPECT_EQ(level.nightOn, 1);
}

TEST_F(LevelMenuTest, EditLevelLeftWithEscSavesUnderAFreeName) {
  // A campaign level played, then Edit Level and ESC out of the browser.
  WriteFile("spLevels/Level 01.txt", LevelText({{3, 3, 5, SOLID}}));
  // Edit Level switches the source to custom while the campaign level is still loaded under a name
  // that a custom file also has. Were levelHasFile left at 1, saving would overwrite that file.
  WriteFile("myLevels/Level 01.txt", "another custom level");
  std::strcpy(level.name, "Level 01");
  levelSource = SINGLE_PLAYER;
  playMode = 1;
  level.LoadLevelFile();

  ClickMenu(MENU_EDITOR, 2);
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(playMode, 2);
  EXPECT_EQ(levelBrowserOpen, 1);
  EXPECT_EQ(levelSource, CUSTOM);
  EXPECT_EQ(editorFilePanel.visible, 1);
  EXPECT_EQ(cursorX, 20);
  host::SetKeyHeld(VK_ESCAPE, true);
  RunLevelBrowser();
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(levelBrowserOpen, 0);

  EXPECT_EQ(levelHasFile, 0);
  ASSERT_EQ(SaveEditedLevel(), 1);
  // The free name is the old one with a 1 added, so Level 01 becomes Level 011.
  EXPECT_STREQ(level.name, "Level 011");
  EXPECT_EQ(ReadFile("myLevels/Level 01.txt"), "another custom level");
  // Picture 5 with code 1 is the solid cell of the campaign level, so the level that was loaded
  // before the browser opened is what got saved.
  EXPECT_NE(ReadFile("myLevels/Level 011.txt").find("5 1 "), std::string::npos);
}

}  // namespace
