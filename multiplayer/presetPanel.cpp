// The lobby's preset panel and its tab. Kept apart from the preset files:
// the input and file-search headers cannot meet in one unit.
#include <cstdio>

#include "common/session.h"
#include "host/timer.h"
#include "multiplayer/presets.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// The right and bottom edges are excluded, so rectangles that share an edge never both contain the
// cursor.
bool CursorIn(int left, int top, int right, int bottom) {
  return cursorX >= left && cursorX < right && cursorY >= top && cursorY < bottom;
}

bool LeftButtonDown() { return mouseState.rgbButtons[0] != 0; }

void Outline(int left, int top, int right, int bottom, DWORD pixel) {
  DrawRectOutline(left, top, right, bottom, 1, pixel, backSurface);
}

}  // namespace

// Draws the full panel first and then hides what lies below `height`, so the rows keep their
// places while it unrolls. It also handles clicks, so each call can load a preset or turn a page.
void DrawPresetPanel(int x, int y, int height) {
  if (height == 0) return;
  const int shown = ShownPresetCount();

  FillRectClipped(x, y, x + 150, y + height, 0, backSurface);
  Outline(x, y, x + 150, y + height, 0xF800);
  char title[40];
  std::snprintf(title, sizeof(title), "Presets:  (%d)", shown);
  DrawBitmapTextCentred(title, x + 75, y + 2, backSurface);

  // With 14 presets on page 1, i runs from 10 to 13 and r from 0 to 3.
  for (int i = 10 * presetPage; i < 10 * presetPage + 10 && i < shown; ++i) {
    const int r = i % 10;
    DrawBitmapTextCentred(presetNames[i], x + 75, y + 15 + 15 * r, backSurface);
    const int top = y + 14 + 15 * r;
    const int bottom = y + 27 + 15 * r;
    if (!CursorIn(x, top, x + 150, bottom)) continue;
    Outline(x, top, x + 150, bottom, 0x1FE0);
    if (LeftButtonDown() && settingsEditable == 1) {
      // The pause keeps one press from being taken again on the next frame.
      Sleep(250);
      char path[PRESET_PATH_SIZE];
      // A listed name that MakePresetPath refuses loads nothing.
      if (MakePresetPath(presetNames[i], path)) LoadPresetFile(path);
    }
  }

  if (shown > 10) {
    const char* hint = "Press PgUp/Down for more presets...";
    DrawBitmapTextCentred(hint, 638 - MeasureText(hint) / 2, 425, backSurface);

    Outline(x + 76, y + 165, x + 149, y + 174, 0xFFFF);
    DrawBitmapTextCentred("more", x + 107, y + 166, backSurface);
    // The next page must have at least one entry: with 20 presets, page 1 is the last, since 20 <
    // 20 fails.
    if (CursorIn(x + 76, y + 165, x + 149, y + 174) && 10 * presetPage + 10 < shown) {
      Outline(x + 76, y + 165, x + 149, y + 174, 0x1FE0);
      if (LeftButtonDown()) {
        ++presetPage;
        Sleep(250);
      }
    }

    Outline(x + 1, y + 165, x + 75, y + 174, 0xFFFF);
    DrawBitmapTextCentred("prev", x + 37, y + 166, backSurface);
    if (CursorIn(x + 1, y + 165, x + 75, y + 174) && presetPage > 0) {
      Outline(x + 1, y + 165, x + 75, y + 174, 0x1FE0);
      if (LeftButtonDown()) {
        --presetPage;
        Sleep(250);
      }
    }
  }

  // The menu picture (shown at double size) covers what is not yet
  // unrolled.
  if (height < 175) {
    // The picture is stored at half size, so its source coordinates are the screen's divided by 2.
    RECT source{x / 2, (y + height) / 2, (x + 150) / 2, (y + 175) / 2};
    RECT dest{x, y + height, x + 150, y + 175};
    BlitOrRestore(backSurface, dest, menuBackgroundImage, source, DDBLT_WAIT);
  }
}

void RunPresetTab() {
  FillRectClipped(presetTabX, 380, presetTabX + 80, 395, 0x0D20, backSurface);
  Outline(presetTabX, 380, presetTabX + 80, 395, 0xFFFF);
  DrawBitmapTextCentred(presetTabX == 100 ? "(close)" : "Presets", presetTabX + 40, 383,
                        backSurface);

  if (CursorIn(presetTabX, 380, presetTabX + 80, 395)) {
    Outline(presetTabX, 380, presetTabX + 80, 395, 0xF800);
    // A click counts only while the tab is at rest, so a slide cannot be reversed halfway.
    if (LeftButtonDown() && presetTabX == presetTabTarget) {
      presetTabTarget = presetTabX == 680 ? 20 : 680;
    }
  }

  if (presetTabTarget < presetTabX) {
    presetTabX -= 10;
  } else if (presetTabTarget > presetTabX) {
    // Closing runs in reverse order: the panel rolls up completely before the tab slides away.
    if (presetPanelHeight > 0) {
      presetPanelHeight -= 2;
      DrawPresetPanel(presetTabX, 400, presetPanelHeight);
    } else {
      presetTabX += 10;
    }
  } else if (presetTabX == 20) {
    // Steps of 2 from 0 stop at 176, one past the limit, and an even height comes back to exactly
    // 0 when closing.
    if (presetPanelHeight < 175) presetPanelHeight += 2;
    DrawPresetPanel(20, 400, presetPanelHeight);
  }
}
