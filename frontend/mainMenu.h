// The main menu: its pages of picture buttons, the slide between pages, the
// panels the pages host, the update buttons and the connect countdown.
#pragma once

#include "common/modes.h"
#include "host/winTypes.h"

// The pages are the MenuId values of common/modes.
constexpr int MENU_PAGE_COUNT = 8;
constexpr int MENU_BUTTON_POSITIONS = 6;

// The buttons by role; button n is row n of the button pictures.
enum MenuButton {
  MENU_BUTTON_NONE = 0,
  MENU_BUTTON_SINGLE_PLAYER = 1,
  MENU_BUTTON_MULTIPLAYER = 2,
  MENU_BUTTON_EDITOR = 3,
  MENU_BUTTON_OPTIONS = 4,
  MENU_BUTTON_NEW_GAME = 5,
  MENU_BUTTON_RESUME = 6,
  MENU_BUTTON_CUSTOM_LEVEL = 7,
  MENU_BUTTON_HOST_GAME = 8,
  MENU_BUTTON_JOIN_GAME = 9,
  MENU_BUTTON_NEW_LEVEL = 10,
  MENU_BUTTON_EDIT_LEVEL = 11,
  MENU_BUTTON_CONTROLS = 12,
  MENU_BUTTON_CHEATS_SHOP = 13,
  MENU_BUTTON_EXIT = 14,
  MENU_BUTTON_BACK = 15,
};

// menuSlideState values.
enum MenuSlide {
  MENU_SLIDE_NONE = 0,
  MENU_SLIDE_IN = 1,
  MENU_SLIDE_OUT = 2,
};

// Each page's button per position 0-5 (0: none).
extern const int menuPageButtons[MENU_PAGE_COUNT][MENU_BUTTON_POSITIONS];

extern int menuPage;         // the page shown; kept while the menu is not shown
extern int menuTargetPage;   // the page the running slide leads to
extern int menuSlideState;   // MenuSlide
extern int menuSlideOffset;  // 0..1000: how far right the buttons and panels are pushed

// settingsEditable, whether the lobby's settings may be edited, and the
// lobby and connect flags shared with the transport are in common/session.

// The screen rectangle of button position 0-5, 200 x 24, 30 pixels apart.
RECT MenuButtonRect(int position);

// The button at a position of a page, 0 for none or out of range.
int MenuPageButton(int page, int position);

// Starts the slide to `page` (a MenuId); during a slide-in it turns the
// slide round from the current offset.
void BeginMenuTransition(int page);

// One frame of the slide. Returns 1 in the frame the page changes, in which
// no button is shown.
int StepMenuSlide();

// What the update buttons were clicked for in a frame.
enum UpdateChoice {
  UPDATE_CHOICE_NONE = 0,
  UPDATE_CHOICE_CHECK = 1,
  UPDATE_CHOICE_DOWNLOAD = 2,
};

// Draws "Check Updates" and, when downloadOffered is 1, "Download Now!",
// lit under the cursor; returns the choice clicked. "Check Updates" takes a
// click only while frameParity is +1, "Download Now!" in any frame.
int DrawUpdateButtons(int downloadOffered, int buttonDown);

// One frame of the main menu. Always returns 0.
int RunMainMenu();

// The top page shown, no slide, the lobby's settings not editable.
void ResetMainMenu();
