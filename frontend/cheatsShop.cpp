/*
 * Runs the cheats shop, one whole frame per RunCheatsShop call: clear the back buffer, read the
 * mouse, draw the table, act on a click, present. The cheat states and the gold in memory decide
 * both the labels and what a click does. A purchase holds up the frame while the gold counts down
 * on screen, then saves.
 */
#include "frontend/cheatsShop.h"

#include <cstdio>

#include "common/modes.h"
#include "frontend/localFiles.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/text.h"

// Indexed by CheatId like the names and costs; row i shows entry i of all three arrays, so their
// order must match.
const char* const cheatDescriptions[CHEAT_COUNT] = {
    "Run twice as fast as normal!",
    "Enemies move at twice their normal speed.",
    "Enemies go crazy and move at 4x speed!  WHY?!",
    "You'll never run out of bombs again.",
    "The smaller explosions aren't enough for you, huh?",
    "Yep, this one's gonna cost ya.",
    "Never be deterred by an undiggable tile again.  Freedom at last!",
    "Equip yourself with an endless supply of ropes.",
    "Watch in horror as your character is stretched.  Bizarre!",
    "Everyone appears at a very small size!",
    "Encounter random sound effects.",
    "Oh, you know you'll love this one.",
    "Dig deeper than ever!",
    "Press UP to make ladders just about anywhere!",
    "Run through walls as if they didn't exist!",
};

namespace {

// Fifteen rows of 15 pixels run from y 140 to 365, which leaves the closing line at 450 and the
// gold at 455 clear.
constexpr int ROW_TOP = 140;
constexpr int ROW_HEIGHT = 15;
constexpr int NAME_X = 40;
constexpr int STATUS_X = 180;
constexpr int STATUS_RIGHT = 240;
constexpr int PRICE_X = 280;
constexpr int DESCRIPTION_X = 340;
constexpr int CENTRE_X = 320;
constexpr int GOLD_X = 25;
constexpr int GOLD_Y = 455;

constexpr DWORD RULE_WHITE = 0xFFFF;
constexpr DWORD OUTLINE_GREEN = 0x1FE0;

// The area the purchase redraws and copies to the screen for each piece.
constexpr RECT GOLD_LINE{25, 455, 200, 475};

constexpr DWORD TOGGLE_WAIT_MS = 150;
constexpr DWORD GOLD_PIECE_WAIT_MS = 5;

int RowY(int row) { return ROW_TOP + ROW_HEIGHT * row; }

void DrawGoldLine() {
  char text[40];
  std::snprintf(text, sizeof(text), "Gold Available:  %d", goldAvailable);
  DrawBitmapText(text, GOLD_X, GOLD_Y, backSurface, 1);
}

void DrawFixedTexts() {
  DrawBitmapText("Press ESC to exit", 5, 5, backSurface, 1);
  DrawBitmapTextCentred("Cheats Menu", CENTRE_X, 5, backSurface);
  DrawBitmapTextCentred(
      "When you complete a level in single player, you get to keep the gold you found in that "
      "level.",
      CENTRE_X, 35, backSurface);
  DrawBitmapTextCentred(
      "This is where you get to spend it!  Here you can buy and enable cheats and other bonuses.",
      CENTRE_X, 50, backSurface);
  DrawBitmapTextCentred("(Note:  You can't use cheats to set records in single player mode.)",
                        CENTRE_X, 65, backSurface);
  DrawBitmapText("Cheat", NAME_X, 112, backSurface, 1);
  DrawBitmapText("Status", STATUS_X, 112, backSurface, 1);
  DrawBitmapText("Cost", PRICE_X, 112, backSurface, 1);
  DrawBitmapText("Description", DESCRIPTION_X, 112, backSurface, 1);
  FillRectClipped(32, 132, 476, 133, RULE_WHITE, backSurface);
  for (int i = 0; i < CHEAT_COUNT; ++i) DrawBitmapText(cheatNames[i], NAME_X, RowY(i), backSurface, 1);
}

// A click on the status of cheat `id`: buys it when it is affordable,
// switches a bought one over. The switch is kept in memory only.
void ActOnStatusClick(int id) {
  // The price is checked here because BuyCheat takes the gold without a test. The return keeps a
  // buying click from also switching the cheat on.
  if (cheatStates[id] == CHEAT_NOT_BOUGHT) {
    if (goldAvailable >= CHEAT_COSTS[id]) BuyCheat(id);
    return;
  }
  // The wait also keeps a held button from switching it in every frame.
  Sleep(TOGGLE_WAIT_MS);
  cheatStates[id] = cheatStates[id] == CHEAT_OFF ? CHEAT_ON : CHEAT_OFF;
}

}  // namespace

// Uses the same comparison as the click, so label and action agree: exactly 50 gold already reads
// BUY! for a cheat costing 50. A state other than the two tested reads OFF.
const char* CheatStatusText(int state, int cost, int gold) {
  if (state == CHEAT_ON) return "ON";
  if (state == CHEAT_NOT_BOUGHT) return gold >= cost ? "BUY!" : "Not enough gold";
  return "OFF";
}

// PtInRect leaves out the right and bottom edges, so adjoining rows never both match: y 155 ends
// row 0 and belongs to row 1.
RECT CheatStatusRect(int row) {
  return RECT{STATUS_X, RowY(row), STATUS_RIGHT, RowY(row) + ROW_HEIGHT};
}

// The caller must have made sure that the gold suffices. The loop runs inside a single frame: a
// cheat costing 200 sleeps 200 times 5 ms, about a second or more.
void BuyCheat(int id) {
  if (soundEnabled == 1) coinSound.RestartSound();
  for (int piece = 0; piece < CHEAT_COSTS[id]; ++piece) {
    --goldAvailable;
    // Wipes the old figure: going from 100 to 99 shortens the text, and its last digit would stay
    // behind.
    FillRectClipped(GOLD_LINE.left, GOLD_LINE.top, GOLD_LINE.right, GOLD_LINE.bottom, 0,
                    backSurface);
    DrawGoldLine();
    // Copied straight to the front buffer because PresentScreen does not run until the loop is
    // done, and the countdown would go unseen.
    BlitOrRestore(frontSurface, GOLD_LINE, backSurface, GOLD_LINE, DDBLT_WAIT);
    Sleep(GOLD_PIECE_WAIT_MS);
  }
  if (soundEnabled == 1) coinSound.StopSound();
  // A bought cheat starts switched off; a later click on its status turns it on.
  cheatStates[id] = CHEAT_OFF;
  // Comes last so that the reduced gold and the new state are both in place when saving.
  SavePlayerInfo();
}

int RunCheatsShop() {
  ClearSurface(backSurface, 0);
  // Comes before the cursor move and the button test, which both read mouseState.
  PollMouse();
  MoveCursor(mouseState.lX, mouseState.lY, SHOP_CURSOR_MAX_X, SHOP_CURSOR_MAX_Y);
  const POINT point{cursorX, cursorY};
  const bool buttonDown = mouseState.rgbButtons[0] != 0;

  // The main menu takes over from the next frame; this one runs on.
  if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) cheatsShopOpen = 0;

  DrawFixedTexts();

  for (int i = 0; i < CHEAT_COUNT; ++i) {
    // Drawn before the click is handled, so a changed status shows from the next frame on.
    DrawBitmapText(CheatStatusText(cheatStates[i], CHEAT_COSTS[i], goldAvailable), STATUS_X,
                   RowY(i), backSurface, 1);
    DrawGoldLine();

    const RECT status = CheatStatusRect(i);
    if (PtInRect(&status, point)) {
      DrawRectOutline(status.left, status.top, status.right, status.bottom, 1, OUTLINE_GREEN,
                      backSurface);
      if (buttonDown) ActOnStatusClick(i);
    }

    // Tested after the click, so the price of a cheat just bought is already left out of this
    // frame.
    if (cheatStates[i] == CHEAT_NOT_BOUGHT) {
      char price[16];
      std::snprintf(price, sizeof(price), "%d", CHEAT_COSTS[i]);
      DrawBitmapText(price, PRICE_X, RowY(i), backSurface, 1);
    }
  }

  for (int i = 0; i < CHEAT_COUNT; ++i) {
    DrawBitmapText(cheatDescriptions[i], DESCRIPTION_X, RowY(i), backSurface, 1);
  }
  DrawBitmapTextCentred("No refunds!  All sales final!", CENTRE_X, 450, backSurface);

  PresentScreen(0, true);
  return 0;
}
