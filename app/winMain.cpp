/*
 * Opens the game window, starts the game and runs its frame loop until a quit message arrives.
 * Each pass takes at most one window message, lets ChooseScreen turn the mode flags into a screen,
 * has RunScreen run it, and then flushes the pass queue. The screens steer the loop through those
 * shared flags: what one pass changes, the next pass's choice sees. Destroying the window posts
 * the quit message, which leads out of the loop to ShutdownGame.
 */
#include "app/winMain.h"

#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "frontend/cheatsShop.h"
#include "frontend/levelBrowser.h"
#include "frontend/mainMenu.h"
#include "game/levelPass.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "host/keyboard.h"
#include "levels/editorPalette.h"
#include "multiplayer/transport.h"
#include "online/updates.h"
#include "platform/display.h"

// The order of the tests is the priority. With menuMode 0 and both levelBrowserOpen and
// levelTransitionActive set, the browser wins and the transition waits until it closes.
ScreenId ChooseScreen() {
  if (menuMode) {
    if (levelBrowserOpen) return SCREEN_MENU_LEVEL_BROWSER;
    if (cheatsShopOpen) return SCREEN_CHEATS_SHOP;
    return SCREEN_MAIN_MENU;
  }
  if (editorPaletteOpen) return SCREEN_EDITOR_PALETTE;
  if (levelBrowserOpen) return SCREEN_LEVEL_BROWSER;
  if (levelTransitionActive) return SCREEN_LEVEL_TRANSITION;
  return SCREEN_PLAY_FRAME;
}

void RunScreen(ScreenId screen) {
  // Play entered from another screen: the click that led here must not
  // walk the player.
  static ScreenId previous = SCREEN_MAIN_MENU;
  // A level transition counts as part of play, so coming out of one does not hold the mouse back.
  // Since previous starts as the main menu, a first pass straight into play does.
  if (screen == SCREEN_PLAY_FRAME && previous != SCREEN_PLAY_FRAME && previous != SCREEN_LEVEL_TRANSITION) {
    HoldBackMouseWalk();
  }
  previous = screen;
  switch (screen) {
    case SCREEN_MAIN_MENU:
      RunMainMenu();
      break;
    case SCREEN_CHEATS_SHOP:
      RunCheatsShop();
      break;
    case SCREEN_EDITOR_PALETTE:
      RunEditorPalette();
      break;
    case SCREEN_LEVEL_TRANSITION:
      // The result becomes the flag for the next pass: zero ends the transition, and ChooseScreen
      // can then fall through to the play frame.
      levelTransitionActive = RunLevelTransition();
      break;
    case SCREEN_PLAY_FRAME:
      RunPlayFrame();
      break;
    case SCREEN_MENU_LEVEL_BROWSER:
    case SCREEN_LEVEL_BROWSER:
      RunLevelBrowser();
      break;
  }
}

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Without this pair the window would stay invalid and WM_PAINT would keep coming back.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
    case WM_QUIT:
      PostQuitMessage(0);
      return 0;
    case WM_NET_EVENT:
      return OnNetEvent(window, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int) {
  // The whole command line must be exactly "wait"; with a further argument it does not match.
  if (commandLine != nullptr && std::strcmp(commandLine, "wait") == 0) WaitForUpdater();

  WNDCLASSA windowClass{};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = "WINXCLASS";
  if (!RegisterClassA(&windowClass)) return 0;

  HWND window = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                                nullptr, nullptr, instance, nullptr);
  // Leaves mainWindow unset, by which main knows the failure and ends with status 1 despite the 0
  // returned here.
  if (window == nullptr) return 0;
  mainWindow = window;
  appInstance = instance;

  InitGame();

  MSG msg{};
  for (;;) {
    // PeekMessageA does not block, so the screens go on running when the queue is empty.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Leaves before msg can be overwritten, because its wParam is the exit status returned at
      // the end.
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A display whose device, primary or back buffer could not be made
    // leaves nothing to draw with: no screen runs while the messages ahead
    // of the quit message that its failure posted are taken.
    if (backSurface != nullptr) RunScreen(ChooseScreen());
    FlushPassQueue();
  }

  ShutdownGame();
  // The updater starts as the process ends, after everything is released.
  if (updateRequested == 1) std::atexit(LaunchUpdater);
  return static_cast<int>(msg.wParam);
}
