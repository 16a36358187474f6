#include "frontend/mainMenu.h"

#include <cstdio>

#include "common/modes.h"
#include "common/session.h"
#include "frontend/controlSettings.h"
#include "frontend/controlsPanel.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "multiplayer/joinPanel.h"
#include "multiplayer/lobby.h"
#include "multiplayer/presets.h"
#include "multiplayer/transport.h"
#include "online/loginPanel.h"
#include "online/updates.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

const int menuPageButtons[MENU_PAGE_COUNT][MENU_BUTTON_POSITIONS] = {
    {MENU_BUTTON_SINGLE_PLAYER, MENU_BUTTON_MULTIPLAYER, MENU_BUTTON_EDITOR, MENU_BUTTON_OPTIONS,
     MENU_BUTTON_EXIT, 0},
    {MENU_BUTTON_NEW_GAME, MENU_BUTTON_CUSTOM_LEVEL, 0, MENU_BUTTON_RESUME, 0, MENU_BUTTON_BACK},
    {0, MENU_BUTTON_HOST_GAME, MENU_BUTTON_JOIN_GAME, 0, MENU_BUTTON_BACK, 0},
    {0, MENU_BUTTON_NEW_LEVEL, MENU_BUTTON_EDIT_LEVEL, 0, MENU_BUTTON_BACK, 0},
    {0, MENU_BUTTON_CONTROLS, MENU_BUTTON_CHEATS_SHOP, 0, MENU_BUTTON_BACK, 0},
    {0, 0, 0, 0, 0, MENU_BUTTON_BACK},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
};

int menuPage = MENU_TOP;
int menuTargetPage = MENU_TOP;
int menuSlideState = MENU_SLIDE_NONE;
int menuSlideOffset = 0;


namespace {

constexpr int SLIDE_OUT_STEP = 20;
constexpr int SLIDE_IN_STEP = 15;
constexpr int SLIDE_FAR = 1000;
// Each lower button follows the one above it by this many pixels of offset.
constexpr int SLIDE_BUTTON_LAG = 120;
constexpr int SCREEN_WIDTH = 800;

constexpr DWORD OUTLINE_GREEN = 0x1FE0;
constexpr DWORD CHECK_LIT_FILL = 0x141414;
constexpr DWORD DOWNLOAD_LIT_FILL = 0xA294;

bool Inside(const RECT& rect, int x, int y) { return PtInRect(&rect, POINT{x, y}) != FALSE; }

// Acts on a click on button `button` of the current page. Returns 1 when the
// menu leaves in this frame without presenting it.
int ActOnMenuButton(int button) {
  switch (button) {
    case MENU_BUTTON_SINGLE_PLAYER:
      BeginMenuTransition(MENU_SINGLE_PLAYER);
      return 0;
    case MENU_BUTTON_MULTIPLAYER:
      BeginMenuTransition(MENU_MULTIPLAYER);
      return 0;
    case MENU_BUTTON_EDITOR:
      BeginMenuTransition(MENU_EDITOR);
      return 0;
    case MENU_BUTTON_OPTIONS:
      BeginMenuTransition(MENU_OPTIONS);
      return 0;
    case MENU_BUTTON_EXIT:
      PostQuitMessage(0);
      return 0;
    case MENU_BUTTON_HOST_GAME:
      ListPresets();
      settingsEditable = 1;
      BeginMenuTransition(MENU_LOBBY);
      return 1;
    case MENU_BUTTON_JOIN_GAME:
      BeginMenuTransition(MENU_JOIN);
      return 0;
    case MENU_BUTTON_CHEATS_SHOP:
      cheatsShopOpen = 1;
      return 1;
    case MENU_BUTTON_CONTROLS:
      // The page shows the settings on file, dropping unsaved changes.
      LoadControlSettings();
      BeginMenuTransition(MENU_CONTROLS);
      return 1;
    case MENU_BUTTON_BACK:
      // A running connect attempt keeps the player on the join page.
      if (menuPage == MENU_JOIN && connecting) return 0;
      BeginMenuTransition(MENU_TOP);
      return 0;

    case MENU_BUTTON_NEW_GAME:
      // The campaign from its first level, which starts in its intro.
      std::snprintf(level.name, sizeof(level.name), "%s", "Level 01");
      playMode = 1;
      levelSource = SINGLE_PLAYER;
      level.LoadLevelFile();
      menuMode = 0;
      return 1;
    case MENU_BUTTON_RESUME:
      if (noGameToResume != 0) return 0;
      menuMode = 0;
      levelSource = savedLevelSource;
      return 1;

    case MENU_BUTTON_CUSTOM_LEVEL:
      // The browser runs outside the menu and plays the level picked.
      ListCustomLevels();
      cursorX = 20;
      cursorY = 20;
      levelBrowserOpen = 1;
      playMode = 1;
      menuMode = 0;
      return 1;
    case MENU_BUTTON_NEW_LEVEL:
      // An empty field that keeps the last level's name, world, next map
      // and night flag.
      levelHasFile = 0;
      playMode = 2;
      players[0].x = 160;
      players[0].y = 160;
      level.ResetLevelEntities();
      editorFilePanel.visible = 1;
      menuMode = 0;
      return 1;
    case MENU_BUTTON_EDIT_LEVEL:
      // The browser loads the level picked for editing and says whether it
      // is a custom level's own file; leaving it with ESC edits what is in
      // memory, which has no file of its own.
      levelHasFile = 0;
      playMode = 2;
      cursorX = 20;
      cursorY = 20;
      ListCustomLevels();
      levelBrowserOpen = 1;
      editorFilePanel.visible = 1;
      menuMode = 0;
      return 1;

    default:
      return 0;
  }
}

// Draws the buttons of the current page; acts on a click while no slide
// runs. Returns 1 when an action leaves the menu.
int RunMenuButtons(const int buttons[MENU_BUTTON_POSITIONS], int buttonDown) {
  for (int i = 0; i < MENU_BUTTON_POSITIONS; ++i) {
    const int n = buttons[i];
    if (n <= 0) continue;
    RECT source{0, 24 * (n - 1), 200, 24 * n};
    RECT dest = MenuButtonRect(i);
    if (menuSlideState != MENU_SLIDE_NONE) {
      const int shift = menuSlideOffset - SLIDE_BUTTON_LAG * i;
      if (shift > 0) {
        dest.left += shift;
        dest.right += shift;
      }
    }
    if (dest.right > SCREEN_WIDTH) {
      source.right -= dest.right - SCREEN_WIDTH;
      dest.right = SCREEN_WIDTH;
    }
    // A button pushed wholly off the screen is refused by the blit.
    backSurface->Blt(&dest, menuButtonsImage, &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);

    if (menuSlideState == MENU_SLIDE_NONE && Inside(dest, cursorX, cursorY)) {
      backSurface->Blt(&dest, menuButtonsLitImage, &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
      if (buttonDown && ActOnMenuButton(n)) return 1;
    }
  }
  return 0;
}

// A client's connect attempt: the seconds left, and the give-up after 10 s
// or on ESC.
void RunConnectCountdown() {
  netIsHost = 0;
  settingsEditable = 0;
  DrawBitmapTextCentred("Attempting to connect to game.  Please wait...", 400, 245, backSurface);
  DrawBitmapTextCentred("Press ESC to Cancel", 400, 260, backSurface);
  const DWORD elapsed = timeGetTime() - connectStartTime;
  char secondsLeft[16];
  std::snprintf(secondsLeft, sizeof(secondsLeft), "%d", static_cast<int>(10 - elapsed / 1000));
  DrawBitmapTextCentred(secondsLeft, 400, 275, backSurface);
  if (elapsed > 10000 || (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) {
    // The abandoned attempt is closed before the pause, so that it cannot
    // complete later and pull the player into a lobby.
    CloseNetSession();
    DrawBitmapTextCentred("Connection failed...", 400, 300, frontSurface);
    Sleep(1500);
    connecting = 0;
  }
}

// One update button: outline, fill and centred text; lit under the cursor.
// Returns whether the cursor is on it.
bool DrawUpdateButton(const RECT& rect, const char* text, int textY, DWORD litFill) {
  DrawRectOutline(rect.left, rect.top, rect.right, rect.bottom, 1, OUTLINE_GREEN, backSurface);
  FillRectClipped(rect.left, rect.top, rect.right, rect.bottom, 0, backSurface);
  DrawBitmapTextCentred(text, 50, textY, backSurface);
  if (!Inside(rect, cursorX, cursorY)) return false;
  FillRectClipped(rect.left, rect.top, rect.right, rect.bottom, litFill, backSurface);
  DrawBitmapTextCentred(text, 50, textY, backSurface);
  return true;
}

}  // namespace

RECT MenuButtonRect(int position) {
  return RECT{300, 225 + 30 * position, 500, 249 + 30 * position};
}

int MenuPageButton(int page, int position) {
  if (page < 0 || page >= MENU_PAGE_COUNT || position < 0 || position >= MENU_BUTTON_POSITIONS) {
    return 0;
  }
  return menuPageButtons[page][position];
}

void BeginMenuTransition(int page) {
  menuSlideState = MENU_SLIDE_OUT;
  menuTargetPage = page;
}

int StepMenuSlide() {
  int pageChanged = 0;
  if (menuSlideState == MENU_SLIDE_OUT) {
    menuSlideOffset += SLIDE_OUT_STEP;
    if (menuSlideOffset >= SLIDE_FAR) {
      menuSlideOffset = SLIDE_FAR;
      menuSlideState = MENU_SLIDE_IN;
      menuPage = menuTargetPage;
      pageChanged = 1;
    }
  }
  if (menuSlideState == MENU_SLIDE_IN) {
    menuSlideOffset -= SLIDE_IN_STEP;
    if (menuSlideOffset <= 0) {
      menuSlideOffset = 0;
      menuSlideState = MENU_SLIDE_NONE;
    }
  }
  return pageChanged;
}

int DrawUpdateButtons(int downloadOffered, int buttonDown) {
  int choice = UPDATE_CHOICE_NONE;
  if (DrawUpdateButton(RECT{1, 204, 100, 219}, "Check Updates", 206, CHECK_LIT_FILL) &&
      buttonDown && frameParity == 1) {
    choice = UPDATE_CHOICE_CHECK;
  }
  if (downloadOffered == 1 &&
      DrawUpdateButton(RECT{1, 220, 100, 235}, "Download Now!", 222, DOWNLOAD_LIT_FILL) &&
      buttonDown) {
    choice = UPDATE_CHOICE_DOWNLOAD;
  }
  return choice;
}

int RunMainMenu() {
  ClearSurface(backSurface, 0);
  PollMouse();
  MoveCursor(mouseState.lX, mouseState.lY, 784, 584);
  const int buttonDown = mouseState.rgbButtons[0] != 0;

  RECT backgroundSource{0, 0, 400, 300};
  backSurface->Blt(nullptr, menuBackgroundImage, &backgroundSource, DDBLT_WAIT, nullptr);

  if (inLobby == 1) menuPage = MENU_LOBBY;
  int buttons[MENU_BUTTON_POSITIONS];
  for (int i = 0; i < MENU_BUTTON_POSITIONS; ++i) buttons[i] = MenuPageButton(menuPage, i);

  if (!StepMenuSlide()) {
    if (RunMenuButtons(buttons, buttonDown)) return 0;
  }

  switch (menuPage) {
    case MENU_MULTIPLAYER:
      DrawLoginPanel(50 - menuSlideOffset, 250);
      break;
    case MENU_JOIN:
      if (connecting) {
        RunConnectCountdown();
      } else {
        DrawJoinGamePanel(menuSlideOffset + 250, 210);
      }
      break;
    case MENU_LOBBY:
      RunMatchLobbyScreen();
      break;
    case MENU_CONTROLS:
      DrawJoystickSetupPanel(menuSlideOffset + 80, 210);
      break;
    default:
      break;
  }

  if (menuPage != MENU_LOBBY) {
    switch (DrawUpdateButtons(updateAvailable, buttonDown)) {
      case UPDATE_CHOICE_CHECK:  // blocks this frame while it works
        CheckForUpdates();
        break;
      case UPDATE_CHOICE_DOWNLOAD:
        updateRequested = 1;
        PostQuitMessage(0);
        break;
      default:
        break;
    }
  }

  // The menu does not test the cursor blit.
  PresentScreen(0, false);
  return 0;
}

void ResetMainMenu() {
  menuPage = MENU_TOP;
  menuTargetPage = MENU_TOP;
  menuSlideState = MENU_SLIDE_NONE;
  menuSlideOffset = 0;
  settingsEditable = 0;
}
