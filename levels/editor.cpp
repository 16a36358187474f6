/*
 * Turns mouse and keyboard state into edits of the shared level record and helpSigns table, and
 * draws the aids seen while editing. editorTile chooses the mode for painting, erasing and
 * markers: 0 works on cell codes, any other value on cell pictures. TrackEditorSelection takes the
 * anchor that PaintTile later reads for its rectangle fill. The file panel's input pass clears the
 * left and right buttons after a click on it, so it must run before ApplyEditorMouse for such a
 * click not to paint. Several actions call Sleep, which stalls the whole frame and so limits how
 * fast a held button or key repeats.
 */
#include "levels/editor.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "common/modes.h"
#include "game/messageLog.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "levels/textFile.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

int editorTile = 0;
int editorBrush = 0;
int selectionActive = 0;
int selectionStartX = 0;
int selectionStartY = 0;
EditorFilePanel editorFilePanel{};

namespace {

// The field is composed at x 0 and shown at screen x 160.
constexpr int FIELD_SCREEN_X = 160;
constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;

// Outlines take 16-bit surface pixels, five bits red, six green and five blue, while the text
// colours below are COLORREF values; the two kinds are not interchangeable.
constexpr DWORD SELECTION_RED = 0xF800;
constexpr DWORD GRID_GREY = 0x632C;
constexpr DWORD BANNER_FRAME_GREEN = 0x1FE0;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF CYAN = RGB(0, 255, 255);
constexpr COLORREF YELLOW = RGB(255, 255, 0);

constexpr int BANNER_WIDTH = 384;
constexpr int BANNER_HEIGHT = 16;
// Both rectangles are 304 x 16, so the copy is not scaled. The source leaves out 40 pixels at each
// end of the 384-pixel banner (344 + 40 = 384), and the destination is centred on x 320, the
// middle of the field.
constexpr RECT SIGN_EDIT_BANNER{168, 60, 472, 76};
constexpr RECT SIGN_EDIT_SOURCE{40, 0, 344, 16};

constexpr DWORD PAINT_WAIT_MS = 250;
constexpr DWORD SAVE_WAIT_MS = 250;
constexpr DWORD BUTTON_WAIT_MS = 175;
constexpr DWORD BACKSPACE_REPEAT_MS = 100;

constexpr int PANEL_HOME_X = 560;  // 800 - 240
constexpr int PANEL_HOME_Y = 456;  // 600 - 144

// The high bit tells whether the key is down now; the low bit, a press since an earlier call, is
// masked off.
bool KeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// PtInRect leaves out the right and bottom edges, so a box from x to x + 240 covers exactly 240
// pixels.
bool CursorIn(const RECT& r) {
  return PtInRect(&r, POINT{cursorX, cursorY}) != FALSE;
}

// The cursor's position in the field.
int FieldX() { return cursorX - FIELD_SCREEN_X; }
int FieldY() { return cursorY; }

// Every field cell showing `picture` gets the code or the picture given.
void SetCodeWherePicture(int picture, int code) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      if (level.tileGraphic[c][r] == picture) level.tileType[c][r] = code;
    }
  }
}

// The picture sought is passed by value, so the search still works after the cell it was read from
// has been overwritten.
void SetPictureWherePicture(int picture, int newPicture) {
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      if (level.tileGraphic[c][r] == picture) level.tileGraphic[c][r] = newPicture;
    }
  }
}

// The wheel over a player start steps it to the next player's.
void CyclePlayerStart(int column, int row) {
  int& code = level.tileType[column][row];
  int next = -1;
  // The starts run 1, 2, 3, 4 and back to 1. Any other code returns before the write and the wait,
  // so turning the wheel over an ordinary cell costs nothing.
  switch (code) {
    case PLAYER_1: next = PLAYER_2; break;
    case PLAYER_2: next = PLAYER_3; break;
    case PLAYER_3: next = PLAYER_4; break;
    case PLAYER_4: next = PLAYER_1; break;
    default: return;
  }
  code = next;
  Sleep(PAINT_WAIT_MS);
}

// A new help sign in the cell, unless the cell has one: a held button would
// otherwise fill the table with signs on one spot.
void PlaceHelpSign(int column, int row) {
  Sleep(PAINT_WAIT_MS);
  // A sign lives in helpSigns by its pixel position, not as a cell code. The cell's old code is
  // therefore cleared first, even when the cell already has a sign or the table has no free entry.
  level.tileType[column][row] = EMPTY;
  const int x = TILE_SIZE * column;
  const int y = TILE_SIZE * row;
  for (const HelpSign& sign : helpSigns) {
    if (sign.used == 1 && sign.x == x && sign.y == y) return;
  }
  // The first unused entry is taken. Its text is emptied because a deleted sign leaves its old
  // text behind.
  for (HelpSign& sign : helpSigns) {
    if (sign.used != 0) continue;
    sign.used = 1;
    sign.x = x;
    sign.y = y;
    sign.text[0] = '\0';
    return;
  }
}

void PaintBrush(int column, int row) {
  if (editorBrush == HELP_SIGN) {
    PlaceHelpSign(column, row);
    return;
  }
  int& code = level.tileType[column][row];
  // The plain brush is stored first and CTRL then refines it. With the PLAYER_1 brush, CTRL alone
  // gives PLAYER_2, CTRL with 3 gives PLAYER_3, and 4 wins if both digits are held.
  code = editorBrush;
  const bool ctrl = KeyHeld(VK_CONTROL);
  if (!ctrl) return;
  switch (editorBrush) {
    case PLAYER_1:
      code = PLAYER_2;
      if (KeyHeld('3')) code = PLAYER_3;
      if (KeyHeld('4')) code = PLAYER_4;
      break;
    case ENEMY:
      code = BOMBER_ENEMY;
      break;
    case EMPTY:
    case SOLID:
    case LADDER:
    case MONKEY_BAR:
    case UNDIGGABLE:
      // CTRL with a terrain brush gives the code to every cell that shows the same picture as this
      // one, so one click can set a whole kind of wall or ladder.
      SetCodeWherePicture(level.tileGraphic[column][row], editorBrush);
      break;
    default:
      break;
  }
}

void PaintTile(int column, int row) {
  if (selectionActive == 1) {
    const int anchorColumn = selectionStartX / TILE_SIZE;
    const int anchorRow = selectionStartY / TILE_SIZE;
    // The anchor may lie outside the field, so the range is clamped before it indexes the level.
    // The far column and row are left out: an anchor in column 3 and a cursor in column 7 fill
    // columns 3 to 6, and two corners in the same column or row fill nothing.
    const int left = std::max(std::min(anchorColumn, column), 0);
    const int right = std::min(std::max(anchorColumn, column), LEVEL_COLUMNS);
    const int top = std::max(std::min(anchorRow, row), 0);
    const int bottom = std::min(std::max(anchorRow, row), LEVEL_ROWS);
    for (int c = left; c < right; ++c) {
      for (int r = top; r < bottom; ++r) level.tileGraphic[c][r] = editorTile;
    }
    return;
  }
  // With ALT held, every cell with this cell's picture changes. This must come before the write
  // below, which would replace the picture being searched for.
  if (KeyHeld(VK_MENU)) SetPictureWherePicture(level.tileGraphic[column][row], editorTile);
  level.tileGraphic[column][row] = editorTile;
}

// Types the keys pressed in this frame into `text`: letters (capitals with
// SHIFT), digits, the space bar and, when `period` is set, the full stop,
// each while the text stays under both limits; BACKSPACE held takes the
// last character away every 100 ms.
void TypeInto(char* text, int maxChars, int maxPixels, bool period) {
  // Appends one character only if the result passes both limits, measuring a copy so that a
  // refused character never touches the text. The caller's buffer needs maxChars + 1 bytes, and
  // maxChars must not exceed 127 or the copy overflows.
  auto add = [&](char ch) {
    const std::size_t length = std::strlen(text);
    if (static_cast<int>(length) >= maxChars) return;
    char longer[128];
    std::memcpy(longer, text, length);
    longer[length] = ch;
    longer[length + 1] = '\0';
    if (MeasureText(longer) >= maxPixels) return;
    text[length] = ch;
    text[length + 1] = '\0';
  };
  const bool shift = KeyHeld(VK_SHIFT);
  // Virtual-key codes of letters equal their capital ASCII codes, so adding 32 gives the small
  // letter ('A' 65, 'a' 97). Several letters taken in one frame are added in alphabetical order,
  // not in the order typed.
  for (int key = 'A'; key <= 'Z'; ++key) {
    if (TakeLatchedKey(key, key)) add(static_cast<char>(shift ? key : key + ('a' - 'A')));
  }
  for (int key = '0'; key <= '9'; ++key) {
    if (TakeLatchedKey(key, key)) add(static_cast<char>(key));
  }
  if (TakeLatchedKey(VK_SPACE, VK_SPACE)) add(' ');
  if (period && TakeLatchedKey(VK_OEM_PERIOD, SIGN_PERIOD_LATCH)) add('.');
  if (KeyHeld(VK_BACK)) {
    const std::size_t length = std::strlen(text);
    if (length > 0) text[length - 1] = '\0';
    Sleep(BACKSPACE_REPEAT_MS);
  }
}

// Images drawn as markers: the whole picture, or its first 16 x 16 cell.
void DrawMarkerImage(IDirectDrawSurface7* image, int x, int y) {
  const RECT dest{x, y, x + TILE_SIZE, y + TILE_SIZE};
  const RECT firstCell{0, 0, TILE_SIZE, TILE_SIZE};
  BlitOrRestore(backSurface, dest, image, firstCell, DDBLT_WAIT | DDBLT_KEYSRC);
}

void DrawMarkerCell(IDirectDrawSurface7* image, int cell, int x, int y) {
  const RECT dest{x, y, x + TILE_SIZE, y + TILE_SIZE};
  // Cells lie side by side in one row: cell 1 is read from x 16 to 32.
  const RECT source{TILE_SIZE * cell, 0, TILE_SIZE * cell + TILE_SIZE, TILE_SIZE};
  BlitOrRestore(backSurface, dest, image, source, DDBLT_WAIT | DDBLT_KEYSRC);
}

// The far edge of a 16-pixel box from a position a level file may give.
LONG FarEdge(std::int32_t start) {
  // The sum is made in 64 bits because a start near INT32_MAX would overflow 32; such an edge
  // stops at INT32_MAX.
  return static_cast<LONG>(std::min<long long>(static_cast<long long>(start) + TILE_SIZE, INT32_MAX));
}

void SaveButton() {
  SaveEditedLevel();
  Sleep(SAVE_WAIT_MS);
}

}  // namespace

void TrackEditorSelection() {
  if (!KeyHeld(VK_SHIFT)) {
    selectionActive = 0;
    return;
  }
  // The anchor is taken once per hold of SHIFT and stays put while the cursor moves; releasing
  // SHIFT ends the selection.
  if (selectionActive == 0) {
    selectionActive = 1;
    selectionStartX = FieldX();
    selectionStartY = FieldY();
  }
  // The outline covers the cells a tile-mode fill would: from the corner
  // cell with the smaller column and row up to, not including, the other's.
  const int smallX = std::min(selectionStartX, FieldX()) / TILE_SIZE * TILE_SIZE;
  // Dividing and multiplying again rounds down to a cell edge: x 50 and 120 become 48 and 112, and
  // the outline runs from 50 to 110, two pixels inside.
  const int largeX = std::max(selectionStartX, FieldX()) / TILE_SIZE * TILE_SIZE;
  const int smallY = std::min(selectionStartY, FieldY()) / TILE_SIZE * TILE_SIZE;
  const int largeY = std::max(selectionStartY, FieldY()) / TILE_SIZE * TILE_SIZE;
  DrawRectOutline(smallX + 2, smallY + 2, largeX - 2, largeY - 2, 2, SELECTION_RED, backSurface);
}

void ApplyEditorMouse() {
  const int fx = FieldX();
  const int fy = FieldY();
  // The first pixel column and row of the field do not count.
  if (!(fx > 0 && fx < FIELD_WIDTH && fy > 0 && fy < FIELD_HEIGHT)) return;
  // The check above keeps both indices in range: at most 639 / 16 = 39 and 479 / 16 = 29.
  const int column = fx / TILE_SIZE;
  const int row = fy / TILE_SIZE;

  if (mouseState.lZ != 0) CyclePlayerStart(column, row);

  if (mouseState.rgbButtons[0] != 0) {
    if (editorTile == 0) {
      PaintBrush(column, row);
    } else {
      PaintTile(column, row);
    }
  }
  // Erasing follows the mode, clearing either the code or the picture and leaving the other. It
  // comes after painting, so with both buttons down the cell ends up erased.
  if (mouseState.rgbButtons[1] != 0) {
    if (editorTile == 0) {
      level.tileType[column][row] = EMPTY;
    } else {
      level.tileGraphic[column][row] = 0;
    }
  }
  // Picking up picture 0 would switch to brush mode, so empty cells are ignored. Picking any other
  // picture switches brush mode to tile mode.
  if (mouseState.rgbButtons[2] != 0 && level.tileGraphic[column][row] != 0) {
    editorTile = level.tileGraphic[column][row];
  }
}

void ToggleEditorFilePanel() { editorFilePanel.visible = editorFilePanel.visible == 0 ? 1 : 0; }

void UpdateHelpSignEditor(HelpSign& sign) {
  // Sign positions are field pixels, hence the comparison with FieldX and FieldY and not with the
  // screen cursor.
  const RECT signBox{sign.x, sign.y, FarEdge(sign.x), FarEdge(sign.y)};
  if (PtInRect(&signBox, POINT{FieldX(), FieldY()}) == FALSE) return;

  if (KeyHeld(VK_DELETE)) sign.used = 0;

  ClearSurface(signBannerSurface, 0);
  DrawRectOutline(1, 1, BANNER_WIDTH - 1, BANNER_HEIGHT - 1, 1, BANNER_FRAME_GREEN, signBannerSurface);

  char shown[sizeof(sign.text) + 1];
  // The text is copied before this frame's typing, so a new character appears one frame later. The
  // precision bounds the read even if the text has no terminator, and the next line adds one
  // before TypeInto measures the length.
  std::snprintf(shown, sizeof(shown), "%.*s_", static_cast<int>(sizeof(sign.text) - 1), sign.text);
  sign.text[sizeof(sign.text) - 1] = '\0';
  TypeInto(sign.text, SIGN_TEXT_MAX_CHARS, SIGN_TEXT_MAX_PIXELS, true);

  DrawGdiTextCentred(shown, BANNER_WIDTH / 2, 2, WHITE, signBannerSurface);
  // The middle of the banner, pixel for pixel: it holds any text the limit
  // lets through, which squeezing the whole banner in would tear apart.
  BlitOrRestore(backSurface, &SIGN_EDIT_BANNER, signBannerSurface, &SIGN_EDIT_SOURCE, DDBLT_WAIT);
}

void DrawEditorMarker(const LevelRecord& record, int column, int row) {
  const int x = TILE_SIZE * column;
  const int y = TILE_SIZE * row;
  if (KeyHeld(VK_TAB)) DrawRectOutline(x + 1, y + 1, x + 15, y + 15, 1, GRID_GREY, backSurface);

  const bool brushMode = editorTile == 0;
  const int code = record.tileType[column][row];
  // Terrain codes are marked in brush mode only, which leaves the tile pictures visible in tile
  // mode; the other markers show in both.
  switch (code) {
    case SOLID:
      if (brushMode) DrawMarkerImage(boxImage, x, y);
      break;
    case LADDER:
      if (brushMode) DrawMarkerImage(box2Image, x, y);
      break;
    case MONKEY_BAR:
      if (brushMode) DrawMarkerImage(box3Image, x, y);
      break;
    case GOLD: DrawMarkerCell(goldBarImage, 0, x, y); break;
    case FINISH_LADDER: DrawMarkerImage(goldLadderImage, x, y); break;
    case ENEMY: DrawGdiText("E", x, y, RED, backSurface); break;
    case BOMBER_ENEMY: DrawGdiText("E", x, y, GREEN, backSurface); break;
    case PLAYER_1: DrawGdiText("P", x, y, GREEN, backSurface); break;
    case HORIZONTAL_BOMB: DrawMarkerCell(bombsImage, 0, x, y); break;
    case VERTICAL_BOMB: DrawMarkerCell(bombsImage, 1, x, y); break;
    case CART: DrawMarkerCell(cartImage, 0, x, y); break;
    case UNDIGGABLE:
      if (brushMode) {
        DrawMarkerImage(boxImage, x, y);
        DrawMarkerImage(redXImage, x, y);
      }
      break;
    case GAS_CAN: DrawMarkerImage(gasCanImage, x, y); break;
    case KILL: DrawMarkerImage(killTileImage, x, y); break;
    case ICE_BLOCK: DrawMarkerImage(iceBlockImage, x, y); break;
    case ROPE: DrawMarkerImage(ropeImage, x, y); break;
    case PLAYER_2: DrawGdiText("P2", x, y, RED, backSurface); break;
    case PLAYER_3: DrawGdiText("P3", x, y, CYAN, backSurface); break;
    case PLAYER_4: DrawGdiText("P4", x, y, YELLOW, backSurface); break;
    default:
      // The channel is the code less 100, so code 103 shows a 3, centred on the 16-pixel cell.
      if (code >= TELEPORT_1 && code <= TELEPORT_8) {
        DrawMarkerCell(teleportImage, 0, x, y);
        char channel[8];
        std::snprintf(channel, sizeof(channel), "%d", code - 100);
        DrawBitmapTextCentred(channel, x + 8, y, backSurface);
      }
      break;
  }
}

int SaveEditedLevel() {
  if (level.name[0] == '\0') CopyText(level.name, sizeof(level.name), "Untitled");
  const int saved = level.SaveLevelUnique(level.name);
  char message[LEVEL_NAME_SIZE + 40];
  if (saved == 1) {
    std::snprintf(message, sizeof(message), "Map saved as %.79s!", level.name);
    // From here on the panel refuses to edit the name and draws it in red. A failed save leaves
    // the flag as it was.
    levelHasFile = 1;
  } else {
    std::snprintf(message, sizeof(message), "Could not save the map %.79s!", level.name);
  }
  AddLogMessage(messageLog, message);
  return saved;
}

void EditorFilePanel::RunEditorFilePanel(int pass) {
  const bool left = mouseState.rgbButtons[0] != 0;
  if (pass == 0) {
    // A right drag moves the panel for this frame.
    if (CursorIn(RECT{x, y, x + FILE_PANEL_WIDTH, y + FILE_PANEL_HEIGHT}) &&
        mouseState.rgbButtons[1] != 0) {
      x += mouseState.lX;
      y += mouseState.lY;
    }
    if (visible == 1 && left) {
      if (CursorIn(RECT{x + 32, y + 64, x + 112, y + 96})) SaveButton();
      if (CursorIn(RECT{x + 128, y + 64, x + 208, y + 96})) {
        editorPaletteOpen = 1;
        Sleep(BUTTON_WAIT_MS);
      }
      if (CursorIn(RECT{x + 32, y + 104, x + 112, y + 136})) {
        // The list is built before the browser opens, so the browser has it from its first frame.
        ListCustomLevels();
        levelBrowserOpen = 1;
        Sleep(BUTTON_WAIT_MS);
      }
      if (CursorIn(RECT{x + 128, y + 104, x + 208, y + 136})) {
        Sleep(BUTTON_WAIT_MS);
        menuMode = 1;
      }
    }
    // Any click ends the name's editing; one in the field of a level
    // without its own file starts it.
    if (left) nameEditing = 0;
    if (CursorIn(RECT{x + 80, y + 32, x + 224, y + 48}) && left && visible == 1 &&
        levelHasFile == 0) {
      nameEditing = 1;
    }
    // Clicks on the panel go no further in this frame.
    if (CursorIn(RECT{x, y, x + FILE_PANEL_WIDTH, y + FILE_PANEL_HEIGHT}) && visible == 1) {
      // Only a visible panel takes the clicks; a hidden one must let them through to the field.
      mouseState.rgbButtons[0] = 0;
      mouseState.rgbButtons[1] = 0;
    }
  } else if (visible == 1) {
    RECT panel{x, y, x + FILE_PANEL_WIDTH, y + FILE_PANEL_HEIGHT};
    BlitOrRestore(backSurface, &panel, editorMenuImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC);
    if (nameEditing == 1) {
      char shown[LEVEL_NAME_SIZE + 1];
      // As with sign texts, the name is copied with its "_" before typing and terminated before
      // TypeInto reads it.
      std::snprintf(shown, sizeof(shown), "%.*s_", LEVEL_NAME_SIZE - 1, level.name);
      level.name[LEVEL_NAME_SIZE - 1] = '\0';
      TypeInto(level.name, LEVEL_NAME_MAX_CHARS, LEVEL_NAME_MAX_PIXELS, false);
      DrawGdiText(shown, x + 82, y + 37, WHITE, backSurface);
    } else {
      DrawGdiText(level.name, x + 82, y + 37, levelHasFile == 0 ? GREEN : RED, backSurface);
    }
  }

  // The panel stays on the screen.
  if (x + FILE_PANEL_WIDTH > 800) x = PANEL_HOME_X;
  // Passing the right or bottom edge sends the panel to its home position on that axis, while
  // passing the left or top edge stops it at 0. This runs after both passes, so a drag in pass 0
  // is corrected before pass 1 draws.
  if (y + FILE_PANEL_HEIGHT > 600) y = PANEL_HOME_Y;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
}

void ResetEditor() {
  editorTile = 0;
  editorBrush = 0;
  selectionActive = 0;
  selectionStartX = 0;
  selectionStartY = 0;
  // The empty value also puts the panel at (0, 0) and ends name editing. The level and its signs
  // are not touched.
  editorFilePanel = EditorFilePanel{};
}
