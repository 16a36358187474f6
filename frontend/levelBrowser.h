// The level browser, the "Level List" screen: the levels of one of the three
// level directories, 23 names a page, with check marks for those that have
// a record time; the level under the cursor shown in a small map preview
// with its status, record time and number of players; a click on a name
// loads that level into the live level and closes the browser.
#pragma once

#include "host/winTypes.h"
#include "levels/level.h"

struct LevelListEntry;

constexpr int BROWSER_ROWS = 23;

extern int levelBrowserPage;         // page shown, from 0
extern char previewedLevelName[80];  // file name (".txt" included) of the level previewed
extern char previewStatusText[32];   // "Complete!" or "Not completed"
extern char previewRecordText[32];   // the record time as text, or "n/a"
extern char previewPlayersText[16];  // "ONE" to "FOUR"

// The browser's own record of the previewed level; the live level and the
// game's tables are never touched by a preview.
extern LevelRecord previewLevel;

// The pages of a list of `count` names: count / 23 + 1, so an empty list has
// one page and 23 names have two, the second empty.
int BrowserPageCount(int count);
// The hit rectangle of list row r (0-22).
RECT BrowserRowRect(int r);
// The hit rectangles of "Previous Page" and "Next Page".
RECT PreviousPageRect();
RECT NextPageRect();

// The status and record texts of `entry`: "Complete!" and its time, or
// "Not completed" and "n/a".
void SetPreviewTexts(const LevelListEntry& entry);
// Makes the preview of `entry` (a level of the current levelSource): the
// texts, the picture in levelPreviewSurfaces[0] and the entry's players.
// The back buffer shows afterwards what it showed before.
void MakeLevelPreview(LevelListEntry& entry);

// One frame of the browser. 0 when ESC closed it in this frame, else 1.
int RunLevelBrowser();

// Page 0, nothing previewed.
void ResetLevelBrowser();
