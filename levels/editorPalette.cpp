/*
 * Draws one frame of the palette screen and acts on the mouse in the same pass. RunEditorPalette
 * polls the mouse and moves the cursor first, because the section functions after it compare
 * cursorX and cursorY with their rectangles while they draw. The Palette...Rect functions give
 * both the drawing place and the hit area, so the two cannot drift apart. A pick is handed to the
 * editor through editorTile, editorBrush and editorPaletteOpen, while a world pick changes
 * level.world and the background and leaves the palette open.
 */
#include "levels/editorPalette.h"

#include "common/modes.h"
#include "game/particles.h"
#include "host/ddraw.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

// Entry k explains the brush whose code is k + 1, so the order must follow TileCode: entry 3,
// "Place Gold", picks code 4, GOLD. A null line ends a text early; a text with all six lines has
// no null and is ended by the line count.
const BrushHelp brushHelp[BRUSH_COUNT] = {
    {"Apply Collision",
     {"Use this brush to apply collision", "detection to each ordinary tile ", "on the map.  Hold CTRL when you ", "click to make every tile of that", "type receive collision detection.", nullptr}},
    {"Enable Ladder Use",
     {"Use this brush to make any tiles", "(ie ladder tiles) able to be used as", "ladders.  You could technically make", "any tile a ladder and confuse ", "the player, but that wouldn't", "be very nice, now would it?  :)"}},
    {"Enable Monkey Bar Use",
     {"Just like the Ladder Brush, you will", "use this brush to make any tile ", "able to be used as a monkey bar.", nullptr, nullptr, nullptr}},
    {"Place Gold",
     {"Use this brush to place gold", "anywhere on the map.  You can", "have up to 100 pieces of gold", "on your map.", nullptr, nullptr}},
    {"Place Gold Finish Ladder",
     {"When all of the gold has been", "collected, a magic ladder will ", "appear so that the player can", "climb to the top of the level", "to escape.  Use this brush to", "define where that ladder will appear."}},
    {"Place Enemy",
     {"Use this brush to place enemies", "on the map.  You can hold CTRL", "when you use this brush to create ", "bomber enemies.  No more than 8", "enemies can be placed in a level.", nullptr}},
    {"Place Player",
     {"Use this brush to decide where", "each player will start.  To create", "starting positions for players 2-4", "in a multiplayer map, move the mouse", "over the 'P' and move the mouse", "scrolling wheel up or down quickly."}},
    {"Place Horizontal Bomb",
     {"Use this brush to place horizontal bombs", "in your level.", nullptr, nullptr, nullptr, nullptr}},
    {"Place Vertical Bomb",
     {"Use this brush to place vertical bombs", "in your level.", nullptr, nullptr, nullptr, nullptr}},
    {"Place Explosive Cart",
     {"Use this brush to place rolling,", "exploding carts in a level.", nullptr, nullptr, nullptr, nullptr}},
    {"Make Tiles Undiggable",
     {"Use this brush to make certain", "tiles undiggable if you'd like.", nullptr, nullptr, nullptr, nullptr}},
    {"Place Gas Can",
     {"Use this brush to place gas", "cans in your level.  You can", "only place up to 4 gas cans", "in your level.", nullptr, nullptr}},
    {"Place Help Sign",
     {"If you want to leave some sort", "of hint or message for the player,", "use a help sign.  Just move the mouse", "over the sign and type the message, or", "press DELETE to delete it.", nullptr}},
    {"Make Tiles Kill",
     {"Use this brush to make tiles kill", "players / enemies upon contact.", "Usually you place this on water,", "spinning blades, etc.", nullptr, nullptr}},
    {"Place Ice Block",
     {"Use this brush to place a sliding", "ice block in your level.", nullptr, nullptr, nullptr, nullptr}},
    {"Place Rope",
     {"Use this brush to place rope tools", "throughout your level as needed.", nullptr, nullptr, nullptr, nullptr}},
};

const char* const worldNames[WORLD_COUNT] = {"Forest World", "Underground World", "Snow World",
                                             "Fire World",   "Spooky World",      "Classic World"};

namespace {

constexpr int CURSOR_MAX_X = 784;
constexpr int CURSOR_MAX_Y = 584;

constexpr RECT PALETTE_AREA{80, 60, 720, 540};
// Wider than the sheet drawn on it: the 96-pixel sheet from x 127 to 223 has its centre at 175,
// the middle of 100 to 250.
constexpr RECT SHEET_BOX{100, 108, 250, 208};
constexpr int SHEET_LEFT = 127;
constexpr int SHEET_TOP = 108;
constexpr int SHEET_CELLS = 6;
constexpr RECT ANIMATION_BOX{280, 108, 430, 168};
constexpr RECT HELP_BOX{462, 350, 698, 518};
// The middle of HELP_BOX: (462 + 698) / 2. The sixth help line starts at 400 + 20 * 5 = 500, above
// the box's bottom at 518.
constexpr int HELP_CENTRE_X = 580;
constexpr int HELP_TITLE_Y = 360;
constexpr int HELP_FIRST_LINE_Y = 400;
constexpr int HELP_LINE_STEP = 20;
constexpr int WORLD_NAME_X = 175;

constexpr DWORD WHITE = 0xFFFF;
constexpr COLORREF TELEPORT_LIT = RGB(255, 255, 255);
constexpr COLORREF TELEPORT_NORMAL = RGB(100, 100, 255);
constexpr COLORREF CURRENT_WORLD = RGB(255, 0, 0);

constexpr DWORD PICK_WAIT_MS = 150;

const char* const teleportNumbers[PALETTE_TELEPORTS] = {"1", "2", "3", "4", "5", "6", "7", "8"};

// The cursor is the 1-pixel box at its top-left corner.
bool CursorOver(const RECT& r) {
  // IntersectRect treats right and bottom edges as exclusive, so a cursor exactly on r.right or
  // r.bottom is outside and rectangles that merely touch cannot both be hit.
  RECT point;
  SetRect(&point, cursorX, cursorY, cursorX + 1, cursorY + 1);
  RECT overlap;
  return IntersectRect(&overlap, &point, &r) != 0;
}

// A whole image blitted keyed onto the back buffer.
void Blit(const RECT& dest, IDirectDrawSurface7* source) {
  BlitOrRestore(backSurface, &dest, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC);
}

void BlackBox(const RECT& r) { FillRectClipped(r.left, r.top, r.right, r.bottom, 0, backSurface); }

void Outline(const RECT& r, int thickness) {
  DrawRectOutline(r.left, r.top, r.right, r.bottom, thickness, WHITE, backSurface);
}

// A pick of what the editor paints: the palette closes and the editor takes
// over after a short pause, so the click is not taken twice.
void ClosePalette() {
  // Clearing the flag does not cut the frame short: the sections still to come are drawn and the
  // screen is presented after the pause.
  editorPaletteOpen = 0;
  Sleep(PICK_WAIT_MS);
}

bool Clicked() { return mouseState.rgbButtons[0] != 0; }

void PickFromTileSheet() {
  const RECT sheet = PaletteTileSheetRect();
  if (!CursorOver(sheet)) return;
  // The hit test above keeps both results within 0-5. A cursor at (160, 130) gives column 33 / 16
  // = 2 and row 22 / 16 = 1, so a click picks 6 * 1 + 2 = 8.
  const int m = (cursorX - SHEET_LEFT) / 16;
  const int o = (cursorY - SHEET_TOP) / 16;
  RECT cell;
  SetRect(&cell, SHEET_LEFT + 16 * m, SHEET_TOP + 16 * o, SHEET_LEFT + 16 * m + 16,
          SHEET_TOP + 16 * o + 16);
  // Marks the cell under the cursor. It has to come after the sheet itself was blitted, or the
  // sheet would cover it.
  Blit(cell, boxImage);
  if (Clicked()) {
    editorTile = SHEET_CELLS * o + m;
    // Makes Clicked answer false for the sections drawn later in this frame.
    mouseState.rgbButtons[0] = 0;
    ClosePalette();
  }
}

void DrawAnimatedTiles() {
  BlackBox(ANIMATION_BOX);
  // One step per frame for the whole table, finished before any tile is drawn.
  for (int j = 0; j < TILE_ANIMATIONS_USED; ++j) tileAnimations[j].StepTileAnimation();
  for (int j = 0; j < TILE_ANIMATIONS_USED; ++j) {
    const RECT place = PaletteAnimatedTileRect(j);
    TileAnimation& animation = tileAnimations[j];
    // DrawTileAnimation takes no arguments, so the palette place is passed through the shared
    // animation record.
    animation.x = place.left;
    animation.y = place.top;
    animation.DrawTileAnimation();
    if (!CursorOver(place)) continue;
    Outline(place, 1);
    if (Clicked()) {
      // Negative numbers keep animated tiles apart from sheet cells 0-35: animation 0 becomes -1
      // and animation 6 becomes -7, the same coding as tileGraphic.
      editorTile = -1 - j;
      mouseState.rgbButtons[0] = 0;
      ClosePalette();
    }
  }
}

void DrawBrushHelp(const BrushHelp& help) {
  Outline(HELP_BOX, 2);
  DrawBitmapTextCentred(help.title, HELP_CENTRE_X, HELP_TITLE_Y, backSurface);
  for (int line = 0; line < BRUSH_HELP_LINES; ++line) {
    // Lines are filled from the front, so the first null means that no more text follows.
    if (help.lines[line] == nullptr) break;
    DrawBitmapTextCentred(help.lines[line], HELP_CENTRE_X,
                          HELP_FIRST_LINE_Y + HELP_LINE_STEP * line, backSurface);
  }
}

// Brushes and teleport numbers select a brush and switch to brush mode.
void PickBrush(int code) {
  editorBrush = code;
  // Zero is no picture from the sheet and no animated tile, which leaves the brush as the thing to
  // paint with.
  editorTile = 0;
  ClosePalette();
}

void DrawBrushesAndTeleports() {
  // One loop serves both groups: k runs over the 16 brushes, and its first eight values also draw
  // the teleport numbers.
  for (int k = 0; k < BRUSH_COUNT; ++k) {
    const RECT button = PaletteBrushRect(k);
    if (CursorOver(button)) {
      Outline(button, 1);
      // Button 0 gives code 1, SOLID, and button 15 gives 16, ROPE.
      if (Clicked()) PickBrush(k + 1);
      DrawBrushHelp(brushHelp[k]);
    }
    if (k >= PALETTE_TELEPORTS) continue;
    const RECT number = PaletteTeleportRect(k);
    if (CursorOver(number)) {
      DrawGdiTextCentred(teleportNumbers[k], number.left + 8, number.top, TELEPORT_LIT, backSurface);
      // The number "3" has k = 2 and picks 101 + 2 = 103, a teleport code on channel 3 when the
      // level is loaded for play.
      if (Clicked()) PickBrush(TELEPORT_1 + k);
    } else {
      DrawGdiTextCentred(teleportNumbers[k], number.left + 8, number.top, TELEPORT_NORMAL,
                         backSurface);
    }
  }
}

// The same background the level load gives the world.
void ReloadBackground(int world) {
  ClearSurface(backgroundImage, 0);
  if (world == CLASSIC) {
    // The classic world shows a plain fill instead of a picture.
    ClearSurface(backgroundImage, 1);
  } else {
    LoadBitmapIntoSurface(backgroundImage, BackgroundFileForWorld(world));
  }
  // Records what a surface recovery has to bring back. The fill value 1 must match the clear
  // above; -1 goes with the worlds that have a bitmap.
  SetImageSurfaceSource(backgroundImage, BackgroundFileForWorld(world), world == CLASSIC ? 1 : -1);
}

void DrawWorlds() {
  for (int w = 0; w < WORLD_COUNT; ++w) {
    const RECT box = PaletteWorldRect(w);
    // The current world is left out of the hover case, so holding the button down does not reload
    // its background every frame.
    if (CursorOver(box) && w != level.world) {
      DrawBitmapTextCentred(worldNames[w], WORLD_NAME_X, box.top, backSurface);
      Outline(box, 1);
      if (Clicked()) {
        // Takes effect inside the loop: rows already drawn keep their old look until the next
        // frame. Going from world 1 to 3 still shows row 1 in red this once.
        level.world = w;
        ReloadBackground(w);
      }
    } else if (w == level.world) {
      DrawGdiTextCentred(worldNames[w], WORLD_NAME_X, box.top, CURRENT_WORLD, backSurface);
    } else {
      DrawBitmapTextCentred(worldNames[w], WORLD_NAME_X, box.top, backSurface);
    }
  }
}

}  // namespace

RECT PaletteTileSheetRect() {
  return RECT{SHEET_LEFT, SHEET_TOP, SHEET_LEFT + 16 * SHEET_CELLS, SHEET_TOP + 16 * SHEET_CELLS};
}

RECT PaletteAnimatedTileRect(int j) {
  // Four tiles to a row, 32 pixels apart. Tile 6 is column 2 of row 1: x = 299 + 64 = 363, y = 108
  // + 32 = 140.
  const int x = 299 + 32 * (j % 4);
  const int y = 108 + 32 * (j / 4);
  return RECT{x, y, x + 16, y + 16};
}

RECT PaletteBrushRect(int k) {
  // The second column sits one pixel further right than the even step, giving x 476, 536, 594 and
  // 653. The last row starts at y 300 and ends at 332, clear of the help box at 350.
  const int x = 476 + 59 * (k % 4) + (k % 4 == 1 ? 1 : 0);
  const int y = 96 + 68 * (k / 4);
  return RECT{x, y, x + 32, y + 32};
}

RECT PaletteTeleportRect(int i) {
  const int x = 300 + 32 * (i % 4);
  const int y = 400 + 20 * (i / 4);
  return RECT{x, y, x + 16, y + 16};
}

// Rows are 15 pixels high and 20 apart, so the 5 pixels between two names belong to no world.
RECT PaletteWorldRect(int w) { return RECT{100, 390 + 20 * w, 250, 405 + 20 * w}; }

int RunEditorPalette() {
  ClearSurface(backSurface, 0);
  PollMouse();
  MoveCursor(mouseState.lX, mouseState.lY, CURSOR_MAX_X, CURSOR_MAX_Y);

  // The order from here is back to front: the panel covers the cleared screen, and the boxes and
  // the sheet go on top of it.
  Blit(PALETTE_AREA, editorBackgroundImage);
  BlackBox(SHEET_BOX);
  Blit(PaletteTileSheetRect(), tileSheetImage);
  PickFromTileSheet();

  DrawAnimatedTiles();
  DrawBrushesAndTeleports();
  DrawWorlds();

  PresentScreen(0, true);
  return 1;
}
