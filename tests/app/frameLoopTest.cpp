#include <gtest/gtest.h>

#include "app/winMain.h"
#include "common/modes.h"
#include "host/ddraw.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

struct DispatchCase {
  int menu, browser, shop, palette, transition;
  ScreenId expected;
};

TEST(FrameLoop, DispatchTakesTheFirstMatchingRow) {
  const DispatchCase cases[] = {
      {1, 1, 1, 0, 0, SCREEN_MENU_LEVEL_BROWSER},  // browser wins over the shop
      {1, 0, 1, 0, 0, SCREEN_CHEATS_SHOP},
      {1, 0, 0, 1, 1, SCREEN_MAIN_MENU},  // palette and wipe only count outside the menus
      {0, 1, 1, 1, 0, SCREEN_EDITOR_PALETTE},  // palette wins over the browser
      {0, 1, 1, 0, 1, SCREEN_LEVEL_BROWSER},  // the shop needs the menus
      {0, 0, 0, 0, 1, SCREEN_LEVEL_TRANSITION},
      {0, 0, 1, 0, 0, SCREEN_PLAY_FRAME},
      {0, 0, 0, 0, 0, SCREEN_PLAY_FRAME},
  };
  for (const DispatchCase& c : cases) {
    menuMode = c.menu;
    levelBrowserOpen = c.browser;
    cheatsShopOpen = c.shop;
    editorPaletteOpen = c.palette;
    levelTransitionActive = c.transition;
    EXPECT_EQ(ChooseScreen(), c.expected)
        << c.menu << c.browser << c.shop << c.palette << c.transition;
  }
  menuMode = levelBrowserOpen = cheatsShopOpen = editorPaletteOpen = levelTransitionActive = 0;
}

TEST(FrameLoop, FlushTargetFollowsHostAndConnectedClients) {
  const int none[3] = {0, 0, 0};
  const int third[3] = {0, 0, 1};
  EXPECT_EQ(ChooseFlushTarget(1, none), -1);  // a host alone sends nothing
  EXPECT_EQ(ChooseFlushTarget(1, third), 4);  // any client: all clients
  EXPECT_EQ(ChooseFlushTarget(0, none), 0);   // single player or client: the host link
  EXPECT_EQ(ChooseFlushTarget(0, third), 0);
  EXPECT_EQ(ChooseFlushTarget(2, third), 0);  // only exactly 1 means host
}

TEST(FrameLoop, CursorIsClampedToTheScreenBounds) {
  struct Case {
    int startX, startY, dx, dy, maxX, maxY, x, y;
  } cases[] = {
      {10, 10, -50, -20, 784, 584, 0, 0},
      {700, 500, 200, 200, 784, 584, 784, 584},
      {600, 400, 100, 100, 624, 464, 624, 464},  // the shop's smaller bounds
      {100, 100, 5, -5, 784, 584, 105, 95},
  };
  for (const Case& c : cases) {
    cursorX = c.startX;
    cursorY = c.startY;
    MoveCursor(c.dx, c.dy, c.maxX, c.maxY);
    EXPECT_EQ(cursorX, c.x);
    EXPECT_EQ(cursorY, c.y);
  }
  cursorX = cursorY = 0;
}

class PresentTest : public testSupport::DisplayFixture {};

TEST_F(PresentTest, PresentDrawsTheCursorKeyedAndFlipsParity) {
  cursorImage = CreateImageSurface(16, 16);
  ASSERT_NE(cursorImage, nullptr);
  FillRectClipped(0, 0, 8, 16, 0xFFFF, cursorImage);  // left half white, right half key
  ClearSurface(backSurface, 0x1234);
  cursorX = 100;
  cursorY = 50;
  frameParity = 1;
  EXPECT_EQ(PresentScreen(0, true), DD_OK);
  EXPECT_EQ(frameParity, -1);
  // After the flip the picture is on the front surface.
  EXPECT_EQ(frontSurface->Row(50)[100], 0xFFFF);
  EXPECT_EQ(frontSurface->Row(50)[108], 0x1234);
  EXPECT_EQ(frontSurface->Row(49)[100], 0x1234);
  PresentScreen(0, true);
  EXPECT_EQ(frameParity, 1);
  cursorX = cursorY = 0;
}

TEST_F(PresentTest, ALostCursorBlitRunsRecoveryOnlyWhenAsked) {
  cursorImage = CreateImageSurface(16, 16);
  restoreCountdown = 0;
  host::LoseAllSurfaces();
  EXPECT_EQ(PresentScreen(0, false), DDERR_SURFACELOST);
  EXPECT_EQ(restoreCountdown, 0);  // no pass ran
  EXPECT_EQ(PresentScreen(0, true), DDERR_SURFACELOST);
  EXPECT_EQ(restoreCountdown, 500);
  EXPECT_EQ(backSurface->IsLost(), DD_OK);
}

}  // namespace
