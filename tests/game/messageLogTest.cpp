/*
 * Checks the message panel and the help signs by reading back the pixels they leave on surfaces.
 * The log tests push text into the global messageLog, tick it, and compare messageLogSurface with
 * a reference panel built by the same text drawing, so they prove placement, wrapping and
 * scrolling rather than glyph shapes. The sign tests place signs and players, run the sign step,
 * and read the shared banner position, shown flag and back buffer. Since that state is global, the
 * fixtures reset it around each test, and loops over cases set again whatever a case depends on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/messageLog.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "levels/level.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

using Pixels = std::vector<std::uint16_t>;

constexpr RECT kPanel{0, 0, 144, 184};

Pixels PanelPixels() { return testSupport::CutPixels(messageLogSurface, kPanel); }

// What the panel should hold: each text drawn at (2, y), in order, on black.
Pixels ReferencePanel(const std::vector<std::pair<std::string, int>>& lines) {
  // The surface belongs to this function: the pixels are copied out before Release, so the caller
  // gets plain data and has nothing to free.
  IDirectDrawSurface7* surface = CreateImageSurface(144, 184);
  for (const auto& [text, y] : lines) DrawBitmapText(text.c_str(), 2, y, surface, 1);
  Pixels pixels = testSupport::CutPixels(surface, kPanel);
  surface->Release();
  return pixels;
}

bool AllBlack(const Pixels& pixels) {
  for (std::uint16_t p : pixels) {
    if (p != 0) return false;
  }
  return true;
}

// A display with the bitmap font, an empty panel and a fresh log.
class MessageLogTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    messageLogSurface = CreateImageSurface(144, 184);
    // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to use a
    // null panel.
    ASSERT_NE(messageLogSurface, nullptr);
    ResetMessageLog();
  }
  void TearDown() override {
    ResetMessageLog();
    FontFixture::TearDown();
  }
};

// A glyph whose width divides the wrap width, so that a run of it meets
// 120 pixels exactly.
char ExactGlyph() {
  // Letters are preferred; the second loop widens the choice to other printable characters. It
  // starts at 33 because a blank (32) is a wrap point and would break the runs built from this
  // glyph. 0 means that none divides evenly, which the caller must check.
  for (int c = 'a'; c <= 'z'; ++c) {
    if (glyphWidths[c] > 0 && LOG_WRAP_WIDTH % glyphWidths[c] == 0) return static_cast<char>(c);
  }
  for (int c = 33; c <= 125; ++c) {
    if (glyphWidths[c] > 0 && LOG_WRAP_WIDTH % glyphWidths[c] == 0) return static_cast<char>(c);
  }
  return 0;
}

TEST_F(MessageLogTest, TextsWrapAtTheirLastBlankOrWhereAWordOverflows) {
  const char g = ExactGlyph();
  ASSERT_NE(g, 0) << "no glyph width divides 120";
  const int n = LOG_WRAP_WIDTH / glyphWidths[static_cast<unsigned char>(g)];
  // The width limit has to strike before the limit of 79 characters, or the width cases would test
  // the wrong rule. With a glyph 8 pixels wide, n is 15.
  ASSERT_LT(n, 79);
  const auto run = [g](int count) { return std::string(static_cast<std::size_t>(count), g); };
  const std::string twoWords = std::string(2, g) + ' ' + std::string(2, g) + ' ';
  // Both words and both blanks must fit on one line, so that the break falls after the second
  // blank and not the first.
  ASSERT_LE(MeasureText(twoWords.c_str()), LOG_WRAP_WIDTH);

  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  // With n = 15, the run of 2n + 1 = 31 glyphs splits into 15, 15 and 1. In the last case the 80th
  // character is expected neither to show nor to start a second line: the panel stays black and
  // lineY moves by a single line.
  const std::vector<Case> cases = {
      {"exactly 120 pixels fit", run(n), {run(n)}},
      {"one pixel row more breaks before the overflowing glyph", run(n + 1), {run(n), run(1)}},
      {"wrap after the last blank, which stays on the line", twoWords + run(n), {twoWords, run(n)}},
      {"a word wider than the panel is broken over several lines",
       std::string(2, g) + ' ' + run(2 * n + 1),
       {std::string(2, g) + ' ', run(n), run(n), run(1)}},
      {"an empty text writes an empty line", "", {""}},
      {"a line holds at most 79 characters", std::string(79, '\x01') + g, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSurface(messageLogSurface, 0);
    // The position must return to 0 for each case, because the expected lines are counted from the
    // top of the panel.
    messageLog = MessageLog{0, 0, 0};
    AddLogMessage(messageLog, c.text.c_str());

    std::vector<std::pair<std::string, int>> expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      expected.emplace_back(c.lines[i], static_cast<int>(10 * i));
    }
    EXPECT_EQ(PanelPixels(), ReferencePanel(expected));
    // Ten pixels a line, and a ten-pixel gap after the message.
    EXPECT_EQ(messageLog.lineY, static_cast<int>(10 * c.lines.size() + 10));
    EXPECT_EQ(messageLog.displayTimer, 100);
  }
}

// No line can hold this glyph within the wrap width, so a line has to accept one glyph regardless;
// otherwise the wrapping would make no progress through the text.
TEST_F(MessageLogTest, AGlyphWiderThanThePanelStillMakesALineOfItsOwn) {
  glyphWidths[static_cast<unsigned char>('W')] = 130;
  AddLogMessage(messageLog, "WW");
  EXPECT_EQ(messageLog.lineY, 40);  // "W", "W", the empty rest and the gap
}

TEST_F(MessageLogTest, ALineBelowTheLastPlaceScrollsThePanelFirst) {
  struct Case {
    int lineYBefore;
    int scrolled;
    int writtenAt;
  };
  // The last place for a line is 160, and the panel scrolls by whatever lineY exceeds it: 170 -
  // 160 = 10, 165 - 160 = 5.
  const Case cases[] = {
      {170, 10, 160},
      {165, 5, 160},
      {160, 0, 160},
      {-30, 0, 0},  // raised to the top first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lineY " + std::to_string(c.lineYBefore));
    ClearSurface(messageLogSurface, 0);
    // Two marker pixels reveal the scroll distance. The one in row 183, the last row, also shows
    // that the bottom of the panel moves along and that the row it leaves turns black.
    messageLogSurface->Row(100)[60] = 0x1234;
    messageLogSurface->Row(183)[61] = 0x4321;
    messageLog.lineY = c.lineYBefore;
    AddLogMessage(messageLog, "Oh no!");

    IDirectDrawSurface7* expected = CreateImageSurface(144, 184);
    expected->Row(100 - c.scrolled)[60] = 0x1234;
    expected->Row(183 - c.scrolled)[61] = 0x4321;
    DrawBitmapText("Oh no!", 2, c.writtenAt, expected, 1);
    EXPECT_EQ(PanelPixels(), testSupport::CutPixels(expected, kPanel));
    expected->Release();
    // One line of ten pixels plus the ten-pixel gap, so a message written at 160 leaves lineY at
    // 180 and the next one scrolls by 20.
    EXPECT_EQ(messageLog.lineY, c.writtenAt + 20);
  }
}

TEST_F(MessageLogTest, AFullLogKeepsItsNewestLinesAtTheBottom) {
  for (int k = 0; k < 20; ++k) {
    AddLogMessage(messageLog, ("Line " + std::to_string(k)).c_str());
    EXPECT_LE(messageLog.lineY, 180);
  }
  // Messages stand 20 pixels apart; the newest is at 160, the oldest that
  // still shows at the top.
  std::vector<std::pair<std::string, int>> expected;
  // Nine messages fit, at 0, 20, up to 160. Number 11 stands at 0 and number 19 at 20 * (19 - 11)
  // = 160; the earlier ones have left through the top.
  for (int k = 11; k < 20; ++k) expected.emplace_back("Line " + std::to_string(k), 20 * (k - 11));
  EXPECT_EQ(PanelPixels(), ReferencePanel(expected));
  EXPECT_EQ(messageLog.lineY, 180);
}

TEST_F(MessageLogTest, AnnouncementsStartNoHigherThanTheMiddleOfThePanel) {
  // Each pair is lineY before the call and the row where the text lands. Anything above 80 is
  // moved down to it, while 120 stays as it is.
  const int cases[][2] = {{0, 80}, {79, 80}, {120, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE("lineY " + std::to_string(c[0]));
    ClearSurface(messageLogSurface, 0);
    messageLog.lineY = c[0];
    AddLogAnnouncement(messageLog, "Oh no!");
    EXPECT_EQ(PanelPixels(), ReferencePanel({{"Oh no!", c[1]}}));
    EXPECT_EQ(messageLog.lineY, c[1] + 20);
  }
}

TEST_F(MessageLogTest, ThePanelHoldsFor100FramesThenScrollsAPixelEveryThird) {
  struct Case {
    int ticks;
    int scrolled;
  };
  // After the first 100 ticks the distance is (ticks - 100) / 3, rounded down: 102 gives 0, 103
  // gives 1 and 145 gives 45 / 3 = 15.
  const Case cases[] = {{100, 0}, {102, 0}, {103, 1}, {105, 1}, {106, 2}, {145, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ticks) + " ticks");
    ClearSurface(messageLogSurface, 0);
    messageLogSurface->Row(50)[5] = 0x1234;
    messageLog = MessageLog{100, 0, 60};  // as a message leaves it
    for (int i = 0; i < c.ticks; ++i) TickLogPanel(messageLog);
    EXPECT_EQ(messageLogSurface->Row(50 - c.scrolled)[5], 0x1234);
    EXPECT_EQ(messageLog.lineY, 60 - c.scrolled);
    EXPECT_EQ(messageLog.displayTimer, 0);
  }
}

TEST_F(MessageLogTest, ALineAtTheTopHasScrolledOut145FramesAfterTheMessage) {
  // These glyphs have tall strokes and descenders. After 130 ticks the panel has moved 10 pixels
  // and some of the text must remain, so its strokes reach below the ten-pixel line; 15 pixels
  // clear them all.
  AddLogMessage(messageLog, "Hg|jy");
  for (int i = 0; i < 130; ++i) TickLogPanel(messageLog);
  EXPECT_FALSE(AllBlack(PanelPixels()));
  for (int i = 130; i < 145; ++i) TickLogPanel(messageLog);
  EXPECT_TRUE(AllBlack(PanelPixels()));
  EXPECT_EQ(messageLog.lineY, 5);  // 20 less 15, the gap still to come
}

TEST_F(MessageLogTest, ANewMessageStopsTheScrollingForAnother100Frames) {
  // The hold has run out and two of the three scroll ticks have passed. Adding a message restarts
  // the hold but keeps those two, so the first scroll comes on tick 101 instead of 103.
  messageLog = MessageLog{0, 2, 60};
  AddLogMessage(messageLog, "");
  messageLogSurface->Row(50)[5] = 0x1234;
  for (int i = 0; i < 100; ++i) TickLogPanel(messageLog);
  EXPECT_EQ(messageLogSurface->Row(50)[5], 0x1234);
  TickLogPanel(messageLog);  // the scroll tick carried over reaches 3 at once
  EXPECT_EQ(messageLogSurface->Row(49)[5], 0x1234);
}

TEST_F(MessageLogTest, ThePanelsTopLeftIsDrawnOpaqueAt12_298) {
  ClearSurface(backSurface, 0x0005);
  messageLogSurface->Row(172)[132] = 0x7777;  // last shown pixel
  messageLogSurface->Row(0)[133] = 0x4444;    // beyond the shown width
  messageLogSurface->Row(173)[0] = 0x4444;    // beyond the shown height
  // A running hold keeps this tick from scrolling, so the markers are drawn from where they were
  // set. The shown part is 133 by 173 pixels: its last pixel lands at 12 + 132 = 144 and 298 + 172
  // = 470.
  messageLog.displayTimer = 50;
  TickLogPanel(messageLog);

  EXPECT_EQ(backSurface->Row(298)[12], 0);  // the panel's black covers the screen
  EXPECT_EQ(backSurface->Row(470)[144], 0x7777);
  EXPECT_EQ(backSurface->Row(298)[145], 0x0005);
  EXPECT_EQ(backSurface->Row(471)[12], 0x0005);
  EXPECT_EQ(backSurface->Row(297)[12], 0x0005);
  EXPECT_EQ(backSurface->Row(298)[11], 0x0005);
  EXPECT_EQ(messageLog.displayTimer, 49);
}

TEST_F(MessageLogTest, ALostPanelIsRestoredEmpty) {
  AddLogMessage(messageLog, "Lost soon");
  host::LoseAllSurfaces();
  // The tick itself restores the surface. The old text is not drawn again, so the panel comes back
  // black.
  TickLogPanel(messageLog);
  EXPECT_NE(messageLogSurface->IsLost(), DDERR_SURFACELOST);
  EXPECT_TRUE(AllBlack(PanelPixels()));
}

// --- Help signs ---------------------------------------------------------

constexpr std::uint16_t kBackground = 0x0005;
constexpr std::uint16_t kSignPixel = 0x1234;

// A banner and sign picture of their own, the five signs free, every player
// far from everything, playing, with player 0 local.
class HelpSignTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    signBannerSurface = CreateImageSurface(384, 16);
    signImage = CreateImageSurface(16, 16);
    ASSERT_NE(signBannerSurface, nullptr);
    ASSERT_NE(signImage, nullptr);
    signImage->Row(0)[1] = kSignPixel;  // (0, 0) stays black: transparent
    ResetLevel();
    ResetActors();
    // The positions are set after ResetActors, so that the reset cannot undo them.
    for (ActorRecord& p : players) {
      p.x = 600;
      p.y = 400;
    }
    ResetSession();
    playMode = 1;
    ResetPlayFrame();
    ClearSurface(backSurface, kBackground);
  }
  void TearDown() override {
    ResetLevel();
    ResetActors();
    ResetPlayFrame();
    ResetModes();
    FontFixture::TearDown();
  }
  static void PlaceSign(int slot, int x, int y, const char* text) {
    helpSigns[slot].x = x;
    helpSigns[slot].y = y;
    helpSigns[slot].used = 1;
    // strncpy fills the rest of the copied range with zeros, so placing a shorter text in a used
    // slot leaves nothing of the longer one.
    std::strncpy(helpSigns[slot].text, text, sizeof(helpSigns[slot].text) - 1);
  }
  // The play frame's sign step: the signs, then the banner slides up while
  // none is touched.
  static void SignFrame() {
    // The flag must be cleared before the signs run: a touched sign sets it and moves the banner
    // down one pixel, and a flag left from the previous frame would keep the banner from sliding
    // back. At -16 the 16-pixel banner is wholly above the screen.
    helpSignShown = 0;
    for (HelpSign& sign : helpSigns) {
      if (sign.used == 1) UpdateHelpSign(sign);
    }
    if (helpSignShown == 0 && helpSignBannerY > -16) --helpSignBannerY;
  }
  // The banner as a sign with this text leaves it: a one-pixel green frame
  // along its edges and the text centred.
  static Pixels ExpectedBanner(const char* text) {
    IDirectDrawSurface7* surface = CreateImageSurface(384, 16);
    for (int x = 0; x < 384; ++x) surface->Row(0)[x] = surface->Row(15)[x] = 0x1FE0;
    for (int y = 0; y < 16; ++y) surface->Row(y)[0] = surface->Row(y)[383] = 0x1FE0;
    DrawBitmapTextCentred(text, 192, 0, surface);
    Pixels pixels = testSupport::CutPixels(surface, RECT{0, 0, 384, 16});
    surface->Release();
    return pixels;
  }
  static Pixels Banner() { return testSupport::CutPixels(signBannerSurface, RECT{0, 0, 384, 16}); }
};

TEST_F(HelpSignTest, ThePlayersBoxTouchesTheSignsWithExclusiveEdges) {
  struct Case {
    int x, y;
    bool touches;
  };
  // Both boxes are 16 pixels wide and high, so they touch while the positions differ by less than
  // 16 on both axes. At x = 175 they share one column; at 176 the player starts where the sign
  // ends, which does not count.
  const Case cases[] = {
      {160, 96, true},  {175, 111, true}, {145, 81, true},  {176, 96, false},
      {144, 96, false}, {160, 112, false}, {160, 80, false},
  };
  PlaceSign(0, 160, 96, "Dig left and right");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    players[0].x = c.x;
    players[0].y = c.y;
    helpSignShown = 0;
    helpSignBannerY = -16;
    UpdateHelpSign(helpSigns[0]);
    EXPECT_EQ(helpSignShown, c.touches ? 1 : 0);
    EXPECT_EQ(helpSignBannerY, c.touches ? -15 : -16);
  }
}

TEST_F(HelpSignTest, ASignAtTheFilesLargestPositionKeepsItsWholeBox) {
  // The level file may place a sign anywhere: its box still ends 16 pixels
  // on, at most at the largest position there is.
  PlaceSign(0, INT_MAX - 8, INT_MAX - 8, "Far away");
  // The player's box ends at INT_MAX - 4, four pixels past the sign's left edge. Adding 16 to the
  // sign's position would overflow an int, so its far edge has to stop at INT_MAX for the overlap
  // to be found.
  players[0].x = INT_MAX - 20;
  players[0].y = INT_MAX - 20;
  UpdateHelpSign(helpSigns[0]);
  EXPECT_EQ(helpSignShown, 1);
  helpSignShown = 0;
  PlaceSign(0, INT_MAX, INT_MAX, "At the edge");
  players[0].x = 600;
  players[0].y = 400;
  UpdateHelpSign(helpSigns[0]);
  EXPECT_EQ(helpSignShown, 0);
}

TEST_F(HelpSignTest, OnlyTheLocalPlayerTouchesSignsAndOnlyWhilePlaying) {
  PlaceSign(0, 160, 96, "Mind the gap");
  players[0].x = 160;
  players[0].y = 96;
  // Player 0 stands right on the sign but is no longer the local player, so nothing may happen.
  localPlayerIndex = 2;
  SignFrame();
  EXPECT_EQ(helpSignShown, 0);

  players[2].x = 168;
  players[2].y = 100;
  for (int mode : {3, 2}) {
    playMode = mode;
    SignFrame();
    EXPECT_EQ(helpSignShown, 0) << "playMode " << mode;
  }
  playMode = 1;
  SignFrame();
  EXPECT_EQ(helpSignShown, 1);
  EXPECT_EQ(Banner(), ExpectedBanner("Mind the gap"));
}

TEST_F(HelpSignTest, TheBannerSlidesDownWhileTouchedAndBackOutAfter) {
  PlaceSign(2, 320, 240, "Collect all the gold");
  players[0].x = 320;
  players[0].y = 240;
  // The banner moves one pixel a frame and takes 76 frames from -16 to 60, where the 20 further
  // frames must leave it.
  for (int frame = 1; frame <= 76; ++frame) {
    SignFrame();
    ASSERT_EQ(helpSignBannerY, -16 + frame);
  }
  for (int frame = 0; frame < 20; ++frame) SignFrame();
  EXPECT_EQ(helpSignBannerY, 60);
  EXPECT_EQ(Banner(), ExpectedBanner("Collect all the gold"));

  players[0].x = 336;  // just off the sign
  for (int frame = 1; frame <= 76; ++frame) {
    SignFrame();
    ASSERT_EQ(helpSignBannerY, 60 - frame);
  }
  SignFrame();
  EXPECT_EQ(helpSignBannerY, -16);
  EXPECT_EQ(Banner(), ExpectedBanner("Collect all the gold"));  // kept for next time
}

TEST_F(HelpSignTest, TwoTouchedSignsMoveTheBannerTwiceAndTheLaterTextShows) {
  PlaceSign(1, 96, 96, "first sign");
  PlaceSign(3, 104, 104, "second sign");
  // This position overlaps both signs. They run in slot order and each moves the banner by one, so
  // it gains two pixels a frame, and slot 3 writes its text over that of slot 1.
  players[0].x = 100;
  players[0].y = 100;
  SignFrame();
  EXPECT_EQ(helpSignBannerY, -14);
  SignFrame();
  EXPECT_EQ(helpSignBannerY, -12);
  EXPECT_EQ(Banner(), ExpectedBanner("second sign"));
}

TEST_F(HelpSignTest, TheBannerShowsOnlyItsRowsInsideTheField) {
  // Each banner row gets its own value, so a screen pixel tells which row was drawn there.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 384; ++x) {
      signBannerSurface->Row(y)[x] = static_cast<std::uint16_t>(0x0100 + y);
    }
  }
  PlaceSign(0, 600, 440, "");
  struct Case {
    int bannerY;
    int firstRow;  // of the banner that shows; 16: none
  };
  // A banner at -10 shows its rows 10 to 15 on screen rows 0 to 5. The player at (600, 400) does
  // not reach the sign at y = 440, so the banner is drawn without being moved.
  const Case cases[] = {{-16, 16}, {-15, 15}, {-10, 10}, {0, 0}, {60, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("banner at " + std::to_string(c.bannerY));
    ClearSurface(backSurface, kBackground);
    helpSignBannerY = c.bannerY;
    UpdateHelpSign(helpSigns[0]);
    EXPECT_EQ(helpSignBannerY, c.bannerY);
    for (int y = 0; y < 90; ++y) {
      const int bannerRow = y - c.bannerY;
      const bool shown = bannerRow >= c.firstRow && bannerRow < 16;
      const std::uint16_t want =
          shown ? static_cast<std::uint16_t>(0x0100 + bannerRow) : kBackground;
      ASSERT_EQ(backSurface->Row(y)[128], want) << "row " << y;
      ASSERT_EQ(backSurface->Row(y)[511], want) << "row " << y;
      ASSERT_EQ(backSurface->Row(y)[127], kBackground) << "row " << y;
      ASSERT_EQ(backSurface->Row(y)[512], kBackground) << "row " << y;
    }
  }
}

TEST_F(HelpSignTest, TheSignIsDrawnColourKeyedInEveryMode) {
  PlaceSign(4, 48, 64, "Signs stand still");
  // Touching needs playMode 1, but drawing does not. The black corner of the picture must let the
  // background through.
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE("playMode " + std::to_string(mode));
    playMode = mode;
    ClearSurface(backSurface, kBackground);
    UpdateHelpSign(helpSigns[4]);
    EXPECT_EQ(backSurface->Row(64)[48], kBackground);
    EXPECT_EQ(backSurface->Row(64)[49], kSignPixel);
  }
}

}  // namespace
