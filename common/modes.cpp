/*
 * Defines the window handles and the mode flags. ResetModes forgets the handles without destroying
 * the window, and frameParity goes back to 1, since negating 0 would never alternate.
 */
#include "common/modes.h"

HWND mainWindow = nullptr;
HINSTANCE appInstance = nullptr;
int menuMode = 0;
int levelBrowserOpen = 0;
int cheatsShopOpen = 0;
int editorPaletteOpen = 0;
int levelTransitionActive = 0;
int frameParity = 1;
int playMode = 0;
int updateRequested = 0;

void ResetModes() {
  mainWindow = nullptr;
  appInstance = nullptr;
  menuMode = 0;
  levelBrowserOpen = 0;
  cheatsShopOpen = 0;
  editorPaletteOpen = 0;
  levelTransitionActive = 0;
  frameParity = 1;
  playMode = 0;
  updateRequested = 0;
}
