/*
 * Runs the game's start-up against files planted in the working directory, then checks the text
 * files it wrote, the surfaces it created and the globals it set. Most tests call InitGame first,
 * because surfaces such as boxImage and cursorImage are taken from it. The recovery tests then
 * lose the surfaces and call RestoreLostSurfaces, whose restoreCountdown decides whether a call
 * does the work or just waits. The login tests start and shut down the game several times in one
 * test, changing lastlogin.txt in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "common/modes.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "online/login.h"
#include "online/webClient.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

// A w x h 24-bit bitmap of one colour.
std::string SolidBmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 2 gives (6 + 3) & ~3 = 8.
  const int stride = (w * 3 + 3) & ~3;
  const int size = 54 + stride * h;
  std::string f(static_cast<std::size_t>(size), '\0');
  // Header numbers are little-endian, so the low byte goes first: 54 is stored as 36 00 00 00 in
  // hex.
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<std::uint32_t>(size));
  // The pixels start after the 14-byte file header and the 40-byte info header, 54 bytes in.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::size_t at = 54 + static_cast<std::size_t>(y * stride + x * 3);
      // Pixels are stored blue first. Rows run bottom up in this format, which makes no difference
      // with a single colour.
      f[at] = static_cast<char>(b);
      f[at + 1] = static_cast<char>(g);
      f[at + 2] = static_cast<char>(r);
    }
  }
  return f;
}

class StartupTest : public testSupport::StartupFixture {};

TEST_F(StartupTest, WritesServerLocationAndColorMasksOnEveryStart) {
  // Both files already hold text, so the exact comparisons below also show that start-up replaces
  // it rather than appending.
  testSupport::WriteFile("serverLocation.txt", "old contents that are longer");
  testSupport::WriteFile("colors.txt", "old");
  InitGame();
  EXPECT_EQ(testSupport::ReadFile("serverLocation.txt"), std::string(webServerBase));
  EXPECT_EQ(std::string(webServerBase).rfind("http://", 0), 0u);
  EXPECT_EQ(std::string(webServerBase).back(), '/');
  // The 5-6-5 masks in decimal: 0xF800 is 63488, 0x07E0 is 2016 and 0x001F is 31.
  EXPECT_EQ(testSupport::ReadFile("colors.txt"), "63488,2016,31");
  EXPECT_EQ(menuMode, 1);
}

TEST_F(StartupTest, CreatesEveryImageSurfaceAtItsSizeAndLoadsItsPicture) {
  testSupport::WriteFile("goldBar.bmp", SolidBmp(2, 2, 255, 255, 255));  // stretched to 64 x 16
  InitGame();
  for (int i = 0; i < imageSurfaceCount; ++i) {
    IDirectDrawSurface7* s = *imageSurfaceTable[i].surface;
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->width, imageSurfaceTable[i].width) << i;
    EXPECT_EQ(s->height, imageSurfaceTable[i].height) << i;
  }
  for (IDirectDrawSurface7* sheet : tileAnimSheets) ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(tileAnimSheets[6]->width, 80);
  EXPECT_EQ(tileAnimSheets[6]->height, 24);
  // The last pixel of the 64 x 16 surface is white only if the 2 x 2 picture was stretched; a
  // plain copy would end at (1, 1).
  EXPECT_EQ(goldBarImage->Row(15)[63], 0xFFFF);
  EXPECT_EQ(goldBarImage->Row(0)[0], 0xFFFF);
  // A missing file leaves its surface cleared.
  EXPECT_EQ(boxImage->Row(0)[0], 0);
}

TEST_F(StartupTest, RecoveryRunsAtOnceThenOnlyEvery500thReport) {
  InitGame();
  // Written after start-up, so the red can only come from recovery reading the file again.
  testSupport::WriteFile("mouse.bmp", SolidBmp(16, 16, 255, 0, 0));
  host::LoseAllSurfaces();
  EXPECT_EQ(RestoreLostSurfaces(), 0);
  EXPECT_EQ(cursorImage->IsLost(), DD_OK);
  EXPECT_EQ(cursorImage->Row(0)[0], 0xF800);

  host::LoseAllSurfaces();
  // A result of 1 means the call only counted down. After 499 of those the 500th does the work and
  // returns 0.
  for (int i = 0; i < 499; ++i) ASSERT_EQ(RestoreLostSurfaces(), 1) << i;
  EXPECT_EQ(cursorImage->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(RestoreLostSurfaces(), 0);
  EXPECT_EQ(cursorImage->IsLost(), DD_OK);
  EXPECT_EQ(backSurface->IsLost(), DD_OK);
}

TEST_F(StartupTest, RecoveryGivesTheBackgroundItsWorldsPictureBack) {
  InitGame();
  testSupport::WriteFile("bg5.bmp", SolidBmp(4, 4, 0, 255, 0));
  testSupport::WriteFile("bg1.bmp", SolidBmp(4, 4, 255, 255, 255));
  // World 5, as a level load gives it: "bg5.bmp" covered with opaque black.
  SetImageSurfaceSource(backgroundImage, BackgroundFileForWorld(5), 1);
  host::LoseAllSurfaces();
  // A countdown of zero makes the next call recover at once, without 499 idle calls first.
  restoreCountdown = 0;
  RestoreLostSurfaces();
  // The file is green, 0x07E0, so a 1 in each pixel shows that the cover was put back over the
  // picture.
  for (std::uint16_t p : backgroundImage->pixels) ASSERT_EQ(p, 1);
  // A surface that was not lost is left alone.
  SetImageSurfaceSource(backgroundImage, BackgroundFileForWorld(0), -1);
  // Recovery runs here with nothing lost. The source is now the white picture, yet the old pixels
  // have to stay until the next loss.
  restoreCountdown = 0;
  RestoreLostSurfaces();
  EXPECT_EQ(backgroundImage->Row(0)[0], 1);
  host::LoseAllSurfaces();
  restoreCountdown = 0;
  RestoreLostSurfaces();
  EXPECT_EQ(backgroundImage->Row(0)[0], 0xFFFF);
  EXPECT_STREQ(BackgroundFileForWorld(4), "bg5.bmp");
  EXPECT_STREQ(BackgroundFileForWorld(9), "bg5.bmp");
  EXPECT_STREQ(BackgroundFileForWorld(2), "bg3.bmp");
}

TEST_F(StartupTest, DamagedBitmapsLeaveTheSurfaceAsItWas) {
  InitGame();
  // A marker that is neither the picture's white nor a cleared 0, so a partial load or a clear
  // would show.
  ClearSurface(boxImage, 0x1234);
  std::string bmp = SolidBmp(16, 16, 255, 255, 255);
  // Empty, signature only, cut off after 6 of the 768 pixel bytes, and complete but with a wrong
  // signature.
  const std::string broken[] = {
      "", "BM", bmp.substr(0, 60), std::string("XY") + bmp.substr(2),
  };
  for (const std::string& bytes : broken) {
    testSupport::WriteFile("box.bmp", bytes);
    EXPECT_EQ(LoadBitmapIntoSurface(boxImage, "box.bmp"), 1);
    EXPECT_EQ(boxImage->Row(0)[0], 0x1234);
  }
  EXPECT_EQ(LoadBitmapIntoSurface(boxImage, "missing.bmp"), 1);
  EXPECT_EQ(boxImage->Row(0)[0], 0x1234);
}

}  // namespace

namespace {

class LoginNameTest : public StartupTest {};

TEST_F(LoginNameTest, StartUpTakesOnlyTheFirstWordOfTheLastLogin) {
  loginName[0] = '\0';
  // Latches 99 and 100 lie on either side of the range that start-up clears.
  keyLatches[99] = 1;
  keyLatches[100] = 1;
  InitGame();
  EXPECT_EQ(keyLatches[99], 0);  // start-up clears latches 0 to 99 only
  EXPECT_EQ(keyLatches[100], 1);
  keyLatches[100] = 0;
  EXPECT_STREQ(loginName, "");  // missing: stays empty, file created empty
  EXPECT_TRUE(std::filesystem::exists("lastlogin.txt"));
  EXPECT_EQ(testSupport::ReadFile("lastlogin.txt"), "");
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(players[0].speed, 1);
  EXPECT_EQ(players[3].speed, 1);
  ShutdownGame();

  // Leading blanks are skipped and the name ends at the next blank.
  testSupport::WriteFile("lastlogin.txt", "  digger99 and more words\r\n");
  InitGame();
  EXPECT_STREQ(loginName, "digger99");
  ShutdownGame();

  // A word of 100 letters is cut to 79, followed by the terminating zero.
  testSupport::WriteFile("lastlogin.txt", std::string(100, 'a'));
  InitGame();
  EXPECT_EQ(std::string(loginName), std::string(79, 'a'));
}

}  // namespace
