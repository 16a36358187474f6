// The entry point, the frame loop with its screen dispatch, and the frame
// contract every screen follows.
#pragma once

#include "host/window.h"
#include "host/winTypes.h"

extern HWND mainWindow;
extern HINSTANCE appInstance;
extern int menuMode;
extern int levelBrowserOpen;
extern int cheatsShopOpen;
extern int editorPaletteOpen;
extern int levelTransitionActive;
extern int frameParity;
extern int updateRequested;

// The screen routines of the dispatch table, in its order.
enum ScreenId {
  SCREEN_MENU_LEVEL_BROWSER = 1,
  SCREEN_CHEATS_SHOP = 2,
  SCREEN_MAIN_MENU = 3,
  SCREEN_EDITOR_PALETTE = 4,
  SCREEN_LEVEL_BROWSER = 5,
  SCREEN_LEVEL_TRANSITION = 6,
  SCREEN_PLAY_FRAME = 7,
};

// The first row of the dispatch table whose condition holds.
ScreenId ChooseScreen();

// Where a pass flushes the send queue: 4 (every client) for a host with a
// client connected, -1 (nothing) for a host without one, 0 (the host
// connection) otherwise.
int ChooseFlushTarget(int isHost, const int clientConnected[3]);

// The last step of each pass: flushes the multiplayer send queue to the
// target ChooseFlushTarget picks from netIsHost and the connected flags of
// player slots 1 to 3, or keeps it (a host with no client connected).
void FlushPassQueue();

// The frame contract's last steps for a screen: the cursor (keyed), with a
// recovery pass when that blit finds the surfaces lost and `recoverIfLost`
// is set, the flip with `flipFlags`, and the parity change. Returns the
// cursor blit's result.
HRESULT PresentScreen(DWORD flipFlags, bool recoverIfLost);

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
