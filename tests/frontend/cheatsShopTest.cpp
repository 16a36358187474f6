/*
 * Drives the cheats shop a frame at a time with a simulated mouse and keyboard, and checks both
 * the picture and the state left behind. A test sets goldAvailable and cheatStates, places the
 * cursor and button, runs RunCheatsShop through Frame, and compares screen areas with text drawn
 * on a reference surface. The number of pictures presented counts as well, because a purchase
 * shows its gold counting down inside a single frame. A button stays down until it is released, so
 * a test that wants to look at the result first runs a frame with the button up. The last test
 * goes through the real start-up and main menu instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/winMain.h"
#include "common/cheatStates.h"
#include "common/modes.h"
#include "frontend/cheats.h"
#include "frontend/cheatsShop.h"
#include "frontend/localFiles.h"
#include "frontend/mainMenu.h"
#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/dsound.h"
#include "host/keyboard.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/testing/dsound.h"
#include "host/testing/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// A green in 5-6-5 that marks the status under the cursor; tests look for this exact value.
constexpr std::uint16_t OUTLINE = 0x1FE0;
// Where the cursor rests when a test looks at the picture: on no status.
constexpr int PARK_X = 600;
constexpr int PARK_Y = 400;

// Rows are 15 pixels high from y = 140, so row 13 starts at 335 and row 14 covers 350 to 364.
int RowY(int row) { return 140 + 15 * row; }
// A point well inside the status rectangle of a row.
int StatusX() { return 200; }
int StatusY(int row) { return RowY(row) + 7; }

// The resets come first, so that the modes set after them, which put the shop on screen, stay in
// force.
void ResetShopState() {
  ResetCheatStates();
  ResetModes();
  menuMode = 1;
  cheatsShopOpen = 1;
  cursorX = PARK_X;
  cursorY = PARK_Y;
}

struct Text {
  const char* text;
  int x, y;
};

class CheatsShopTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    // An all-black cursor is transparent, so it hides nothing under test.
    cursorImage = CreateImageSurface(16, 16);
    // As large as the screen, so expected text can be drawn at its real coordinates and the same
    // rectangle cut from both.
    reference_ = CreateImageSurface(800, 600);
    InitInput();
    host::SetMouseButton(0, false);
    // Polling with the button up keeps a press from an earlier test out of the first frame.
    PollMouse();
    savedSoundEnabled_ = soundEnabled;
    soundEnabled = 0;
    ResetShopState();
  }
  void TearDown() override {
    host::SetMouseButton(0, false);
    host::ReleaseAllKeys();
    ResetCheatStates();
    ResetModes();
    soundEnabled = savedSoundEnabled_;
    ReleaseComObject(reference_);
    DisplayFixture::TearDown();
  }

  // Runs one shop frame; returns how many pictures reached the screen.
  int Frame() {
    // The count keeps running across frames, so only the difference belongs to this one.
    const int before = host::PresentCount();
    EXPECT_EQ(RunCheatsShop(), 0);
    return host::PresentCount() - before;
  }
  // Only sets up the input: the click takes effect in the next Frame, and the button stays down
  // for later frames until LookFrame or a test releases it.
  void Click(int x, int y) {
    cursorX = x;
    cursorY = y;
    host::SetMouseButton(0, true);
  }
  // A frame with the button up and the cursor parked, to look at.
  void LookFrame() {
    host::SetMouseButton(0, false);
    cursorX = PARK_X;
    cursorY = PARK_Y;
    Frame();
  }

  // Whether `area` of `surface` shows exactly the given texts on black.
  ::testing::AssertionResult Shows(const IDirectDrawSurface7* surface, const RECT& area,
                                   std::initializer_list<Text> texts) {
    // Comparing whole areas also catches anything extra: a leftover or misplaced pixel fails just
    // like a missing one.
    ClearSurface(reference_, 0);
    for (const Text& t : texts) DrawBitmapText(t.text, t.x, t.y, reference_, 1);
    if (testSupport::CutPixels(surface, area) == testSupport::CutPixels(reference_, area)) return ::testing::AssertionSuccess();
    std::string what;
    for (const Text& t : texts) what += std::string(" \"") + t.text + "\"";
    return ::testing::AssertionFailure() << "area " << area.left << "," << area.top
                                         << " does not show" << (what.empty() ? " nothing" : what);
  }
  // The status and price columns of a row on the presented picture.
  ::testing::AssertionResult RowShows(int row, const char* status, const char* price) {
    // The area always takes in the price column, so a null price checks that this column is empty.
    const RECT area{180, RowY(row), 340, RowY(row) + 15};
    if (price == nullptr) return Shows(frontSurface, area, {{status, 180, RowY(row)}});
    return Shows(frontSurface, area, {{status, 180, RowY(row)}, {price, 280, RowY(row)}});
  }
  ::testing::AssertionResult GoldLineShows(const IDirectDrawSurface7* surface, int gold) {
    const std::string text = "Gold Available:  " + std::to_string(gold);
    return Shows(surface, RECT{25, 455, 200, 475}, {{text.c_str(), 25, 455}});
  }
  static bool AnyOutline() {
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        if (frontSurface->Row(y)[x] == OUTLINE) return true;
      }
    }
    return false;
  }

  IDirectDrawSurface7* reference_ = nullptr;
  int savedSoundEnabled_ = 0;
  testSupport::ScopedWorkDir dir;
};

TEST_F(CheatsShopTest, StatusAndPriceFollowTheStateAndTheBankedGold) {
  // Exactly the price of the first cheat. The rows not set below are still unbought, so they show
  // a price and whether the gold covers it.
  goldAvailable = 199;
  cheatStates[CHEAT_INFINITE_BOMBS] = CHEAT_ON;
  cheatStates[CHEAT_SUPER_BOMB_MODE] = CHEAT_OFF;
  cheatStates[CHEAT_DIG_ANYTHING] = 7;  // any other value reads as off
  EXPECT_EQ(Frame(), 1);

  struct Case {
    int row;
    const char* status;
    const char* price;  // null: no price shown
  } cases[] = {
      {CHEAT_SP_TURBO_MODE, "BUY!", "199"},          // exactly affordable
      {CHEAT_FAST_ENEMIES, "BUY!", "150"},
      {CHEAT_INFINITE_BOMBS, "ON", nullptr},
      {CHEAT_SUPER_BOMB_MODE, "OFF", nullptr},
      {CHEAT_INVINCIBILITY, "Not enough gold", "1000"},
      {CHEAT_DIG_ANYTHING, "OFF", nullptr},
      {CHEAT_ENDLESS_ROPE, "Not enough gold", "316"},
      {CHEAT_GHOST_MODE, "Not enough gold", "225"},
  };
  for (const Case& c : cases) EXPECT_TRUE(RowShows(c.row, c.status, c.price)) << "row " << c.row;

  // One piece less changes the 199 row to unaffordable, while the 150 row can still be bought.
  goldAvailable = 198;
  LookFrame();
  EXPECT_TRUE(RowShows(CHEAT_SP_TURBO_MODE, "Not enough gold", "199"));
  EXPECT_TRUE(RowShows(CHEAT_FAST_ENEMIES, "BUY!", "150"));
}

TEST_F(CheatsShopTest, TheScreenKeepsItsPlaces) {
  // More than the 550 asked in row 13, so that row offers the cheat for sale.
  goldAvailable = 1234;
  EXPECT_EQ(Frame(), 1);
  EXPECT_TRUE(GoldLineShows(frontSurface, 1234));
  EXPECT_TRUE(Shows(frontSurface, RECT{0, 0, 150, 25}, {{"Press ESC to exit", 5, 5}}));
  EXPECT_TRUE(Shows(frontSurface, RECT{0, 105, 640, 131},
                    {{"Cheat", 40, 112}, {"Status", 180, 112}, {"Cost", 280, 112},
                     {"Description", 340, 112}}));
  EXPECT_TRUE(Shows(frontSurface, RECT{0, RowY(13), 640, RowY(13) + 15},
                    {{"Freel(o)adder", 40, RowY(13)},
                     {"BUY!", 180, RowY(13)},
                     {"550", 280, RowY(13)},
                     {"Press UP to make ladders just about anywhere!", 340, RowY(13)}}));
  // The note is centred on x = 320, the middle of a 640-wide screen, so its left edge depends on
  // the measured width.
  const int noteWidth = MeasureText("No refunds!  All sales final!");
  EXPECT_TRUE(Shows(frontSurface, RECT{210, 450, 640, 465},
                    {{"No refunds!  All sales final!", 320 - noteWidth / 2, 450}}));
  // The rule under the heads: (32, 132)-(476, 133).
  EXPECT_EQ(frontSurface->Row(132)[32], 0xFFFF);
  // The right and bottom edges are exclusive: column 475 is painted, column 476 and row 133 are
  // not.
  EXPECT_EQ(frontSurface->Row(132)[475], 0xFFFF);
  EXPECT_EQ(frontSurface->Row(132)[31], 0);
  EXPECT_EQ(frontSurface->Row(132)[476], 0);
  EXPECT_EQ(frontSurface->Row(133)[100], 0);
  EXPECT_FALSE(AnyOutline());
}

TEST_F(CheatsShopTest, OnlyThePointInsideAStatusRectangleOutlinesAndClicksIt) {
  for (int& state : cheatStates) state = CHEAT_OFF;
  // A status covers x 180 to 239 and 15 lines, with no gap between rows: y = 154 is still row 0
  // and 155 is row 1. Row 14 ends at 364, so 365 hits nothing.
  struct Case {
    int x, y;
    int row;  // -1: none
  } cases[] = {
      {180, 140, 0},  {239, 154, 0},  {240, 140, -1}, {179, 147, -1}, {180, 139, -1},
      {180, 155, 1},  {239, 364, 14}, {200, 365, -1},
  };
  for (const Case& c : cases) {
    // With each cheat bought and switched off, a hit shows as a single ON and costs no gold.
    for (int& state : cheatStates) state = CHEAT_OFF;
    Click(c.x, c.y);
    EXPECT_EQ(Frame(), 1);
    // Going through the whole list also catches a click that switches a neighbouring row.
    for (int i = 0; i < CHEAT_COUNT; ++i) {
      EXPECT_EQ(cheatStates[i], i == c.row ? CHEAT_ON : CHEAT_OFF)
          << c.x << "," << c.y << " row " << i;
    }
    if (c.row < 0) {
      EXPECT_FALSE(AnyOutline()) << c.x << "," << c.y;
    } else {
      // The outline lies just outside the rectangle.
      EXPECT_EQ(frontSurface->Row(RowY(c.row) + 7)[179], OUTLINE) << c.x << "," << c.y;
      // Column 240 is the first one right of the rectangle; the lines above and below are likewise
      // one pixel outside it.
      EXPECT_EQ(frontSurface->Row(RowY(c.row) + 7)[240], OUTLINE) << c.x << "," << c.y;
      EXPECT_EQ(frontSurface->Row(RowY(c.row) - 1)[210], OUTLINE) << c.x << "," << c.y;
      EXPECT_EQ(frontSurface->Row(RowY(c.row) + 15)[210], OUTLINE) << c.x << "," << c.y;
    }
  }
}

TEST_F(CheatsShopTest, ABuyCountsTheGoldDownOnScreenThenSavesTheCheatBoughtAndOff) {
  struct Case {
    int gold;
    bool buys;
    int goldAfter;
  } cases[] = {
      {250, true, 51},
      {199, true, 0},     // exactly enough
      {198, false, 198},  // one short: nothing happens
  };
  for (const Case& c : cases) {
    // A file left by the previous case would hide whether this one saved anything.
    std::remove(PLAYER_INFO_FILE);
    ResetShopState();
    goldAvailable = c.gold;
    LookFrame();
    Click(StatusX(), StatusY(CHEAT_SP_TURBO_MODE));
    // Every piece counted reaches the screen, then the frame's own flip.
    EXPECT_EQ(Frame(), c.buys ? 199 + 1 : 1) << c.gold;
    // With 250 pieces and a price of 199, 51 remain; with exactly 199 the gold reaches 0.
    EXPECT_EQ(goldAvailable, c.goldAfter) << c.gold;
    EXPECT_EQ(cheatStates[CHEAT_SP_TURBO_MODE], c.buys ? CHEAT_OFF : CHEAT_NOT_BOUGHT) << c.gold;

    // The buy drew straight onto the screen: the picture shown before the
    // flip, now the back buffer, holds the last amount on the old frame.
    EXPECT_TRUE(GoldLineShows(backSurface, c.buys ? c.goldAfter : c.gold)) << c.gold;

    // The button has to come up before another frame runs, or the held click would switch the new
    // cheat on.
    LookFrame();
    if (c.buys) {
      EXPECT_TRUE(RowShows(CHEAT_SP_TURBO_MODE, "OFF", nullptr)) << c.gold;
    } else {
      EXPECT_TRUE(RowShows(CHEAT_SP_TURBO_MODE, "Not enough gold", "199")) << c.gold;
    }
    EXPECT_TRUE(GoldLineShows(frontSurface, c.goldAfter)) << c.gold;

    // What the file holds, read back into scrambled memory.
    for (int& state : cheatStates) state = 5;
    // A value that no case leaves behind, so any other amount after loading must have come from
    // the file.
    goldAvailable = -7;
    LoadPlayerInfo();
    if (c.buys) {
      EXPECT_EQ(goldAvailable, c.goldAfter);
      EXPECT_EQ(cheatStates[CHEAT_SP_TURBO_MODE], CHEAT_OFF);
      // The cheat bought here is number 0, so the check of the others starts at 1.
      for (int i = 1; i < CHEAT_COUNT; ++i) EXPECT_EQ(cheatStates[i], CHEAT_NOT_BOUGHT) << i;
    } else {
      // Without a file, loading leaves the gold as it was.
      EXPECT_EQ(goldAvailable, -7) << "no file is written";
    }
  }
}

TEST_F(CheatsShopTest, AHeldClickSwitchesABoughtCheatEveryFrameInMemoryOnly) {
  cheatStates[CHEAT_STRETCHY_MAN] = CHEAT_OFF;
  goldAvailable = 100;
  // Saved beforehand, so that the file's bytes can be compared once the cheat has been switched.
  SavePlayerInfo();
  const std::string saved = testSupport::ReadFile(PLAYER_INFO_FILE);

  // Pressed once and never released during the loop: each frame with the button down counts as a
  // new click.
  Click(StatusX(), StatusY(CHEAT_STRETCHY_MAN));
  const int expected[] = {CHEAT_ON, CHEAT_OFF, CHEAT_ON};
  for (int k = 0; k < 3; ++k) {
    // The parity changes sign once per frame, so it is noted before the frame and compared after
    // it.
    const int parity = frameParity;
    const DWORD before = timeGetTime();
    EXPECT_EQ(Frame(), 1);
    // A switch waits 150 ms, whatever the frame parity.
    EXPECT_GE(timeGetTime() - before, 150u) << k;
    EXPECT_EQ(frameParity, -parity) << k;
    EXPECT_EQ(cheatStates[CHEAT_STRETCHY_MAN], expected[k]) << k;
  }
  // Three switches from OFF end at ON, and releasing the button keeps this frame from making a
  // fourth.
  LookFrame();
  EXPECT_TRUE(RowShows(CHEAT_STRETCHY_MAN, "ON", nullptr));
  EXPECT_EQ(goldAvailable, 100);
  // Unlike a purchase, a switch leaves the saved file as it was.
  EXPECT_EQ(testSupport::ReadFile(PLAYER_INFO_FILE), saved);
}

TEST_F(CheatsShopTest, EscClosesTheShopAfterTheFrameHandledItsClick) {
  goldAvailable = 60;
  // The key is already down when the click's frame runs, so one frame has to finish the purchase
  // and then close the shop.
  host::SetKeyHeld(VK_ESCAPE, true);
  Click(StatusX(), StatusY(CHEAT_LITTLE_PEOPLE));
  // The cheat costs 50: one picture for each piece counted, plus the frame's own. That leaves 10
  // of the 60.
  EXPECT_EQ(Frame(), 50 + 1);
  EXPECT_EQ(cheatsShopOpen, 0);
  EXPECT_EQ(cheatStates[CHEAT_LITTLE_PEOPLE], CHEAT_OFF);
  EXPECT_EQ(goldAvailable, 10);
  // The closing frame still flips the parity, from 1 to -1.
  EXPECT_EQ(frameParity, -1);
  EXPECT_EQ(ChooseScreen(), SCREEN_MAIN_MENU);
}

// Wave headers store numbers low byte first: 22050 is 0x5622, so it becomes 22 56 in hex.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

TEST_F(CheatsShopTest, TheCoinSoundIsStoppedAfterABuyOnlyWithSoundOn) {
  // Uncompressed, one channel, 22050 samples a second, 22050 bytes a second, 1 byte per sample
  // frame, 8 bits. These fields take 16 bytes, the size given for the chunk below.
  const std::string fmt = Le16(1) + Le16(1) + Le32(22050) + Le32(22050) + Le16(1) + Le16(8);
  // The RIFF size counts what follows it: 4 for WAVE, 8 + 16 for the format chunk and 8 + 64 for
  // the data, 100 in all.
  const std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(64) +
                           std::string(64, '\x90');
  testSupport::WriteFile("soundCoins.wav", "RIFF" + Le32(static_cast<unsigned>(body.size())) + body);
  directSound = host::CreateDevicelessSound(44100);
  coinSound.LoadSound("soundCoins.wav");
  ASSERT_NE(coinSound.buffer, nullptr);
  // 64 samples last about 3 ms, so without looping the sound would end by itself and the status
  // would prove nothing.
  coinSound.looping = 1;

  for (int enabled : {1, 0}) {
    soundEnabled = enabled;
    // The first round leaves the cheat bought, so it has to be put back on sale for the second.
    cheatStates[CHEAT_RANDOM_SOUNDS] = CHEAT_NOT_BOUGHT;
    goldAvailable = 55;
    coinSound.RestartSound();  // playing before the buy
    Click(StatusX(), StatusY(CHEAT_RANDOM_SOUNDS));
    Frame();
    ASSERT_EQ(cheatStates[CHEAT_RANDOM_SOUNDS], CHEAT_OFF) << enabled;
    DWORD status = 0;
    coinSound.buffer->GetStatus(&status);
    // With sound on, the purchase stops the playing buffer and the status is 0. With sound off the
    // shop leaves it alone, so it is still playing and looping.
    EXPECT_EQ(status, enabled ? 0u : DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << enabled;
  }
  // The second round leaves the sound running, so it is stopped here, and the buffer is released
  // before the device it belongs to.
  coinSound.StopSound();
  coinSound.ReleaseSound();
  coinSound.looping = 0;
  directSound->Release();
  directSound = nullptr;
}

// The whole start-up, then the mouse and ESC alone: the options page opens
// the shop, the shop holds the cursor inside 640 x 480, ESC goes back.
class CheatsShopEndToEnd : public testSupport::StartupFixture {
 protected:
  void TearDown() override {
    host::SetMouseButton(0, false);
    host::ReleaseAllKeys();
    StartupFixture::TearDown();
  }
};

TEST_F(CheatsShopEndToEnd, TheOptionsPageOpensTheShopAndEscReturnsToIt) {
  InitGame();
  // A solid white cursor can be found on the picture, which the position checks below rely on.
  ClearSurface(cursorImage, 0xFFFF);
  ResetShopState();
  // The reset opens the shop, but this test has to start from the menu.
  cheatsShopOpen = 0;
  menuPage = MENU_OPTIONS;
  menuSlideState = MENU_SLIDE_NONE;
  menuSlideOffset = 0;
  cursorX = 0;
  cursorY = 0;
  // Takes up motion left from earlier, so that the movement added next lands exactly on (400,
  // 290).
  PollMouse();

  host::AddMouseMotion(400, 290, 0);  // onto the cheats shop button
  host::SetMouseButton(0, true);
  const int before = host::PresentCount();
  ASSERT_EQ(ChooseScreen(), SCREEN_MAIN_MENU);
  RunMainMenu();
  EXPECT_EQ(cheatsShopOpen, 1);
  EXPECT_EQ(host::PresentCount(), before) << "the menu leaves without presenting";
  EXPECT_EQ(menuPage, MENU_OPTIONS);
  EXPECT_EQ(menuMode, 1);
  host::SetMouseButton(0, false);

  ASSERT_EQ(ChooseScreen(), SCREEN_CHEATS_SHOP);
  host::AddMouseMotion(5000, 5000, 0);
  RunCheatsShop();
  // The 16 x 16 cursor has to fit whole: 640 - 16 = 624 and 480 - 16 = 464. Its last pixel is then
  // at (639, 479).
  EXPECT_EQ(cursorX, 624);
  EXPECT_EQ(cursorY, 464);
  EXPECT_EQ(frontSurface->Row(479)[639], 0xFFFF);  // the cursor's last pixel
  EXPECT_EQ(frontSurface->Row(480)[639], 0);
  // The same overshoot the other way has to stop at the top left corner.
  host::AddMouseMotion(-5000, -5000, 0);
  RunCheatsShop();
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 0);
  EXPECT_EQ(cheatsShopOpen, 1);

  host::SetKeyHeld(VK_ESCAPE, true);
  ASSERT_EQ(ChooseScreen(), SCREEN_CHEATS_SHOP);
  RunCheatsShop();
  // Released before the menu runs, so that the same key press is not seen there too.
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(cheatsShopOpen, 0);
  ASSERT_EQ(ChooseScreen(), SCREEN_MAIN_MENU);
  RunMainMenu();
  // The shop did not change the page, so the player is back where the shop was opened.
  EXPECT_EQ(menuPage, MENU_OPTIONS);
}

}  // namespace
