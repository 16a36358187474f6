/*
 * Runs single frames of the editor's palette against software surfaces and checks what a click
 * picks and what the frame shows. The fixture fills each source image with one flat colour, so a
 * pixel read back from the front surface tells which layer drew it. Tests set the cursor and
 * button, run one frame and then look at the editor's globals or at the presented pixels. Those
 * globals outlast a frame, so the tables of clicks restore them before each row. Text is never
 * compared with stored pictures: the expected pixels are drawn with the game's own text calls on a
 * spare surface.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/modes.h"
#include "game/particles.h"
#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/editorPalette.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// The fill colours must stay different from one another, from WHITE and from 0. Zero is the value
// the tests expect where the palette paints its black boxes, and black source pixels are keyed
// away when drawn.
constexpr std::uint16_t PANEL_PIXEL = 0x0841;
constexpr std::uint16_t SHEET_PIXEL = 0x2104;
constexpr std::uint16_t BOX_PIXEL = 0x07E0;
constexpr std::uint16_t ANIM_PIXEL = 0x001F;
constexpr std::uint16_t OLD_BACKGROUND = 0x3333;
constexpr std::uint16_t WHITE = 0xFFFF;

// Nothing an earlier pick could leave behind: no selection yet.
constexpr int NO_TILE = 77;
// Brush button k = 4 would give code 5, and no row of the click tables presses it, so a 5 found
// afterwards means the brush was left alone.
constexpr int OLD_BRUSH = 5;

class EditorPaletteTest : public testSupport::FontFixture {
 protected:
  // The surfaces must exist before Reset and the first frame, because the palette draws from these
  // globals.
  void SetUp() override {
    FontFixture::SetUp();
    editorBackgroundImage = CreateImageSurface(640, 480);
    backgroundImage = CreateImageSurface(640, 480);
    tileSheetImage = CreateImageSurface(96, 96);
    boxImage = CreateImageSurface(16, 16);
    cursorImage = CreateImageSurface(16, 16);  // all black: keyed away
    ClearSurface(editorBackgroundImage, PANEL_PIXEL);
    ClearSurface(tileSheetImage, SHEET_PIXEL);
    ClearSurface(boxImage, BOX_PIXEL);
    ClearSurface(backgroundImage, OLD_BACKGROUND);
    // The places start at (0, 0), so the coordinates found after a frame can only come from the
    // palette's own layout.
    for (int i = 0; i < TILE_ANIMATIONS_USED; ++i) {
      tileAnimSheets[i] = CreateImageSurface(48, 16);
      ClearSurface(tileAnimSheets[i], ANIM_PIXEL);
      tileAnimations[i] = TileAnimation{0, 0, i, 0, 3, 0, 16, 16, 1, 10, 0};
    }
    InitInput();
    // The release is polled once so that no press from an earlier test is still in mouseState.
    host::SetMouseButton(0, false);
    PollMouse();
    Reset();
  }
  // Modes, editor state and the level are globals shared with other tests in the same program, so
  // they are put back here, and the simulated button is let go.
  void TearDown() override {
    host::SetMouseButton(0, false);
    ResetModes();
    ResetEditor();
    ResetLevel();
    FontFixture::TearDown();
  }

  // ResetModes goes first so that the values set after it stand. The world is SNOW so that a click
  // on another world shows as a change.
  void Reset() {
    ResetModes();
    editorPaletteOpen = 1;
    editorTile = NO_TILE;
    editorBrush = OLD_BRUSH;
    level.world = SNOW;
    cursorX = 0;
    cursorY = 0;
  }
  // One palette frame with the cursor at (x, y) and the left button as given;
  // checks that the frame was presented.
  void Frame(int x, int y, bool held) {
    cursorX = x;
    cursorY = y;
    // The button is given to the host and not written to mouseState, because the palette's frame
    // polls the mouse itself.
    host::SetMouseButton(0, held);
    const int before = host::PresentCount();
    EXPECT_EQ(RunEditorPalette(), 1);
    EXPECT_EQ(host::PresentCount(), before + 1);
  }
  // Reads the front surface, so it sees only what has been presented.
  static std::uint16_t Shown(int x, int y) { return frontSurface->Row(y)[x]; }
};

// One click and the state expected after it. A miss keeps NO_TILE, OLD_BRUSH and an open palette;
// a brush pick sets the tile to 0, which means brush mode.
struct Pick {
  int x, y;
  int tile;   // editorTile after the click
  int brush;  // editorBrush after the click
  bool closes;
};

TEST_F(EditorPaletteTest, ClicksPickTilesAnimatedTilesBrushesAndTeleportsByTheirCells) {
  // Rows pair the first and last pixel of a box with the pixels just outside it. For (160, 160)
  // the column is (160 - 127) / 16 = 2 and the row (160 - 108) / 16 = 3, giving tile 3 * 6 + 2 =
  // 20. The last brush, k = 15, starts at (476 + 59 * 3, 96 + 68 * 3) = (653, 300).
  const Pick picks[] = {
      // The tile sheet, 6 x 6 cells of 16 at (127, 108); the first cell is
      // brush mode with the brush chosen before.
      {127, 108, 0, OLD_BRUSH, true},
      {142, 123, 0, OLD_BRUSH, true},
      {143, 108, 1, OLD_BRUSH, true},
      {127, 124, 6, OLD_BRUSH, true},
      {160, 160, 20, OLD_BRUSH, true},
      {222, 203, 35, OLD_BRUSH, true},
      {126, 150, NO_TILE, OLD_BRUSH, false},
      {223, 150, NO_TILE, OLD_BRUSH, false},
      {150, 107, NO_TILE, OLD_BRUSH, false},
      {150, 204, NO_TILE, OLD_BRUSH, false},
      // Animated tiles j at (299 + 32 (j mod 4), 108 + 32 (j div 4)): -1 - j.
      {299, 108, -1, OLD_BRUSH, true},
      {314, 123, -1, OLD_BRUSH, true},
      {315, 108, NO_TILE, OLD_BRUSH, false},
      {298, 108, NO_TILE, OLD_BRUSH, false},
      {299, 124, NO_TILE, OLD_BRUSH, false},
      {395, 108, -4, OLD_BRUSH, true},
      {299, 140, -5, OLD_BRUSH, true},
      {363, 155, -7, OLD_BRUSH, true},
      {395, 140, NO_TILE, OLD_BRUSH, false},  // no eighth animated tile
      // Brushes k at (476 + 59 (k mod 4) (+1 in column 1), 96 + 68 (k div 4)),
      // 32 x 32: code k + 1 and brush mode.
      {476, 96, 0, 1, true},
      {507, 127, 0, 1, true},
      {508, 96, NO_TILE, OLD_BRUSH, false},
      {535, 96, NO_TILE, OLD_BRUSH, false},
      {536, 96, 0, 2, true},
      {567, 127, 0, 2, true},
      {568, 96, NO_TILE, OLD_BRUSH, false},
      {594, 164, 0, 7, true},
      {476, 128, NO_TILE, OLD_BRUSH, false},
      {653, 300, 0, 16, true},
      {684, 331, 0, 16, true},
      {685, 331, NO_TILE, OLD_BRUSH, false},
      {684, 332, NO_TILE, OLD_BRUSH, false},
      // Teleport numbers i + 1 at (300 + 32 (i mod 4), 400 + 20 (i div 4)),
      // 16 x 16: brush 101 + i.
      {300, 400, 0, 101, true},
      {315, 415, 0, 101, true},
      {316, 400, NO_TILE, OLD_BRUSH, false},
      {300, 416, NO_TILE, OLD_BRUSH, false},
      {364, 400, 0, 103, true},
      {396, 420, 0, 108, true},
      {411, 435, 0, 108, true},
      {412, 435, NO_TILE, OLD_BRUSH, false},
  };
  for (const Pick& p : picks) {
    Reset();
    // The button stays down from row to row, so this relies on the palette acting on a held button
    // and not only on the moment it goes down.
    Frame(p.x, p.y, true);
    EXPECT_EQ(editorTile, p.tile) << p.x << "," << p.y;
    EXPECT_EQ(editorBrush, p.brush) << p.x << "," << p.y;
    EXPECT_EQ(editorPaletteOpen, p.closes ? 0 : 1) << p.x << "," << p.y;
    EXPECT_EQ(level.world, SNOW) << p.x << "," << p.y;
  }
}

TEST_F(EditorPaletteTest, OnlyTilePicksTakeTheButtonAwaySoAHeldBrushGoesOnPainting) {
  const Pick picks[] = {
      {160, 160, 20, OLD_BRUSH, true},
      {299, 108, -1, OLD_BRUSH, true},
      {476, 96, 0, 1, true},
      {300, 400, 0, 101, true},
  };
  for (const Pick& p : picks) {
    Reset();
    Frame(p.x, p.y, true);
    // The button's state means something only after a pick, so a row that failed to close the
    // palette stops the test.
    ASSERT_EQ(editorPaletteOpen, 0) << p.x << "," << p.y;
    // In this table a tile of 0 marks the brush and teleport rows. The sheet's first cell also
    // gives 0, so adding it here would need another way to tell them apart.
    EXPECT_EQ(mouseState.rgbButtons[0] != 0, p.tile == 0) << p.x << "," << p.y;
  }
}

TEST_F(EditorPaletteTest, ClicksAreTakenInEitherParityAndNothingHappensWithoutOne) {
  // One frame flips the parity from -1 to 1, and the click must still count in it.
  frameParity = -1;
  Frame(476, 96, true);
  EXPECT_EQ(editorBrush, 1);
  EXPECT_EQ(editorPaletteOpen, 0);
  EXPECT_EQ(frameParity, 1);

  Reset();
  // Two frames without a press cover both parities and bring the value back to 1.
  for (int k = 0; k < 2; ++k) Frame(476, 96, false);
  EXPECT_EQ(editorPaletteOpen, 1);
  EXPECT_EQ(editorBrush, OLD_BRUSH);
  EXPECT_EQ(frameParity, 1);
}

TEST_F(EditorPaletteTest, TheSheetCellUnderTheCursorIsMarkedWithTheBox) {
  Frame(160, 160, false);  // cell (2, 3)
  // Cell (2, 3) starts at (127 + 32, 108 + 48) = (159, 156) and ends at (174, 171); the next two
  // checks read one pixel beyond each side.
  EXPECT_EQ(Shown(159, 156), BOX_PIXEL);
  EXPECT_EQ(Shown(174, 171), BOX_PIXEL);
  EXPECT_EQ(Shown(158, 156), SHEET_PIXEL);
  EXPECT_EQ(Shown(175, 171), SHEET_PIXEL);
  EXPECT_EQ(Shown(110, 150), 0);  // the black box beside the sheet
  EXPECT_EQ(Shown(90, 150), PANEL_PIXEL);
}

TEST_F(EditorPaletteTest, TheHelpBoxShowsOnlyOverABrushWithThatBrushsText) {
  const RECT helpBox{462, 350, 698, 518};
  IDirectDrawSurface7* expected = CreateImageSurface(800, 600);
  // The first button, the first of the second row and the last.
  for (int k : {0, 4, 15}) {
    const RECT button = PaletteBrushRect(k);
    Frame(button.left + 3, button.top + 3, false);
    ClearSurface(expected, PANEL_PIXEL);
    DrawRectOutline(462, 350, 698, 518, 2, WHITE, expected);
    DrawBitmapTextCentred(brushHelp[k].title, 580, 360, expected);
    // A null line ends a text shorter than BRUSH_HELP_LINES.
    for (int line = 0; line < BRUSH_HELP_LINES && brushHelp[k].lines[line] != nullptr; ++line) {
      DrawBitmapTextCentred(brushHelp[k].lines[line], 580, 400 + 20 * line, expected);
    }
    // The cut is the inside of the box only, so the outlines need the single-pixel checks that
    // follow.
    EXPECT_EQ(testSupport::CutPixels(frontSurface, helpBox), testSupport::CutPixels(expected, helpBox))
        << k;
    // Both outlines lie just outside their boxes.
    EXPECT_EQ(Shown(460, 348), WHITE) << k;
    EXPECT_EQ(Shown(699, 519), WHITE) << k;
    EXPECT_EQ(Shown(button.left - 1, button.top - 1), WHITE) << k;
    EXPECT_EQ(Shown(button.right, button.bottom), WHITE) << k;
    EXPECT_EQ(Shown(button.left, button.top), PANEL_PIXEL) << k;
    EXPECT_EQ(Shown(button.left - 2, button.top - 2), PANEL_PIXEL) << k;
  }
  expected->Release();

  // Over a teleport number, the sheet or nowhere: no help box.
  const std::vector<std::uint16_t> plain(236 * 168, PANEL_PIXEL);
  for (POINT at : {POINT{300, 400}, POINT{160, 160}, POINT{20, 20}}) {
    Frame(at.x, at.y, false);
    EXPECT_EQ(testSupport::CutPixels(frontSurface, helpBox), plain) << at.x << "," << at.y;
    EXPECT_EQ(Shown(460, 348), PANEL_PIXEL) << at.x << "," << at.y;
  }
}

TEST_F(EditorPaletteTest, AnimatedTilesAreDrawnAtTheirPlacesAndStepOncePerFrame) {
  Frame(299, 108, false);
  // Index 6 is column 2, row 1: 299 + 64 = 363 and 108 + 32 = 140.
  EXPECT_EQ(tileAnimations[6].x, 363);
  EXPECT_EQ(tileAnimations[6].y, 140);
  EXPECT_EQ(tileAnimations[0].tick, 1);
  EXPECT_EQ(Shown(370, 150), ANIM_PIXEL);
  EXPECT_EQ(Shown(290, 150), 0);  // the black box around them
  // The hovered one is outlined around its 16 x 16 box.
  EXPECT_EQ(Shown(298, 107), WHITE);
  EXPECT_EQ(Shown(315, 124), WHITE);
  EXPECT_EQ(Shown(299, 108), ANIM_PIXEL);
  EXPECT_EQ(Shown(314, 123), ANIM_PIXEL);
  EXPECT_EQ(Shown(331, 108), ANIM_PIXEL);
  // Nine more frames make ten, when the tick wraps to 0 and the animation moves to its next
  // picture.
  for (int k = 1; k < 10; ++k) Frame(20, 20, false);
  EXPECT_EQ(tileAnimations[0].tick, 0);
  EXPECT_EQ(tileAnimations[0].frame, 1);
}

class EditorPaletteWorldTest : public EditorPaletteTest {
 protected:
  // The palette opens the backgrounds by bare file name, so they are copied into the scratch
  // folder the test works in.
  void SetUp() override {
    EditorPaletteTest::SetUp();
    for (const char* file : {"bg1.bmp", "bg2.bmp", "bg3.bmp", "bg4.bmp", "bg5.bmp"}) {
      std::filesystem::copy_file(testSupport::RunDir() / file, dir_.path() / file);
    }
  }
  testSupport::ScopedWorkDir dir_;
};

// The picture a fresh load of a background file gives.
std::vector<std::uint16_t> LoadedBackground(const char* file) {
  // Goes through the game's own loader, so both sides of a comparison have had the same colour
  // conversion.
  IDirectDrawSurface7* surface = CreateImageSurface(640, 480);
  LoadBitmapIntoSurface(surface, file);
  std::vector<std::uint16_t> pixels = testSupport::CutPixels(surface, RECT{0, 0, 640, 480});
  surface->Release();
  return pixels;
}

TEST_F(EditorPaletteWorldTest, PickingAnotherWorldReloadsTheBackgroundAndKeepsThePaletteOpen) {
  const RECT whole{0, 0, 640, 480};
  const std::vector<std::uint16_t> old(640 * 480, OLD_BACKGROUND);
  // The rows bound boxes 150 wide and 15 high, 20 apart: y 404 is still the first world, while 405
  // falls in the gap before 410. Clicking the current world must not reload anything.
  struct Case {
    int x, y;
    int world;  // level.world after the click; SNOW (2) is the current one
    const char* file;  // the background now loaded, null: unchanged
  } cases[] = {
      {100, 390, FOREST, "bg1.bmp"},       {249, 404, FOREST, "bg1.bmp"},
      {175, 410, UNDERGROUND, "bg2.bmp"},  {175, 450, FIRE, "bg4.bmp"},
      {175, 470, SPOOKY, "bg5.bmp"},       {175, 430, SNOW, nullptr},
      {250, 395, SNOW, nullptr},           {99, 395, SNOW, nullptr},
      {175, 405, SNOW, nullptr},           {175, 389, SNOW, nullptr},
      {175, 505, SNOW, nullptr},
  };
  for (const Case& c : cases) {
    Reset();
    // An earlier row may have loaded a picture; without this fill an unchanged background could
    // not be recognised.
    ClearSurface(backgroundImage, OLD_BACKGROUND);
    Frame(c.x, c.y, true);
    EXPECT_EQ(level.world, c.world) << c.x << "," << c.y;
    EXPECT_EQ(editorPaletteOpen, 1) << c.x << "," << c.y;
    EXPECT_EQ(editorTile, NO_TILE) << c.x << "," << c.y;
    EXPECT_EQ(editorBrush, OLD_BRUSH) << c.x << "," << c.y;
    const std::vector<std::uint16_t> now = testSupport::CutPixels(backgroundImage, whole);
    if (c.file == nullptr) {
      EXPECT_EQ(now, old) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(now, LoadedBackground(c.file)) << c.x << "," << c.y;
      EXPECT_NE(now, old) << c.x << "," << c.y;
    }
  }

  // The classic world has no picture: opaque black.
  Reset();
  Frame(175, 490, true);
  EXPECT_EQ(level.world, CLASSIC);
  // The fill is 1 and not 0, since 0 would be keyed away as transparent.
  EXPECT_EQ(testSupport::CutPixels(backgroundImage, whole), std::vector<std::uint16_t>(640 * 480, 1));
}

TEST_F(EditorPaletteTest, TheCurrentWorldIsNamedInRedAndAnotherIsOutlinedUnderTheCursor) {
  const RECT snowBox = PaletteWorldRect(SNOW);
  const RECT fireBox = PaletteWorldRect(FIRE);
  IDirectDrawSurface7* expected = CreateImageSurface(800, 600);
  ClearSurface(expected, PANEL_PIXEL);
  DrawGdiTextCentred("Snow World", 175, snowBox.top, RGB(255, 0, 0), expected);
  DrawBitmapTextCentred("Fire World", 175, fireBox.top, expected);
  DrawRectOutline(fireBox.left, fireBox.top, fireBox.right, fireBox.bottom, 1, WHITE, expected);
  // Snow and Fire are neighbouring rows, so no other world's name falls in this area. The extra
  // row at the bottom takes in the outline, which lies just outside the box.
  const RECT both{90, snowBox.top, 260, fireBox.bottom + 1};

  Frame(175, fireBox.top + 5, false);
  EXPECT_EQ(testSupport::CutPixels(frontSurface, both), testSupport::CutPixels(expected, both));
  // Over the current world: still red, no outline.
  Frame(175, snowBox.top + 5, false);
  EXPECT_EQ(testSupport::CutPixels(frontSurface, snowBox), testSupport::CutPixels(expected, snowBox));
  expected->Release();
}

TEST_F(EditorPaletteTest, TheCursorStaysOnTheScreen) {
  cursorX = 700;
  cursorY = 500;
  host::AddMouseMotion(500, 500, 0);
  RunEditorPalette();
  // The limits are 800 - 16 and 600 - 16, which keep the whole 16 x 16 cursor visible.
  EXPECT_EQ(cursorX, 784);
  EXPECT_EQ(cursorY, 584);
  host::AddMouseMotion(-2000, -2000, 0);
  RunEditorPalette();
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 0);
}

}  // namespace
