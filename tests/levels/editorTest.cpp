#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/modes.h"
#include "game/messageLog.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "levels/levelList.h"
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

constexpr int FIELD_X = 160;

// The editor in a play field: every surface of the game, the bitmap font,
// edit mode, brush mode with no brush, an empty level, no key or button.
class EditorTest : public playTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    for (int& w : glyphWidths) w = 0;
    MeasureFontWidths(frontSurface);
    BuildBitmapFont(1);
    ResetEditor();
    ResetLevelList();
    playMode = 2;
    playTest::LayFloor(29);
  }
  void TearDown() override {
    ResetEditor();
    ResetLevelList();
    PlayFixture::TearDown();
  }

  // The cursor over the middle of field cell (c, r).
  static void PointAtCell(int c, int r) {
    cursorX = FIELD_X + 16 * c + 8;
    cursorY = 16 * r + 8;
  }
  // One editing frame's painting with mouse button `button` (0 left, 1
  // right, 2 middle) down, or the wheel moved.
  static void Press(int button) {
    mouseState = DIMOUSESTATE{};
    mouseState.rgbButtons[button] = 0x80;
    ApplyEditorMouse();
    mouseState = DIMOUSESTATE{};
  }
  static void Wheel(int z) {
    mouseState = DIMOUSESTATE{};
    mouseState.lZ = z;
    ApplyEditorMouse();
    mouseState = DIMOUSESTATE{};
  }
  // A key pressed and let go while `frame` runs, one call each way.
  template <typename Frame>
  static void Tap(int key, Frame frame) {
    host::SetKeyHeld(key, true);
    frame();
    host::SetKeyHeld(key, false);
    frame();
  }
  static Pixels LogPixels() { return testSupport::CutPixels(messageLogSurface, RECT{0, 0, 144, 184}); }
  // The log panel as a fresh log showing only `text`.
  static Pixels LogShowing(const char* text) {
    const MessageLog saved = messageLog;
    const Pixels before = LogPixels();
    ClearSurface(messageLogSurface, 0);
    messageLog = MessageLog{};
    AddLogMessage(messageLog, text);
    const Pixels shown = LogPixels();
    for (int y = 0; y < 184; ++y) {
      for (int x = 0; x < 144; ++x) messageLogSurface->Row(y)[x] = before[static_cast<std::size_t>(y * 144 + x)];
    }
    messageLog = saved;
    return shown;
  }
  static int CellsWithCode(int code) {
    int n = 0;
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) n += level.tileType[c][r] == code ? 1 : 0;
    }
    return n;
  }
};

TEST_F(EditorTest, PaintingActsOnlyStrictlyInsideTheField) {
  struct Case {
    int cursorX, cursorY;
    bool inside;
  };
  const Case cases[] = {
      {FIELD_X, 100, false},     {FIELD_X + 1, 100, true},  {FIELD_X + 100, 0, false},
      {FIELD_X + 100, 1, true},  {FIELD_X + 639, 479, true}, {FIELD_X + 640, 100, false},
      {FIELD_X + 100, 480, false}, {FIELD_X - 1, 100, false}, {FIELD_X + 100, 584, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursorX) + "," + std::to_string(c.cursorY));
    playTest::LayFloor(29);
    // The cell the rules would take, held inside the grid.
    const int column = std::min(std::max((c.cursorX - FIELD_X) / 16, 0), LEVEL_COLUMNS - 1);
    const int row = std::min(c.cursorY / 16, LEVEL_ROWS - 1);
    level.tileType[column][row] = PLAYER_1;
    level.tileGraphic[column][row] = 5;
    const LevelRecord before = level;
    cursorX = c.cursorX;
    cursorY = c.cursorY;
    editorTile = 0;
    editorBrush = SOLID;

    Wheel(120);
    EXPECT_EQ(level.tileType[column][row], c.inside ? PLAYER_2 : PLAYER_1);
    Press(2);
    EXPECT_EQ(editorTile, c.inside ? 5 : 0);
    editorTile = 0;
    Press(0);
    EXPECT_EQ(level.tileType[column][row], c.inside ? SOLID : PLAYER_1);
    editorTile = 9;
    Press(0);
    EXPECT_EQ(level.tileGraphic[column][row], c.inside ? 9 : 5);
    Press(1);
    EXPECT_EQ(level.tileGraphic[column][row], c.inside ? 0 : 5);

    // No other cell is ever touched.
    for (int col = 0; col < LEVEL_COLUMNS; ++col) {
      for (int r = 0; r < GRID_ROWS; ++r) {
        if (col == column && r == row) continue;
        ASSERT_EQ(level.tileGraphic[col][r], before.tileGraphic[col][r]) << col << "," << r;
        ASSERT_EQ(level.tileType[col][r], before.tileType[col][r]) << col << "," << r;
      }
    }
  }
}

TEST_F(EditorTest, ASelectionFillsTheCellsFromOneCornerUpToTheOther) {
  editorTile = 9;
  host::SetKeyHeld(VK_SHIFT, true);
  PointAtCell(2, 3);
  TrackEditorSelection();
  EXPECT_EQ(selectionActive, 1);
  EXPECT_EQ(selectionStartX, 16 * 2 + 8);
  EXPECT_EQ(selectionStartY, 16 * 3 + 8);
  PointAtCell(5, 6);
  ClearSurface(backSurface, 0);
  TrackEditorSelection();
  Press(0);

  int changed = 0;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const bool inside = c >= 2 && c <= 4 && r >= 3 && r <= 5;
      ASSERT_EQ(level.tileGraphic[c][r], inside ? 9 : (r == 29 ? 1 : 0)) << c << "," << r;
      changed += inside ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 9);

  // The red outline runs along the edges of those cells: (32, 48)-(80, 96).
  EXPECT_EQ(backSurface->Row(48)[40], 0xF800);
  EXPECT_EQ(backSurface->Row(95)[40], 0xF800);
  EXPECT_EQ(backSurface->Row(60)[32], 0xF800);
  EXPECT_EQ(backSurface->Row(60)[79], 0xF800);
  EXPECT_EQ(backSurface->Row(60)[34], 0);
  EXPECT_EQ(backSurface->Row(96)[40], 0);
  EXPECT_EQ(backSurface->Row(60)[80], 0);

  // Dragging back over the anchor's own cell: no outline and no fill.
  level.tileGraphic[2][3] = 4;
  PointAtCell(2, 3);
  ClearSurface(backSurface, 0);
  TrackEditorSelection();
  Press(0);
  EXPECT_EQ(level.tileGraphic[2][3], 4);
  EXPECT_EQ(testSupport::CutPixels(backSurface, RECT{0, 0, 640, 480}), Pixels(640 * 480, 0));

  // SHIFT let go ends the selection; the next SHIFT takes a new anchor.
  host::SetKeyHeld(VK_SHIFT, false);
  TrackEditorSelection();
  EXPECT_EQ(selectionActive, 0);
  Press(0);
  EXPECT_EQ(level.tileGraphic[2][3], 9);
  host::SetKeyHeld(VK_SHIFT, true);
  PointAtCell(10, 10);
  TrackEditorSelection();
  EXPECT_EQ(selectionStartX, 16 * 10 + 8);
}

TEST_F(EditorTest, ASelectionFromOutsideTheFieldFillsOnlyFieldCells) {
  editorTile = 9;
  host::SetKeyHeld(VK_SHIFT, true);
  cursorX = 784;  // field x 624: column 39
  cursorY = 584;  // below the field: row 36
  TrackEditorSelection();
  PointAtCell(37, 27);
  Press(0);
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const bool inside = c >= 37 && c <= 38 && r >= 27;
      ASSERT_EQ(level.tileGraphic[c][r], inside ? 9 : (r == 29 ? 1 : 0)) << c << "," << r;
    }
  }
  EXPECT_EQ(level.tileGraphic[39][29], 1);
  EXPECT_EQ(level.tileGraphic[37][LEVEL_ROWS], 0);  // the floor row under the field
}

TEST_F(EditorTest, CtrlAndAltPaintEveryCellOfThePicture) {
  level.tileGraphic[3][3] = 7;
  level.tileGraphic[39][0] = 7;
  level.tileGraphic[0][28] = 7;
  level.tileGraphic[4][3] = 8;

  // CTRL with the collision brush: every cell showing picture 7.
  editorBrush = SOLID;
  host::SetKeyHeld(VK_CONTROL, true);
  PointAtCell(3, 3);
  Press(0);
  EXPECT_EQ(level.tileType[39][0], SOLID);
  EXPECT_EQ(level.tileType[0][28], SOLID);
  EXPECT_EQ(level.tileType[4][3], EMPTY);
  EXPECT_EQ(CellsWithCode(SOLID), 3 + 40);  // with the floor row

  for (int brush : {EMPTY, LADDER, MONKEY_BAR, UNDIGGABLE}) {
    editorBrush = brush;
    Press(0);
    EXPECT_EQ(level.tileType[39][0], brush) << "brush " << brush;
    EXPECT_EQ(level.tileType[4][3], EMPTY) << "brush " << brush;
  }
  // Other brushes with CTRL paint the one cell.
  editorBrush = GOLD;
  Press(0);
  EXPECT_EQ(level.tileType[3][3], GOLD);
  EXPECT_EQ(level.tileType[39][0], UNDIGGABLE);
  host::SetKeyHeld(VK_CONTROL, false);

  // ALT in tile mode: the same for the picture.
  editorTile = 12;
  host::SetKeyHeld(VK_MENU, true);
  Press(0);
  host::SetKeyHeld(VK_MENU, false);
  EXPECT_EQ(level.tileGraphic[3][3], 12);
  EXPECT_EQ(level.tileGraphic[39][0], 12);
  EXPECT_EQ(level.tileGraphic[0][28], 12);
  EXPECT_EQ(level.tileGraphic[4][3], 8);
  editorTile = 13;
  Press(0);
  EXPECT_EQ(level.tileGraphic[3][3], 13);
  EXPECT_EQ(level.tileGraphic[39][0], 12);
}

TEST_F(EditorTest, CtrlTurnsThePlayerAndEnemyBrushesIntoTheirVariants) {
  struct Case {
    int brush;
    std::vector<int> keys;
    int code;
  };
  const Case cases[] = {
      {PLAYER_1, {}, PLAYER_1},
      {PLAYER_1, {VK_CONTROL}, PLAYER_2},
      {PLAYER_1, {VK_CONTROL, '3'}, PLAYER_3},
      {PLAYER_1, {VK_CONTROL, '4'}, PLAYER_4},
      {PLAYER_1, {'3'}, PLAYER_1},
      {ENEMY, {}, ENEMY},
      {ENEMY, {VK_CONTROL}, BOMBER_ENEMY},
      {TELEPORT_1 + 2, {VK_CONTROL}, TELEPORT_1 + 2},
  };
  PointAtCell(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE("brush " + std::to_string(c.brush) + " with " + std::to_string(c.keys.size()) + " keys");
    editorBrush = c.brush;
    for (int key : c.keys) host::SetKeyHeld(key, true);
    Press(0);
    host::ReleaseAllKeys();
    EXPECT_EQ(level.tileType[8][8], c.code);
  }
}

TEST_F(EditorTest, TheWheelStepsAPlayerStartThroughTheFourPlayers) {
  level.tileType[5][5] = PLAYER_1;
  level.tileType[6][5] = GOLD;
  PointAtCell(5, 5);
  const int base = clock.sleeps();
  const int expected[] = {PLAYER_2, PLAYER_3, PLAYER_4, PLAYER_1, PLAYER_2};
  int step = 0;
  for (int code : expected) {
    Wheel(step % 2 == 0 ? 120 : -120);  // either direction steps forward
    ++step;
    EXPECT_EQ(level.tileType[5][5], code);
    EXPECT_EQ(clock.sleeps(), base + step);
  }

  PointAtCell(6, 5);
  Wheel(120);
  EXPECT_EQ(level.tileType[6][5], GOLD);
  EXPECT_EQ(clock.sleeps(), base + 5);
}

TEST_F(EditorTest, RightEraseAndMiddlePickKeepTheOtherLayer) {
  level.tileGraphic[4][4] = 17;
  level.tileType[4][4] = LADDER;
  PointAtCell(4, 4);

  Press(1);  // brush mode: the code goes, the picture stays
  EXPECT_EQ(level.tileType[4][4], EMPTY);
  EXPECT_EQ(level.tileGraphic[4][4], 17);

  Press(2);  // the picture under the cursor becomes the tile brush
  EXPECT_EQ(editorTile, 17);
  level.tileType[4][4] = LADDER;
  Press(1);  // tile mode: the picture goes, the code stays
  EXPECT_EQ(level.tileGraphic[4][4], 0);
  EXPECT_EQ(level.tileType[4][4], LADDER);
  Press(2);  // nothing to pick on an empty picture
  EXPECT_EQ(editorTile, 17);
}

TEST_F(EditorTest, AHelpSignBrushPlacesOneSignPerCell) {
  editorBrush = HELP_SIGN;
  level.tileType[7][9] = GOLD;
  PointAtCell(7, 9);
  const DWORD before = clock.slept();
  for (int frame = 0; frame < 4; ++frame) Press(0);  // the button held down
  EXPECT_EQ(level.tileType[7][9], EMPTY);
  EXPECT_EQ(helpSigns[0].used, 1);
  EXPECT_EQ(helpSigns[0].x, 7 * 16);
  EXPECT_EQ(helpSigns[0].y, 9 * 16);
  EXPECT_STREQ(helpSigns[0].text, "");
  for (int i = 1; i < HELP_SIGN_COUNT; ++i) EXPECT_EQ(helpSigns[i].used, 0) << "slot " << i;
  EXPECT_EQ(clock.slept() - before, 4u * 250u);

  // Other cells take the free slots; a full table only empties the cell.
  for (int c = 1; c <= 5; ++c) {
    level.tileType[c][2] = GOLD;
    PointAtCell(c, 2);
    Press(0);
    EXPECT_EQ(level.tileType[c][2], EMPTY);
  }
  for (int i = 0; i < HELP_SIGN_COUNT; ++i) EXPECT_EQ(helpSigns[i].used, 1);
  EXPECT_EQ(helpSigns[4].x, 4 * 16);

  // A removed sign frees its slot for the cell again.
  helpSigns[0].used = 0;
  PointAtCell(5, 2);
  Press(0);
  EXPECT_EQ(helpSigns[0].x, 5 * 16);
  EXPECT_EQ(helpSigns[0].y, 2 * 16);
}

TEST_F(EditorTest, ASignTypedInTheEditorIsSavedAsItsHelpSignLine) {
  fs::create_directory("myLevels");
  editorBrush = HELP_SIGN;
  PointAtCell(12, 20);
  Press(0);
  HelpSign& sign = helpSigns[0];
  auto frame = [&] { UpdateHelpSign(sign); };
  host::SetKeyHeld(VK_SHIFT, true);
  Tap('G', frame);
  host::SetKeyHeld(VK_SHIFT, false);
  Tap('O', frame);
  Tap(VK_SPACE, frame);
  Tap('4', frame);
  Tap(VK_OEM_PERIOD, frame);
  Tap('X', frame);
  host::SetKeyHeld('Z', true);  // held: one character only
  for (int i = 0; i < 5; ++i) frame();
  host::SetKeyHeld('Z', false);
  EXPECT_STREQ(sign.text, "Go 4.xz");
  host::SetKeyHeld(VK_BACK, true);
  frame();
  frame();
  host::SetKeyHeld(VK_BACK, false);
  EXPECT_STREQ(sign.text, "Go 4.");

  // Away from the cursor the keys do nothing.
  PointAtCell(13, 20);
  Tap('Q', frame);
  EXPECT_STREQ(sign.text, "Go 4.");

  std::strcpy(level.name, "Signs");
  ASSERT_EQ(SaveEditedLevel(), 1);
  EXPECT_NE(ReadFile("myLevels/Signs.txt").find("\r\nHELPSIGN 192 320 Go 4.\r\n"), std::string::npos);
}

TEST_F(EditorTest, ASignTextStopsAtSeventyFiveCharactersOrTwoHundredNinetyPixels) {
  helpSigns[0] = HelpSign{160, 160, 1, ""};
  PointAtCell(10, 10);
  auto frame = [&] { UpdateHelpSign(helpSigns[0]); };
  for (int key : {'I', 'W'}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(key)));
    helpSigns[0].text[0] = '\0';
    for (int i = 0; i < 90; ++i) Tap(key, frame);
    std::string expected;
    const char ch = static_cast<char>(key + 32);
    while (expected.size() < 75 && MeasureText((expected + ch).c_str()) < 290) expected += ch;
    EXPECT_EQ(std::string(helpSigns[0].text), expected);
  }
  // At ten characters a second BACKSPACE empties it.
  const std::size_t length = std::strlen(helpSigns[0].text);
  const DWORD before = clock.slept();
  host::SetKeyHeld(VK_BACK, true);
  for (std::size_t i = 0; i < length + 3; ++i) frame();
  host::SetKeyHeld(VK_BACK, false);
  EXPECT_STREQ(helpSigns[0].text, "");
  EXPECT_EQ(clock.slept() - before, 100u * (length + 3));
}

TEST_F(EditorTest, DeleteRemovesTheSignUnderTheCursor) {
  helpSigns[0] = HelpSign{160, 160, 1, "keep"};
  helpSigns[1] = HelpSign{320, 160, 1, "remove"};
  PointAtCell(20, 10);
  host::SetKeyHeld(VK_DELETE, true);
  for (HelpSign& sign : helpSigns) {
    if (sign.used == 1) UpdateHelpSign(sign);
  }
  host::SetKeyHeld(VK_DELETE, false);
  EXPECT_EQ(helpSigns[0].used, 1);
  EXPECT_EQ(helpSigns[1].used, 0);
}

TEST_F(EditorTest, InEditModeTheSignEditBannerReplacesThePlayBanner) {
  ClearSurface(signBannerSurface, 0x0777);
  helpSignBannerY = 60;  // a banner left from play
  helpSigns[0] = HelpSign{160, 160, 1, "Hello"};
  ClearSurface(backSurface, 0x0005);
  cursorX = 0;  // away from the sign
  UpdateHelpSign(helpSigns[0]);
  // Neither the play banner (128, 60)-(512, 76) nor the edit banner.
  EXPECT_EQ(backSurface->Row(65)[130], 0x0005);
  EXPECT_EQ(backSurface->Row(65)[300], 0x0005);

  PointAtCell(10, 10);
  UpdateHelpSign(helpSigns[0]);
  // The edit banner at (168, 60)-(472, 76): the middle 304 columns of the
  // banner pixel for pixel, its green frame lines along the top and bottom
  // and the text with its "_" in white.
  const Pixels shown = testSupport::CutPixels(backSurface, RECT{168, 60, 472, 76});
  EXPECT_EQ(shown, testSupport::CutPixels(signBannerSurface, RECT{40, 0, 344, 16}));
  EXPECT_EQ(backSurface->Row(65)[167], 0x0005);
  EXPECT_EQ(backSurface->Row(65)[472], 0x0005);
  EXPECT_EQ(backSurface->Row(60)[200], 0x1FE0);
  EXPECT_EQ(backSurface->Row(75)[200], 0x1FE0);
  EXPECT_EQ(backSurface->Row(59)[300], 0x0005);
  EXPECT_EQ(backSurface->Row(76)[300], 0x0005);
  EXPECT_EQ(signBannerSurface->Row(8)[0], 0x1FE0);
  EXPECT_EQ(signBannerSurface->Row(8)[383], 0x1FE0);
  // The text as a centred GDI text "Hello_" on the banner.
  IDirectDrawSurface7* expected = CreateImageSurface(384, 16);
  ClearSurface(expected, 0);
  DrawRectOutline(1, 1, 383, 15, 1, 0x1FE0, expected);
  DrawGdiTextCentred("Hello_", 192, 2, RGB(255, 255, 255), expected);
  EXPECT_EQ(testSupport::CutPixels(signBannerSurface, RECT{0, 0, 384, 16}),
            testSupport::CutPixels(expected, RECT{0, 0, 384, 16}));
  expected->Release();
  int white = 0;
  for (std::uint16_t p : shown) white += p == 0xFFFF ? 1 : 0;
  EXPECT_GT(white, 20);
  EXPECT_EQ(helpSignShown, 0);
}

// The markers: each code's picture or letter at its cell, some only in
// brush mode.
TEST_F(EditorTest, TheLevelPassDrawsEachCodesMarkerWhileEditing) {
  struct Marker {
    int code;
    IDirectDrawSurface7** image;  // null: a letter of that colour
    int sourceX;
    std::uint16_t letter;
    bool brushModeOnly;
  };
  const Marker markers[] = {
      {SOLID, &boxImage, 0, 0, true},          {LADDER, &box2Image, 0, 0, true},
      {MONKEY_BAR, &box3Image, 0, 0, true},    {GOLD, &goldBarImage, 0, 0, false},
      {FINISH_LADDER, &goldLadderImage, 0, 0, false},
      {ENEMY, nullptr, 0, 0xF800, false},      {BOMBER_ENEMY, nullptr, 0, 0x07E0, false},
      {PLAYER_1, nullptr, 0, 0x07E0, false},   {HORIZONTAL_BOMB, &bombsImage, 0, 0, false},
      {VERTICAL_BOMB, &bombsImage, 16, 0, false}, {CART, &cartImage, 0, 0, false},
      {UNDIGGABLE, &redXImage, 0, 0, true},    {GAS_CAN, &gasCanImage, 0, 0, false},
      {KILL, &killTileImage, 0, 0, false},     {ICE_BLOCK, &iceBlockImage, 0, 0, false},
      {ROPE, &ropeImage, 0, 0, false},         {PLAYER_2, nullptr, 0, 0xF800, false},
      {PLAYER_3, nullptr, 0, 0x07FF, false},   {PLAYER_4, nullptr, 0, 0xFFE0, false},
      {TELEPORT_1 + 4, &teleportImage, 0, 0, false},
  };
  std::uint16_t value = 0x0100;
  for (const Marker& m : markers) {
    if (m.image == nullptr) continue;
    const int width = (*m.image)->width;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < width; ++x) (*m.image)->Row(y)[x] = static_cast<std::uint16_t>(value + x);
    }
    value = static_cast<std::uint16_t>(value + 0x100);
  }
  playTest::LayFloor(29);
  level.tileGraphic[0][29] = 0;
  for (int brushMode : {1, 0}) {
    editorTile = brushMode ? 0 : 3;
    for (const Marker& m : markers) {
      SCOPED_TRACE("code " + std::to_string(m.code) + (brushMode ? " brush mode" : " tile mode"));
      level.tileType[2][2] = m.code;
      level.tileGraphic[2][2] = 1;  // a pictureless solid cell is emptied by the pass
      ClearSurface(backgroundImage, 0x0003);
      level.UpdateAndDrawLevel();
      const bool shown = brushMode || !m.brushModeOnly;
      if (m.image != nullptr) {
        // A pixel clear of a teleport's channel number.
        const std::uint16_t want = shown ? (*m.image)->Row(14)[m.sourceX + 1] : 0x0003;
        EXPECT_EQ(backSurface->Row(32 + 14)[32 + 1], want);
      } else {
        int coloured = 0;
        for (int y = 32; y < 48; ++y) {
          for (int x = 32; x < 48; ++x) coloured += backSurface->Row(y)[x] == m.letter ? 1 : 0;
        }
        EXPECT_GT(coloured, 3);
      }
    }
  }
  // Not while playing.
  playMode = 1;
  level.tileType[2][2] = GOLD;
  level.UpdateAndDrawLevel();
  EXPECT_EQ(backSurface->Row(46)[33], 0x0003);
}

TEST_F(EditorTest, TabShowsTheCellGrid) {
  ClearSurface(backgroundImage, 0x0003);
  host::SetKeyHeld(VK_TAB, true);
  level.UpdateAndDrawLevel();
  host::SetKeyHeld(VK_TAB, false);
  EXPECT_EQ(backSurface->Row(100)[16 * 5], 0x632C);  // x 80 = c16 of column 5
  EXPECT_EQ(backSurface->Row(100)[16 * 5 + 15], 0x632C);
  EXPECT_EQ(backSurface->Row(100)[16 * 5 + 8], 0x0003);
  level.UpdateAndDrawLevel();
  EXPECT_EQ(backSurface->Row(100)[16 * 5], 0x0003);
}

TEST_F(EditorTest, AnEditingFramePaintsRunsThePanelAndTogglesItWithEsc) {
  fs::create_directory("myLevels");
  editorFilePanel.visible = 1;
  editorBrush = GOLD;
  std::strcpy(level.name, "Framed");
  PointAtCell(7, 7);
  mouseState = DIMOUSESTATE{};
  mouseState.rgbButtons[0] = 0x80;
  RunPlayFrame();
  EXPECT_EQ(level.tileType[7][7], GOLD);
  EXPECT_EQ(goldPieces[0].state, 0);  // a marker, not a gold bar

  // The HUD puts the panel at (160, 456); its Save takes the click.
  cursorX = 160 + 50;
  cursorY = 456 + 80;
  mouseState.rgbButtons[0] = 0x80;
  RunPlayFrame();
  EXPECT_EQ(editorFilePanel.x, 160);
  EXPECT_EQ(levelHasFile, 1);
  EXPECT_NE(ReadFile("myLevels/Framed.txt").find("0 4 "), std::string::npos);
  EXPECT_EQ(mouseState.rgbButtons[0], 0);

  mouseState = DIMOUSESTATE{};
  host::SetKeyHeld(VK_ESCAPE, true);
  RunPlayFrame();
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(editorFilePanel.visible, 0);
  EXPECT_EQ(menuMode, 0);
}

// The file panel at its place in an editing frame.
class FilePanelTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    fs::create_directory("myLevels");
    editorFilePanel.visible = 1;
    ClearSurface(messageLogSurface, 0);
    ResetMessageLog();
  }
  // One frame of the panel as the HUD runs it, the left button as given.
  static void PanelFrame(int x, int y, bool left = false) {
    mouseState = DIMOUSESTATE{};
    mouseState.rgbButtons[0] = left ? 0x80 : 0;
    cursorX = x;
    cursorY = y;
    editorFilePanel.x = 160;
    editorFilePanel.y = 456;
    editorFilePanel.RunEditorFilePanel(0);
    editorFilePanel.RunEditorFilePanel(1);
  }
  static void ClickSave() { PanelFrame(160 + 50, 456 + 80, true); }
  static void ClickName() { PanelFrame(160 + 100, 456 + 40, true); }
};

TEST_F(FilePanelTest, SavingAnEmptyNameGivesUntitledThenUntitledOne) {
  level.name[0] = '\0';
  const DWORD before = clock.slept();
  ClickSave();
  EXPECT_STREQ(level.name, "Untitled");
  EXPECT_EQ(levelHasFile, 1);
  EXPECT_TRUE(fs::exists("myLevels/Untitled.txt"));
  EXPECT_EQ(LogPixels(), LogShowing("Map saved as Untitled!"));
  EXPECT_EQ(clock.slept() - before, 250u);

  // A second new level with an empty name.
  ClearSurface(messageLogSurface, 0);
  ResetMessageLog();
  levelHasFile = 0;
  level.name[0] = '\0';
  ClickSave();
  EXPECT_STREQ(level.name, "Untitled1");
  EXPECT_TRUE(fs::exists("myLevels/Untitled1.txt"));
  EXPECT_EQ(LogPixels(), LogShowing("Map saved as Untitled1!"));

  // Saved again: in place.
  level.tileType[1][1] = GOLD;
  ClickSave();
  EXPECT_STREQ(level.name, "Untitled1");
  EXPECT_FALSE(fs::exists("myLevels/Untitled2.txt"));
  EXPECT_NE(ReadFile("myLevels/Untitled1.txt").find("0 4 "), std::string::npos);
}

TEST_F(FilePanelTest, AFailedSaveSaysSoAndLeavesTheLevelWithoutAFile) {
  fs::remove_all("myLevels");
  WriteFile("myLevels", "in the way");
  std::strcpy(level.name, "Cave");
  ClickSave();
  EXPECT_EQ(levelHasFile, 0);
  EXPECT_EQ(LogPixels(), LogShowing("Could not save the map Cave!"));
  EXPECT_NE(LogPixels(), LogShowing("Map saved as Cave!"));

  // A name kept from a file, 79 characters long: no path fits, nothing is
  // written and the name is kept whole.
  fs::remove("myLevels");
  ClearSurface(messageLogSurface, 0);
  ResetMessageLog();
  const std::string longName(79, 'n');
  std::strcpy(level.name, longName.c_str());
  ClickSave();
  EXPECT_EQ(std::string(level.name), longName);
  EXPECT_EQ(levelHasFile, 0);
  EXPECT_FALSE(fs::exists("myLevels"));
  EXPECT_EQ(LogPixels(), LogShowing(("Could not save the map " + longName + "!").c_str()));
}

TEST_F(FilePanelTest, TheNameFieldTakesFiftyCharactersUnderOneHundredFortyFourPixels) {
  for (int key : {'I', 'M'}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(key)));
    level.name[0] = '\0';
    ClickName();
    EXPECT_EQ(editorFilePanel.nameEditing, 1);
    auto frame = [] { PanelFrame(0, 0); };
    for (int i = 0; i < 60; ++i) Tap(key, frame);
    std::string expected;
    const char ch = static_cast<char>(key + 32);
    while (expected.size() < 50 && MeasureText((expected + ch).c_str()) < 144) expected += ch;
    EXPECT_EQ(std::string(level.name), expected);
  }
  // Capitals with SHIFT, digits, the space bar; no full stop in a name.
  level.name[0] = '\0';
  auto frame = [] { PanelFrame(0, 0); };
  host::SetKeyHeld(VK_SHIFT, true);
  Tap('C', frame);
  host::SetKeyHeld(VK_SHIFT, false);
  Tap('A', frame);
  Tap(VK_SPACE, frame);
  Tap('7', frame);
  Tap(VK_OEM_PERIOD, frame);
  EXPECT_STREQ(level.name, "Ca 7");
  host::SetKeyHeld(VK_BACK, true);
  frame();
  host::SetKeyHeld(VK_BACK, false);
  EXPECT_STREQ(level.name, "Ca ");

  // Any left click ends the typing.
  PanelFrame(500, 100, true);
  EXPECT_EQ(editorFilePanel.nameEditing, 0);
  Tap('B', frame);
  EXPECT_STREQ(level.name, "Ca ");

  // A level with its own file cannot be renamed.
  levelHasFile = 1;
  ClickName();
  EXPECT_EQ(editorFilePanel.nameEditing, 0);
}

TEST_F(FilePanelTest, TheButtonsOpenThePaletteTheBrowserAndTheMenu) {
  WriteFile("myLevels/Cave.txt", "");
  levelSource = DOWNLOADED;
  const DWORD before = clock.slept();
  PanelFrame(160 + 140, 456 + 70, true);  // Select Brush
  EXPECT_EQ(editorPaletteOpen, 1);
  EXPECT_EQ(levelBrowserOpen, 0);
  PanelFrame(160 + 40, 456 + 110, true);  // Load
  EXPECT_EQ(levelBrowserOpen, 1);
  EXPECT_EQ(levelSource, CUSTOM);
  EXPECT_EQ(levelListCount, 1);
  EXPECT_EQ(menuMode, 0);
  PanelFrame(160 + 207, 456 + 135, true);  // Exit, at its last pixel
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(playMode, 2);
  EXPECT_EQ(clock.slept() - before, 3u * 175u);

  // The clicks on the panel go no further in the frame; others do.
  PanelFrame(160 + 5, 456 + 5, true);
  EXPECT_EQ(mouseState.rgbButtons[0], 0);
  PanelFrame(100, 100, true);
  EXPECT_NE(mouseState.rgbButtons[0], 0);

  // A hidden panel takes no click.
  editorPaletteOpen = 0;
  editorFilePanel.visible = 0;
  PanelFrame(160 + 140, 456 + 70, true);
  EXPECT_EQ(editorPaletteOpen, 0);
  EXPECT_NE(mouseState.rgbButtons[0], 0);
  ToggleEditorFilePanel();
  EXPECT_EQ(editorFilePanel.visible, 1);
  ToggleEditorFilePanel();
  EXPECT_EQ(editorFilePanel.visible, 0);
}

TEST_F(FilePanelTest, ARightDragMovesThePanelWithinTheScreenForOneFrame) {
  struct Case {
    int dx, dy;
    int x, y;
  };
  const Case cases[] = {{-30, -40, 130, 416}, {500, 0, 560, 456}, {-400, -500, 0, 0}, {0, 10, 160, 456}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    editorFilePanel.x = 160;
    editorFilePanel.y = 456;
    mouseState = DIMOUSESTATE{};
    mouseState.rgbButtons[1] = 0x80;
    mouseState.lX = c.dx;
    mouseState.lY = c.dy;
    cursorX = 200;
    cursorY = 500;
    editorFilePanel.RunEditorFilePanel(0);
    EXPECT_EQ(editorFilePanel.x, c.x);
    EXPECT_EQ(editorFilePanel.y, c.y);
  }
}

TEST_F(FilePanelTest, TheNameIsGreenUntilTheLevelHasAFileThenRed) {
  std::strcpy(level.name, "Cave");
  ClearSurface(editorMenuImage, 0);
  auto colours = [] {
    int green = 0;
    int red = 0;
    for (int y = 456 + 37; y < 456 + 52; ++y) {
      for (int x = 160 + 82; x < 160 + 130; ++x) {
        green += backSurface->Row(y)[x] == 0x07E0 ? 1 : 0;
        red += backSurface->Row(y)[x] == 0xF800 ? 1 : 0;
      }
    }
    return std::pair<int, int>{green, red};
  };
  ClearSurface(backSurface, 0);
  PanelFrame(0, 0);
  EXPECT_GT(colours().first, 5);
  EXPECT_EQ(colours().second, 0);
  levelHasFile = 1;
  ClearSurface(backSurface, 0);
  PanelFrame(0, 0);
  EXPECT_EQ(colours().first, 0);
  EXPECT_GT(colours().second, 5);
}

}  // namespace
