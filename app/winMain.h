// The entry point, the frame loop with its screen dispatch, and the game
// window's procedure. The flags the dispatch reads are in common/modes, the
// frame contract's presentation (PresentScreen) in platform/display.
#pragma once

#include "common/modes.h"
#include "host/winTypes.h"
#include "host/window.h"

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

// Runs the one screen routine of a pass.
void RunScreen(ScreenId screen);

// The game window's procedure: WM_CREATE and WM_PAINT do nothing (the
// window is validated), WM_DESTROY and WM_QUIT post the quit message, the
// socket events go to the transport (OnNetEvent), the rest to the default
// procedure.
LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
