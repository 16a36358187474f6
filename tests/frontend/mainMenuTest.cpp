/*
 * Drives the main menu one pass at a time and judges it by the pixels the last flip presented and
 * by the menu's global state. The fixture paints the button pictures in flat colours that encode
 * row and look, so a single probed pixel tells which button stands there and whether it is lit. A
 * test sets the page, the cursor and the mouse button, calls Frame, then reads the slide, page and
 * quit state RunMainMenu left behind. A second fixture goes through the real start-up and moves
 * the cursor by mouse motion. The state is global, so the resets around and inside the tests keep
 * cases apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "app/startup.h"
#include "app/winMain.h"
#include "common/modes.h"
#include "common/session.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/keyboard.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "levels/level.h"
#include "multiplayer/presets.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

// Pixel values of the fixture's pictures: button row n is NormalPixel(n),
// its lit look LitPixel(n).
constexpr std::uint16_t BACKGROUND_PIXEL = 0x0841;
constexpr std::uint16_t CURSOR_PIXEL = 0xFFFF;
// n counts from 1 and fits in the low byte, so the high byte alone tells the look: row 3 is 0x2003
// plain and 0x4003 lit.
std::uint16_t NormalPixel(int n) { return static_cast<std::uint16_t>(0x2000 + n); }
std::uint16_t LitPixel(int n) { return static_cast<std::uint16_t>(0x4000 + n); }
bool IsButtonPixel(std::uint16_t p) { return (p & 0xFF00) == 0x2000 || (p & 0xFF00) == 0x4000; }
bool IsLitPixel(std::uint16_t p) { return (p & 0xFF00) == 0x4000; }

// Paints 16 rows of 24 pixels, which fill the 384-pixel-high pictures exactly; row 3 covers y 48
// to 71. The four images must exist before this runs.
void FillMenuPictures() {
  ClearSurface(menuBackgroundImage, BACKGROUND_PIXEL);
  ClearSurface(cursorImage, CURSOR_PIXEL);
  for (int n = 1; n <= 16; ++n) {
    FillRectClipped(0, 24 * (n - 1), 200, 24 * n, NormalPixel(n), menuButtonsImage);
    FillRectClipped(0, 24 * (n - 1), 200, 24 * n, LitPixel(n), menuButtonsLitImage);
  }
}

void ResetMenuState() {
  ResetMainMenu();
  ResetSession();
  ResetModes();
  menuMode = 1;
  cursorX = 0;
  cursorY = 0;
}

// Looks at the next message without removing it, so a posted quit stays visible to later calls
// until a test drains the queue.
bool QuitPosted() {
  MSG msg{};
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT;
}

// The picture the last flip presented.
std::uint16_t Shown(int x, int y) { return frontSurface->Row(y)[x]; }

bool AnyShown(bool (*test)(std::uint16_t)) {
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (test(Shown(x, y))) return true;
    }
  }
  return false;
}

// A pixel of button position i away from where the cursor could cover it.
int ProbeX() { return 480; }
// Positions are 30 pixels apart and a button is 24 high, so 20 below its top is still on it:
// position 4 starts at y 345 and is probed at 365.
int ProbeY(int position) { return 225 + 30 * position + 20; }

// Supplies small stand-alone pictures on top of the display fixture, so the pixel checks do not
// depend on game art. Tests act through Frame, PointAt and Hold.
class MainMenuTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    menuBackgroundImage = CreateImageSurface(400, 304);
    menuButtonsImage = CreateImageSurface(200, 384);
    menuButtonsLitImage = CreateImageSurface(200, 384);
    cursorImage = CreateImageSurface(16, 16);
    FillMenuPictures();
    InitInput();
    // The button is released before the poll, so the polled state starts with it up. The menu
    // state is reset last, after everything that could touch the cursor.
    host::SetMouseButton(0, false);
    PollMouse();
    ResetMenuState();
  }
  void TearDown() override {
    host::SetMouseButton(0, false);
    host::ReleaseAllKeys();
    ResetMenuState();
    DisplayFixture::TearDown();
  }

  // Runs one menu frame; returns whether it was presented.
  bool Frame() {
    // Some actions leave the menu in mid-pass without a flip, so a changed present count is what
    // separates a shown frame from an abandoned one.
    const int before = host::PresentCount();
    RunMainMenu();
    return host::PresentCount() != before;
  }
  // Sets the cursor globals directly, bypassing mouse motion and its limits.
  void PointAt(int x, int y) {
    cursorX = x;
    cursorY = y;
  }
  // The button stays in this state over the following frames until it is changed, so a held button
  // can act again in a later frame.
  void Hold(bool held) { host::SetMouseButton(0, held); }
};

TEST_F(MainMenuTest, PageChangeLasts116FramesAndNoButtonShowsWhenTheOffsetReaches1000) {
  menuPage = MENU_SINGLE_PLAYER;
  PointAt(310, 380);  // the back button, position 5
  Hold(true);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(menuSlideState, MENU_SLIDE_OUT);
  ASSERT_EQ(menuTargetPage, MENU_TOP);

  // Keep the button held where the sliding buttons pass by.
  PointAt(700, 230);
  for (int k = 1; k <= 116; ++k) {
    ASSERT_TRUE(Frame()) << k;
    // Sliding out adds 20 a frame. Frame 50 reaches 1000, swaps the page and already steps back by
    // 15, giving 985. From there it loses 15 a frame: frame 115 is at 10, and frame 116 would be
    // at -5, so it is held at 0 and the slide ends.
    int offset = k < 50 ? 20 * k : 985 - 15 * (k - 50);
    if (offset < 0) offset = 0;
    const int state = k < 50 ? MENU_SLIDE_OUT : k < 116 ? MENU_SLIDE_IN : MENU_SLIDE_NONE;
    ASSERT_EQ(menuSlideOffset, offset) << k;
    ASSERT_EQ(menuSlideState, state) << k;
    ASSERT_EQ(menuPage, k < 50 ? MENU_SINGLE_PLAYER : MENU_TOP) << k;
    ASSERT_EQ(menuTargetPage, MENU_TOP) << k;
    if (k < 116) {
      ASSERT_FALSE(AnyShown(IsLitPixel)) << k;
    }
    if (k == 49) {
      // One frame before the swap, at offset 980, the lowest button still shows in the last screen
      // column.
      EXPECT_EQ(Shown(799, ProbeY(5)), NormalPixel(MENU_BUTTON_BACK));
    }
    if (k == 50) {
      EXPECT_FALSE(AnyShown(IsButtonPixel));
    }
  }
  // At rest: the top page in place, nothing under the cursor.
  EXPECT_EQ(Shown(ProbeX(), ProbeY(0)), NormalPixel(MENU_BUTTON_SINGLE_PLAYER));
  EXPECT_EQ(Shown(ProbeX(), ProbeY(4)), NormalPixel(MENU_BUTTON_EXIT));
  EXPECT_FALSE(QuitPosted());
}

// The menu acts on the button being down, not on a fresh press. A click held through the slide
// therefore lands on whatever button rests under the cursor when the slide ends, and no earlier.
TEST_F(MainMenuTest, AButtonsHeldAcrossASlideClicksTheNewPageOnlyOnceTheSlideEnds) {
  menuPage = MENU_OPTIONS;
  PointAt(350, 350);  // position 4: back here, exit on the top page
  Hold(true);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(menuSlideState, MENU_SLIDE_OUT);
  for (int k = 1; k < 116; ++k) {
    ASSERT_TRUE(Frame()) << k;
    ASSERT_FALSE(QuitPosted()) << k;
    ASSERT_NE(menuSlideState, MENU_SLIDE_NONE) << k;
  }
  // Frame 116 brings the offset to 0 and handles the buttons in the same pass, so exit is lit and
  // quits at once.
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menuSlideOffset, 0);
  EXPECT_TRUE(QuitPosted());
  EXPECT_EQ(Shown(ProbeX(), ProbeY(4)), LitPixel(MENU_BUTTON_EXIT));
}

TEST_F(MainMenuTest, ASlideCanBeTurnedRoundWhileSlidingIn) {
  BeginMenuTransition(MENU_EDITOR);
  // 50 steps out end at 985 on the new page, and ten more steps in take off 150, leaving 835.
  for (int k = 0; k < 60; ++k) StepMenuSlide();
  ASSERT_EQ(menuSlideState, MENU_SLIDE_IN);
  ASSERT_EQ(menuSlideOffset, 835);
  BeginMenuTransition(MENU_TOP);
  // Turning round continues from the current offset: 835 goes up by 20 to 855, and the editor page
  // stays until the far end is reached again.
  EXPECT_EQ(StepMenuSlide(), 0);
  EXPECT_EQ(menuSlideOffset, 855);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(StepMenuSlide(), 0);
  EXPECT_EQ(menuSlideOffset, 995);
  EXPECT_EQ(menuPage, MENU_EDITOR);
  // From 995 the step passes 1000 and swaps the page, which the return value 1 reports. The offset
  // is 985 afterwards, just as when 1000 is hit exactly, so the overshoot of 15 is not carried
  // over.
  EXPECT_EQ(StepMenuSlide(), 1);
  EXPECT_EQ(menuPage, MENU_TOP);
  EXPECT_EQ(menuSlideOffset, 985);
}

// A button covers x 300 to 499 and 24 rows from its top: position 0 takes y 225 to 248, and
// position 1 starts at 255. The gap between buttons belongs to neither, so y 249 and 344 light
// nothing.
TEST_F(MainMenuTest, ButtonHitTestsIncludeTheLeftAndTopEdgesOnly) {
  struct Case {
    int x, y;
    bool lit;
    int target;  // page the click leads to, -1 none
  } cases[] = {
      {300, 225, true, MENU_SINGLE_PLAYER}, {499, 248, true, MENU_SINGLE_PLAYER},
      {500, 230, false, -1},                {299, 230, false, -1},
      {400, 249, false, -1},                {400, 224, false, -1},
      {400, 255, true, MENU_MULTIPLAYER},   {300, 344, false, -1},
      {300, 345, true, -1},  // exit: quits without a slide
  };
  for (const Case& c : cases) {
    ResetMenuState();
    PointAt(c.x, c.y);
    Hold(true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(AnyShown(IsLitPixel), c.lit) << c.x << "," << c.y;
    EXPECT_EQ(menuSlideState, c.target < 0 ? MENU_SLIDE_NONE : MENU_SLIDE_OUT) << c.x << "," << c.y;
    if (c.target >= 0) {
      EXPECT_EQ(menuTargetPage, c.target) << c.x << "," << c.y;
    }
    // The exit case posts WM_QUIT; emptying the queue keeps it from being found by a later check.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

TEST_F(MainMenuTest, PageActionsStartTheirSlidesOrQuitAndThePassStillPresents) {
  struct Case {
    int page, position;
    int target;  // -1: no slide
    bool quits;
  } cases[] = {
      {MENU_TOP, 0, MENU_SINGLE_PLAYER, false}, {MENU_TOP, 1, MENU_MULTIPLAYER, false},
      {MENU_TOP, 2, MENU_EDITOR, false},        {MENU_TOP, 3, MENU_OPTIONS, false},
      {MENU_TOP, 4, -1, true},                  {MENU_SINGLE_PLAYER, 5, MENU_TOP, false},
      {MENU_SINGLE_PLAYER, 3, -1, false},  // resume with no game played
      {MENU_MULTIPLAYER, 2, MENU_JOIN, false},  {MENU_MULTIPLAYER, 4, MENU_TOP, false},
      {MENU_EDITOR, 4, MENU_TOP, false},        {MENU_OPTIONS, 4, MENU_TOP, false},
      {MENU_JOIN, 5, MENU_TOP, false},
  };
  for (const Case& c : cases) {
    ResetMenuState();
    menuPage = c.page;
    PointAt(320, 230 + 30 * c.position);
    Hold(true);
    ASSERT_TRUE(Frame()) << c.page << "/" << c.position;
    // One pass from the reset state leaves the parity at -1, which shows that the pass ran to the
    // end of its bookkeeping even when an action was taken.
    EXPECT_EQ(frameParity, -1);
    EXPECT_EQ(menuSlideState, c.target < 0 ? MENU_SLIDE_NONE : MENU_SLIDE_OUT)
        << c.page << "/" << c.position;
    if (c.target >= 0) {
      EXPECT_EQ(menuTargetPage, c.target) << c.page << "/" << c.position;
    }
    EXPECT_EQ(QuitPosted(), c.quits) << c.page << "/" << c.position;
    // The click only starts the slide; the page itself changes when the offset reaches 1000.
    EXPECT_EQ(menuPage, c.page);
    EXPECT_EQ(menuMode, 1);
    EXPECT_EQ(levelBrowserOpen, 0);
    EXPECT_EQ(cheatsShopOpen, 0);
    // The button under the cursor is lit in that frame.
    EXPECT_EQ(Shown(ProbeX(), ProbeY(c.position)), LitPixel(MenuPageButton(c.page, c.position)));
    // Without emptying the queue, the quit posted by the top page's exit case would make
    // QuitPosted true for the cases after it.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

TEST_F(MainMenuTest, HostGameListsThePresetsUnlocksTheSettingsAndLeavesForTheLobby) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("presets");
  testSupport::WriteFile("presets/Duel", std::string(352, '\0'));
  menuPage = MENU_MULTIPLAYER;
  PointAt(320, 260);  // position 1
  Hold(true);
  EXPECT_FALSE(Frame());  // the action leaves the frame unpresented
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_LOBBY);
  EXPECT_EQ(settingsEditable, 1);
  EXPECT_EQ(ShownPresetCount(), 1);
  Hold(false);
  // Clears the listed preset here, since the fixture's own resets make no direct call for presets.
  ResetPresets();
}

// The test leaves menuPage alone at first: the frame itself moves it to the lobby because of the
// flag. That is why the flag is cleared before the top page is chosen again.
TEST_F(MainMenuTest, TheLobbyFlagPinsTheLobbyPageWithNoButtonsAndNoUpdateButtons) {
  inLobby = 1;
  PointAt(320, 230);
  Hold(true);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menuPage, MENU_LOBBY);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  EXPECT_FALSE(AnyShown(IsButtonPixel));
  EXPECT_EQ(Shown(0, 210), BACKGROUND_PIXEL);

  inLobby = 0;
  menuPage = MENU_TOP;
  Hold(false);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Shown(0, 210), 0x1FE0);  // the outline of "Check Updates"
}

// DrawUpdateButtons draws and hit tests in one call, taking the button state as an argument and
// the cursor and parity from globals. In the table, parity 1 is the even frame on which "Check
// Updates" responds. The last column inside is x 99, and "Download Now!" ends at y 234.
TEST_F(MainMenuTest, CheckUpdatesTakesAClickOnlyOnEvenFramesAndDownloadNowOnAny) {
  struct Case {
    int x, y;
    int parity;
    int buttonDown;
    int downloadOffered;
    int choice;
  } cases[] = {
      {10, 210, 1, 1, 0, UPDATE_CHOICE_CHECK},     {10, 210, -1, 1, 0, UPDATE_CHOICE_NONE},
      {10, 210, 1, 0, 0, UPDATE_CHOICE_NONE},      {100, 210, 1, 1, 0, UPDATE_CHOICE_NONE},
      {1, 204, 1, 1, 1, UPDATE_CHOICE_CHECK},      {10, 226, -1, 1, 1, UPDATE_CHOICE_DOWNLOAD},
      {10, 226, 1, 1, 1, UPDATE_CHOICE_DOWNLOAD},  {10, 226, 1, 1, 0, UPDATE_CHOICE_NONE},
      {99, 234, -1, 1, 1, UPDATE_CHOICE_DOWNLOAD}, {99, 235, 1, 1, 1, UPDATE_CHOICE_NONE},
  };
  for (const Case& c : cases) {
    ClearSurface(backSurface, 0);
    PointAt(c.x, c.y);
    frameParity = c.parity;
    EXPECT_EQ(DrawUpdateButtons(c.downloadOffered, c.buttonDown), c.choice)
        << c.x << "," << c.y << " parity " << c.parity;
  }

  // Lit under the cursor, plain otherwise; "Download Now!" only when offered.
  ClearSurface(backSurface, 0);
  PointAt(10, 210);
  DrawUpdateButtons(0, 0);
  // Row 217 lies in the upper button and row 233 in the lower one; x 98 is clear of the cursor
  // position. Pixel (0, 225) is on the lower outline, so it stays 0 while no download is offered.
  EXPECT_EQ(backSurface->Row(217)[98], 0x1414);
  EXPECT_EQ(backSurface->Row(233)[98], 0);
  EXPECT_EQ(backSurface->Row(225)[0], 0);
  ClearSurface(backSurface, 0);
  PointAt(10, 226);
  DrawUpdateButtons(1, 0);
  EXPECT_EQ(backSurface->Row(217)[98], 0);
  EXPECT_EQ(backSurface->Row(233)[98], 0xA294);
  EXPECT_EQ(backSurface->Row(225)[0], 0x1FE0);
}

TEST_F(MainMenuTest, WhileConnectingTheJoinPageBackButtonWaitsAndEscCancels) {
  menuPage = MENU_JOIN;
  // Both start at 1 so that the checks below prove the frame cleared them while connecting.
  netIsHost = 1;
  settingsEditable = 1;
  connecting = 1;
  connectStartTime = timeGetTime();
  PointAt(320, 380);
  Hold(true);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  EXPECT_EQ(connecting, 1);
  EXPECT_EQ(netIsHost, 0);
  EXPECT_EQ(settingsEditable, 0);

  Hold(false);
  host::SetKeyHeld(VK_ESCAPE, true);
  // Cancelling holds up the pass itself for at least 1.5 seconds. The unsigned subtraction gives
  // the right span even if the timer wraps in between.
  const DWORD before = timeGetTime();
  ASSERT_TRUE(Frame());
  EXPECT_GE(timeGetTime() - before, 1500u);
  EXPECT_EQ(connecting, 0);
  host::SetKeyHeld(VK_ESCAPE, false);

  Hold(true);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_TOP);
}

TEST_F(MainMenuTest, AConnectAttemptGivesUpAfterTenSeconds) {
  menuPage = MENU_JOIN;
  connecting = 1;
  // 9 seconds leaves a second of slack for the frame to run before the limit, while 10001 ms is
  // just past it.
  connectStartTime = timeGetTime() - 9000;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(connecting, 1);
  connectStartTime = timeGetTime() - 10001;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(connecting, 0);
}

TEST_F(MainMenuTest, NewGameStartsTheFirstLevelInItsIntroAndResumeNeedsAGame) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("spLevels");
  std::filesystem::copy_file(testSupport::RunDir() / "spLevels" / "Level 01.txt",
                             "spLevels/Level 01.txt");
  menuPage = MENU_SINGLE_PLAYER;
  noGameToResume = 1;
  PointAt(310, 225 + 30 * 3 + 5);  // Resume, before any game
  Hold(true);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(menuMode, 1);

  PointAt(310, 225 + 5);  // New Game
  // The button is still held from the frame before, so moving the cursor is enough to click New
  // Game.
  EXPECT_FALSE(Frame());  // leaves without presenting
  EXPECT_EQ(menuMode, 0);
  EXPECT_STREQ(level.name, "Level 01");
  EXPECT_EQ(levelSource, SINGLE_PLAYER);
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(players[0].state, 1);
  EXPECT_EQ(goldPieces[0].state, 1);

  // Left with ESC from another directory's level: Resume goes back to it.
  menuMode = 1;
  noGameToResume = 0;
  savedLevelSource = SINGLE_PLAYER;
  levelSource = CUSTOM;
  // Position 3 again, now with a game to resume: the level source must come from the saved value,
  // not from the CUSTOM set above.
  PointAt(310, 225 + 30 * 3 + 5);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(levelSource, SINGLE_PLAYER);
  Hold(false);
  ResetGameState();
}

// The whole start-up, then the host's mouse alone drives the menu from the
// top page to the options page and back.
class MainMenuEndToEnd : public testSupport::StartupFixture {
 protected:
  void TearDown() override {
    host::SetMouseButton(0, false);
    StartupFixture::TearDown();
  }
  // Runs menu passes as the frame loop would until the slide has ended.
  void RunUntilAtRest() {
    // A full slide takes 116 passes, so 200 is ample and a stuck slide fails instead of looping
    // forever. The state is tested after the pass, so the slide must have been started before this
    // is called.
    for (int k = 0; k < 200; ++k) {
      ASSERT_EQ(ChooseScreen(), SCREEN_MAIN_MENU);
      RunMainMenu();
      if (menuSlideState == MENU_SLIDE_NONE) return;
    }
    FAIL() << "the slide never ended";
  }
  // The button is down for exactly one pass, so it cannot click again on the page that slides in.
  void Click() {
    host::SetMouseButton(0, true);
    RunMainMenu();
    host::SetMouseButton(0, false);
  }
};

TEST_F(MainMenuEndToEnd, ClicksFromTheTopPageToOptionsAndBack) {
  InitGame();
  // Painted after InitGame, so the start-up cannot put other pictures over the colours the checks
  // look for.
  FillMenuPictures();
  ResetMenuState();
  PollMouse();

  host::AddMouseMotion(-40, -40, 0);
  RunMainMenu();
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 0);
  // The cursor stops at 784 and 584, the 800 x 600 screen less the 16-pixel cursor.
  host::AddMouseMotion(5000, 5000, 0);
  RunMainMenu();
  EXPECT_EQ(cursorX, 784);
  EXPECT_EQ(cursorY, 584);

  // Motion is relative, so it is worked out from the corner the cursor was just driven into. y 320
  // lies in position 3, which covers 315 to 338.
  host::AddMouseMotion(400 - 784, 320 - 584, 0);  // onto the options button
  RunMainMenu();
  ASSERT_EQ(cursorX, 400);
  ASSERT_EQ(cursorY, 320);
  EXPECT_EQ(Shown(ProbeX(), ProbeY(3)), LitPixel(MENU_BUTTON_OPTIONS));
  Click();
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  RunUntilAtRest();
  EXPECT_EQ(menuPage, MENU_OPTIONS);
  EXPECT_EQ(Shown(ProbeX(), ProbeY(1)), NormalPixel(MENU_BUTTON_CONTROLS));
  EXPECT_EQ(Shown(ProbeX(), ProbeY(2)), NormalPixel(MENU_BUTTON_CHEATS_SHOP));
  EXPECT_EQ(Shown(ProbeX(), ProbeY(3)), BACKGROUND_PIXEL);
  EXPECT_EQ(Shown(ProbeX(), ProbeY(4)), NormalPixel(MENU_BUTTON_BACK));

  // 30 pixels down is one position further, y 350. After the slide the same spot holds the exit
  // button, which is lit but does not quit because the button is up.
  host::AddMouseMotion(0, 30, 0);  // onto the back button
  Click();
  RunUntilAtRest();
  EXPECT_EQ(menuPage, MENU_TOP);
  EXPECT_EQ(Shown(ProbeX(), ProbeY(0)), NormalPixel(MENU_BUTTON_SINGLE_PLAYER));
  EXPECT_EQ(Shown(ProbeX(), ProbeY(4)), LitPixel(MENU_BUTTON_EXIT));
  EXPECT_EQ(menuMode, 1);
  EXPECT_FALSE(QuitPosted());
}

}  // namespace
