// The game window and the modes the frame loop picks its screen by: state
// that every layer reads, kept here so that none of them has to include the
// frame loop.
#pragma once

#include "host/winTypes.h"

// The game window, also the target of the socket notification messages, and
// the program instance; set once by WinMain.
extern HWND mainWindow;
extern HINSTANCE appInstance;

// The screen flags, tested by the frame loop in its dispatch order. Every
// flag starts at 0.
extern int menuMode;               // the front-end menus are active
extern int levelBrowserOpen;       // the level browser is shown
extern int cheatsShopOpen;         // the cheats shop is shown (menus only)
extern int editorPaletteOpen;      // the editor's brush palette is shown
extern int levelTransitionActive;  // the level-to-level wipe is running

// +1 or -1, negated once per presented frame; several screens take a click
// only while it is +1.
extern int frameParity;

// 1 playing, 2 editing in the level, 3 the level's intro.
extern int playMode;

// The user chose to download an update: the updater starts at exit.
extern int updateRequested;

// The main menu's pages. Other subsystems change the page only through
// BeginMenuTransition.
enum MenuId {
  MENU_TOP = 0,
  MENU_SINGLE_PLAYER = 1,
  MENU_MULTIPLAYER = 2,
  MENU_EDITOR = 3,
  MENU_OPTIONS = 4,
  MENU_JOIN = 5,
  MENU_LOBBY = 6,
  MENU_CONTROLS = 7,
};

// Every global above back to its start value.
void ResetModes();
