/*
 * Runs the level list screen one frame at a time, drawing into the back buffer and acting on the
 * mouse as it goes. RunLevelBrowser handles the tabs first, because a tab click refills levelList,
 * then the rows, the page buttons and the information boxes. A hovered row makes a preview, which
 * borrows the back buffer in the middle of the frame and puts its centre back. The preview's texts
 * and picture are kept in globals, so they stay on screen after the cursor leaves the row. A click
 * on a row loads the live level and clears levelBrowserOpen.
 */
#include "frontend/levelBrowser.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/modes.h"
#include "game/hud.h"
#include "game/levelPass.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/levelList.h"
#include "levels/textFile.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

int levelBrowserPage = 0;
char previewedLevelName[80] = {};
char previewStatusText[32] = {};
char previewRecordText[32] = {};
char previewPlayersText[16] = {};
LevelRecord previewLevel;

namespace {

constexpr int CURSOR_MAX_X = 784;
constexpr int CURSOR_MAX_Y = 584;

constexpr DWORD WHITE = 0xFFFF;
constexpr DWORD TAB_FILL = 0x01E0;
constexpr DWORD TAB_CURRENT = 0x03C0;
constexpr DWORD TAB_BARRED = 0x7800;
// Unlike the surface pixel values above, these are COLORREFs, with blue in the high byte: 0xFF6464
// is a light blue.
constexpr COLORREF PAGE_LIT = 0xFFFFFF;
constexpr COLORREF PAGE_NORMAL = 0xFF6464;

// Tall enough for the 23 rows of 15 pixels: the last hit rectangle ends at y = 469.
constexpr RECT LIST_BOX{144, 124, 400, 471};
constexpr RECT INFO_BOX{496, 124, 656, 244};
constexpr RECT PREVIEW_BOX{496, 350, 656, 470};
// What a preview draws over: the whole of it lies in this part of the back
// buffer, which the preview puts back.
constexpr RECT SAVED_REGION{80, 60, 720, 540};
// The same size as SAVED_REGION, so saving and restoring copy pixel for pixel, and four times
// PREVIEW_BOX each way.
constexpr RECT FIELD{0, 0, 640, 480};

constexpr int LIST_CENTRE_X = 272;
constexpr int INFO_CENTRE_X = 576;
constexpr int INFO_LABEL_X = 500;
constexpr int INFO_VALUE_RIGHT = 651;
constexpr int PAGE_BUTTON_Y = 500;

// Blocks the whole frame after a click, so that a short press turns one page rather than one page
// a frame.
constexpr DWORD CLICK_WAIT_MS = 150;

struct Tab {
  RECT box;
  int labelX;
  const char* label;
  int source;
};
constexpr Tab TABS[3] = {
    {{144, 109, 229, 123}, 186, "Single Player", SINGLE_PLAYER},
    {{229, 109, 315, 123}, 272, "Custom/MP", CUSTOM},
    {{315, 109, 400, 123}, 357, "Downloaded", DOWNLOADED},
};
constexpr int TAB_LABEL_Y = 111;

constexpr const char* PLAYER_COUNT_TEXTS[4] = {"ONE", "TWO", "THREE", "FOUR"};

// PtInRect leaves out the right and bottom edges, so a cursor at x = 229, where two tabs meet,
// hits only the second.
bool PointIn(const RECT& r) { return PtInRect(&r, POINT{cursorX, cursorY}) != FALSE; }
bool LeftButton() { return mouseState.rgbButtons[0] != 0; }

void Outline(const RECT& r, int thickness) {
  DrawRectOutline(r.left, r.top, r.right, r.bottom, thickness, WHITE, backSurface);
}

// A listed file name without its ".txt".
void LevelNameOf(const LevelListEntry& entry, char (&name)[LEVEL_NAME_SIZE]) {
  const std::size_t length = strnlen(entry.name, sizeof(entry.name) - 1);
  // The last four characters go whatever they are: "cave.txt" has 8, so 4 are kept. A name shorter
  // than four becomes empty.
  const std::size_t kept = length >= 4 ? length - 4 : 0;
  std::memset(name, 0, sizeof(name));
  std::memcpy(name, entry.name, kept);
}

// The previewed level's own background, from its world as a level load
// would choose it.
void LoadPreviewBackground(int world) {
  // Cleared first, so a world outside the known ones is previewed on a plain background, not on
  // the one left by the level before.
  ClearSurface(previewBackgroundImage, 0);
  if (world >= FOREST && world <= SPOOKY) {
    LoadBitmapIntoSurface(previewBackgroundImage, BackgroundFileForWorld(world));
    SetImageSurfaceSource(previewBackgroundImage, BackgroundFileForWorld(world), -1);
  } else if (world == CLASSIC) {
    ClearSurface(previewBackgroundImage, 1);
    SetImageSurfaceSource(previewBackgroundImage, nullptr, 1);
  } else {
    SetImageSurfaceSource(previewBackgroundImage, nullptr, -1);
  }
}

void DrawTabs() {
  for (const Tab& tab : TABS) {
    FillRectClipped(tab.box.left, tab.box.top, tab.box.right, tab.box.bottom, TAB_FILL, backSurface);
  }
  // The fills go from general to special: every tab, then the current one, then the barred one,
  // which covers both. The labels are drawn by RunLevelBrowser after this, or the fills would hide
  // them.
  for (const Tab& tab : TABS) {
    if (tab.source == levelSource) {
      FillRectClipped(tab.box.left, tab.box.top, tab.box.right, tab.box.bottom, TAB_CURRENT,
                      backSurface);
    }
  }
  // While editing, the campaign's levels are not offered.
  if (playMode == 2) {
    const RECT& box = TABS[0].box;
    FillRectClipped(box.left, box.top, box.right, box.bottom, TAB_BARRED, backSurface);
  }
  for (const Tab& tab : TABS) Outline(tab.box, 2);
}

// Comparing with levelSource keeps a held button from listing the directory again each frame. The
// page returns to 0 because the new list may be shorter than the page shown.
void ClickTabs() {
  if (!LeftButton()) return;
  if (PointIn(TABS[0].box) && levelSource != SINGLE_PLAYER && playMode != 2) {
    ListSinglePlayerLevels();
    levelSource = SINGLE_PLAYER;
    levelBrowserPage = 0;
  }
  if (PointIn(TABS[1].box) && levelSource != CUSTOM) {
    ListCustomLevels();
    levelSource = CUSTOM;
    levelBrowserPage = 0;
  }
  if (PointIn(TABS[2].box) && levelSource != DOWNLOADED) {
    ListDownloadedLevels();
    levelSource = DOWNLOADED;
    levelBrowserPage = 0;
  }
}

// The click on a name: the level is loaded into the live level. Only a
// level picked from "myLevels/" is the edited level's own file; any other
// is saved under a free name, so it never replaces another custom level.
void ChooseLevel(const LevelListEntry& entry) {
  // The name goes in first, since LoadLevelFile is given no other word of which level to load.
  LevelNameOf(entry, level.name);
  level.LoadLevelFile();
  levelBrowserOpen = 0;
  Sleep(CLICK_WAIT_MS);
  // The wait gives the player time to let go, and clearing the button keeps this click from being
  // taken again before the mouse is next polled.
  mouseState.rgbButtons[0] = 0;
  levelHasFile = levelSource == CUSTOM ? 1 : 0;
}

// Draws the rows of the current page; returns 1 when a level was chosen.
int RunRows() {
  const int first = BROWSER_ROWS * levelBrowserPage;
  for (int i = first; i < levelListCount && i < first + BROWSER_ROWS; ++i) {
    LevelListEntry& entry = levelList[i];
    const int r = i % BROWSER_ROWS;
    if (entry.recordTime != 0) {
      const RECT mark{383, 124 + 15 * r, 399, 140 + 15 * r};
      BlitOrRestore(backSurface, &mark, checkMarkImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC);
    }
    char name[LEVEL_NAME_SIZE];
    LevelNameOf(entry, name);
    DrawBitmapTextCentred(name, LIST_CENTRE_X, 127 + 15 * r, backSurface);

    const RECT hit = BrowserRowRect(r);
    if (!PointIn(hit)) continue;
    DrawRectOutline(hit.left, hit.top, hit.right, hit.bottom, 1, WHITE, backSurface);
    // Compares the full file name that MakeLevelPreview stored, so resting on a row reads its file
    // once, not every frame.
    if (std::strncmp(entry.name, previewedLevelName, sizeof(previewedLevelName)) != 0) {
      MakeLevelPreview(entry);
    } else {
      // The level shown already: its file is not read again, but its status
      // follows the list, which a completion since the preview has changed.
      SetPreviewTexts(entry);
    }
    if (LeftButton()) {
      ChooseLevel(entry);
      return 1;
    }
  }
  return 0;
}

void RunPageButtons(int pages) {
  char line[48];
  std::snprintf(line, sizeof(line), "Page %d of %d", levelBrowserPage + 1, pages);
  DrawBitmapTextCentred(line, LIST_CENTRE_X, 473, backSurface);

  if (PointIn(PreviousPageRect())) {
    DrawGdiTextCentred("Previous Page", 160, PAGE_BUTTON_Y, PAGE_LIT, backSurface);
    if (LeftButton()) {
      Sleep(CLICK_WAIT_MS);
      if (levelBrowserPage > 0) --levelBrowserPage;
    }
  } else {
    DrawGdiTextCentred("Previous Page", 160, PAGE_BUTTON_Y, PAGE_NORMAL, backSurface);
  }
  if (PointIn(NextPageRect())) {
    DrawGdiTextCentred("Next Page", 640, PAGE_BUTTON_Y, PAGE_LIT, backSurface);
    if (LeftButton()) {
      Sleep(CLICK_WAIT_MS);
      // With 46 names there are 3 pages, so the page index stops at 2. The rows of this frame are
      // drawn already; the new page appears in the next.
      if (levelBrowserPage + 1 < pages) ++levelBrowserPage;
    }
  } else {
    DrawGdiTextCentred("Next Page", 640, PAGE_BUTTON_Y, PAGE_NORMAL, backSurface);
  }
}

void DrawInformation() {
  DrawBitmapTextCentred("Map Preview", INFO_CENTRE_X, 335, backSurface);
  Outline(PREVIEW_BOX, 2);
  BlitOrRestore(backSurface, &PREVIEW_BOX, levelPreviewSurfaces[0], nullptr, DDBLT_WAIT);

  Outline(INFO_BOX, 2);
  DrawBitmapTextCentred("Map Information", INFO_CENTRE_X, 109, backSurface);
  DrawBitmapText("Status:  ", INFO_LABEL_X, 148, backSurface, 1);
  DrawBitmapText("Record Time:  ", INFO_LABEL_X, 180, backSurface, 1);
  DrawBitmapText("Players:  ", INFO_LABEL_X, 212, backSurface, 1);
  DrawBitmapTextRight(previewStatusText, INFO_VALUE_RIGHT, 148, backSurface);
  DrawBitmapTextRight(previewRecordText, INFO_VALUE_RIGHT, 180, backSurface);
  DrawBitmapTextRight(previewPlayersText, INFO_VALUE_RIGHT, 212, backSurface);

  DrawBitmapText("Press ESC to return to the main menu.", 16, 16, backSurface, 1);
  DrawBitmapTextCentred("Level List", LIST_CENTRE_X, 90, backSurface);
}

// Takes the text's measured width around its centre: a width of 90 at centre 160 gives 115 to 205.
RECT PageButtonRect(const char* text, int centreX) {
  const int half = MeasureText(text) / 2;
  return RECT{centreX - half, PAGE_BUTTON_Y, centreX + half, PAGE_BUTTON_Y + 20};
}

}  // namespace

int BrowserPageCount(int count) { return count / BROWSER_ROWS + 1; }

// Rows are 15 pixels apart but 14 high, so y = 139, between rows 0 and 1, belongs to neither and
// two rows are never lit together.
RECT BrowserRowRect(int r) { return RECT{145, 125 + 15 * r, 399, 139 + 15 * r}; }

RECT PreviousPageRect() { return PageButtonRect("Previous Page", 160); }
RECT NextPageRect() { return PageButtonRect("Next Page", 640); }

void SetPreviewTexts(const LevelListEntry& entry) {
  previewStatusText[0] = '\0';
  previewRecordText[0] = '\0';
  if (entry.recordTime == 0) {
    CopyText(previewStatusText, sizeof(previewStatusText), "Not completed");
    CopyText(previewRecordText, sizeof(previewRecordText), "n/a");
  } else {
    CopyText(previewStatusText, sizeof(previewStatusText), "Complete!");
    char time[TIME_TEXT_SIZE];
    FormatTicksAsTime(time, static_cast<std::uint32_t>(entry.recordTime));
    CopyText(previewRecordText, sizeof(previewRecordText), time);
  }
}

void MakeLevelPreview(LevelListEntry& entry) {
  SetPreviewTexts(entry);

  // The scratch surface is overwritten here and blanked at the end, so nothing can be kept in it
  // across a preview.
  BlitOrRestore(scratchSurface, FIELD, backSurface, SAVED_REGION, DDBLT_WAIT);
  CopyText(previewedLevelName, sizeof(previewedLevelName), entry.name);

  LevelNameOf(entry, previewLevel.name);
  previewLevel.LoadLevelPreview();
  // Must follow the load, which supplies the world.
  LoadPreviewBackground(previewLevel.world);
  DrawLevelPicture(previewLevel, previewBackgroundImage);

  entry.players = previewLevel.maxPlayerIndex;
  // The index counts from 0, so 1 reads "TWO". One outside 0 to 3 is shown as "ONE", while the
  // entry keeps the number as loaded.
  const int players = entry.players >= 0 && entry.players < 4 ? entry.players : 0;
  CopyText(previewPlayersText, sizeof(previewPlayersText), PLAYER_COUNT_TEXTS[players]);

  // The shrink samples the nearest pixel: 640 x 480 into 160 x 120.
  BlitOrRestore(levelPreviewSurfaces[0], nullptr, backSurface, &FIELD, DDBLT_WAIT);

  // Wipes the margins outside SAVED_REGION too, and these are not restored. Anything drawn there,
  // such as the ESC line at the top left, must therefore come after RunRows.
  ClearSurface(backSurface, 0);
  BlitOrRestore(backSurface, SAVED_REGION, scratchSurface, FIELD, DDBLT_WAIT);
  ClearSurface(scratchSurface, 0);
}

int RunLevelBrowser() {
  ClearSurface(backSurface, 0);
  if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
    levelBrowserOpen = 0;
    return 0;
  }
  PollMouse();
  MoveCursor(mouseState.lX, mouseState.lY, CURSOR_MAX_X, CURSOR_MAX_Y);

  Outline(LIST_BOX, 2);
  DrawTabs();
  ClickTabs();
  for (const Tab& tab : TABS) DrawBitmapTextCentred(tab.label, tab.labelX, TAB_LABEL_Y, backSurface);

  // Counted after ClickTabs, which may just have replaced the list.
  const int pages = BrowserPageCount(levelListCount);
  // A chosen level ends the frame undrawn and unpresented. The result is still 1, so the choice
  // shows only in levelBrowserOpen.
  if (RunRows()) return 1;
  RunPageButtons(pages);
  DrawInformation();

  PresentScreen(0, true);
  return 1;
}

void ResetLevelBrowser() {
  levelBrowserPage = 0;
  // With no name stored, the next row hovered is read from its file even if it was the last one
  // previewed.
  previewedLevelName[0] = '\0';
  previewStatusText[0] = '\0';
  previewRecordText[0] = '\0';
  previewPlayersText[0] = '\0';
  // Zeroing the bytes holds only while LevelRecord stays trivially copyable: no strings,
  // containers or virtual functions in it.
  std::memset(&previewLevel, 0, sizeof(previewLevel));
}
