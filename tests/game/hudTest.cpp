// The play HUD: the time format, the tip ring, the rope line, and a frame
// of the HUD captured from the back buffer: the field moved to x 160, the
// borders, the left panel's icons, the gold box's colours and blink, the
// notices, the tips and the status box.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/frameActions.h"
#include "game/hud.h"
#include "game/messageLog.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "game/playerActions.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/game/fieldFixture.h"
#include "tests/game/playTestSupport.h"

namespace {

// Each surface and frame gets its own colour, so one pixel read from the back buffer tells which
// layer was drawn last at that place.
constexpr std::uint16_t kField = 0x0010;
constexpr std::uint16_t kLeftBorder = 0x0841;
constexpr std::uint16_t kBottomBorder = 0x1082;
constexpr std::uint16_t kGreen = 0x1FE0;
constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kYellow = 0xFFE0;
constexpr std::uint16_t kWhite = 0xFFFF;

std::string Time(std::uint32_t ticks) {
  char text[TIME_TEXT_SIZE];
  FormatTicksAsTime(text, ticks);
  return text;
}

// A second has 75 ticks and the hundredths are cut, not rounded: 74 ticks give 7400 / 75 = 98. The
// largest value leaves 795 ticks after 954437 minutes, which is 10 seconds and 45 ticks, or 60
// hundredths.
TEST(FormatTicksAsTimeTest, MinutesSecondsAndHundredthsWithTwoDigitsEach) {
  const struct {
    std::uint32_t ticks;
    const char* text;
  } cases[] = {
      {0, "0:00:00"},       {74, "0:00:98"},        {75, "0:01:00"},          {4499, "0:59:98"},
      {4575, "1:01:00"},    {450000, "100:00:00"},  {750 + 37, "0:10:49"},    {4500 * 10 + 74, "10:00:98"},
      {UINT32_MAX, "954437:10:60"},
  };
  for (const auto& c : cases) EXPECT_EQ(Time(c.ticks), c.text) << c.ticks;
}

class TipRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHud();
    SeedRandom(77);
  }
  // The ring of recent tips is global, so it is put back for the tests that follow.
  void TearDown() override { ResetHud(); }
};

// The ring holds the tips to come: a call takes the front one, moves the rest up and adds a new
// one at the end. As long as the ring has no duplicates, any ten tips in a row differ.
TEST_F(TipRingTest, TheFirstTenTipsAreZeroToNineAndNoneReturnsWithinTen) {
  for (int i = 0; i < RECENT_TIP_COUNT; ++i) EXPECT_EQ(NextTipIndex(), i);
  // Newest first. It starts unset, and the k < n bound below keeps unfilled entries from being
  // read.
  int last[RECENT_TIP_COUNT];
  for (int n = 0; n < 2000; ++n) {
    const int tip = NextTipIndex();
    ASSERT_GE(tip, 0);
    ASSERT_LT(tip, GAMEPLAY_TIP_COUNT);
    // Ten consecutive tips differ: each differs from the nine before it.
    for (int k = 0; k < RECENT_TIP_COUNT - 1 && k < n; ++k) ASSERT_NE(last[k], tip) << n;
    for (int k = RECENT_TIP_COUNT - 1; k > 0; --k) last[k] = last[k - 1];
    last[0] = tip;
    // A set drops duplicates, so a size equal to the ring's proves that its entries all differ.
    const std::set<int> ring(recentTips, recentTips + RECENT_TIP_COUNT);
    ASSERT_EQ(ring.size(), static_cast<std::size_t>(RECENT_TIP_COUNT));
  }
  ResetHud();
  EXPECT_EQ(NextTipIndex(), 0);
}

TEST(TipTextTest, TheTablesHoldEveryTipWithinTheirWidth) {
  EXPECT_STREQ(GAMEPLAY_TIPS[0], "Press N to dig a hole to your left.");
  EXPECT_STREQ(GAMEPLAY_TIPS[1], "Press M to dig a hole to your right");
  EXPECT_STREQ(GAMEPLAY_TIPS[19], "Click the 'Status Box' button below this box to toggle these hints on/off.");
  EXPECT_STREQ(EDITOR_TIPS[0], "Once you have saved your map, you cannot rename it.");
  EXPECT_STREQ(EDITOR_TIPS[14], "Generally, you should keep the number of enemies at 6 or less.");
  // Running over the whole table catches a row left empty, which the few exact comparisons above
  // would miss.
  for (const auto& tip : GAMEPLAY_TIPS) EXPECT_GT(std::strlen(tip), 10u);
  for (const auto& tip : EDITOR_TIPS) EXPECT_GT(std::strlen(tip), 10u);
}

using fieldTest::PaintCoded;

// The bases lie at least 0x400 apart, so a pixel names both its picture and its source column:
// kBombs + 16 is the first column of the second 16-pixel cell.
constexpr std::uint16_t kBombs = 0x2000;
constexpr std::uint16_t kArrow = 0x2400;
constexpr std::uint16_t kGas = 0x2800;
constexpr std::uint16_t kDigLight = 0x3000;
constexpr std::uint16_t kRope = 0x3400;
constexpr std::uint16_t kHatchet = 0x3800;
constexpr std::uint16_t kLog = 0x4000;

class HudTest : public playTest::PlayFixture {
 protected:
  void SetUp() override {
    // This must run first, because the pictures repainted below have to exist already.
    PlayFixture::SetUp();
    for (int& w : glyphWidths) w = 0;
    MeasureFontWidths(frontSurface);
    BuildBitmapFont(1);
    ResetHud();
    ClearSurface(borderLeftImage, kLeftBorder);
    ClearSurface(borderTopImage, kBottomBorder);
    PaintCoded(bombsImage, kBombs);
    PaintCoded(bombArrowImage, kArrow);
    PaintCoded(gasCanImage, kGas);
    PaintCoded(digLightImage, kDigLight);
    PaintCoded(ropeImage, kRope);
    PaintCoded(hatchetImage, kHatchet);
    PaintCoded(messageLogSurface, kLog);
    messageLog.lineY = 100;  // no tips unless a test asks for them
    level.goldCount = 5;
    // Some gold must be left, or the gold box would switch to its blinking state and the colour
    // checks would depend on the tick.
    goldLeft = 3;
    playMode = 1;
    playTest::PlacePlayer(0, 64, 64);
    // The cursor rests over the field, away from the status box, so no hover mark or click gets
    // into other tests.
    cursorRect = RECT{400, 300, 401, 301};
  }
  void TearDown() override {
    ResetHud();
    PlayFixture::TearDown();
  }
  // One HUD frame on a field of one colour with a mark in two corners.
  static void Frame() {
    ClearSurface(backSurface, kField);
    // The marks sit in the first and last pixel of a 640 by 480 field, so finding both again shows
    // that the whole field was moved, not just part of it.
    backSurface->Row(0)[0] = 0x0A0A;
    backSurface->Row(479)[639] = 0x0B0B;
    DrawPlayHud();
  }
  static std::uint16_t At(int x, int y) { return backSurface->Row(y)[x]; }
  // Pixels of a rectangle that are not the left border's colour.
  static int DrawnIn(int left, int top, int right, int bottom) {
    // This is meaningful only inside the left panel; elsewhere the bottom strip and the field
    // would count as drawn.
    int drawn = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) drawn += At(x, y) != kLeftBorder ? 1 : 0;
    return drawn;
  }
};

TEST_F(HudTest, TheFieldMovesToX160FramedByTheLeftPanelAndTheBottomStrip) {
  Frame();
  EXPECT_EQ(At(160, 0), 0x0A0A);
  EXPECT_EQ(At(799, 479), 0x0B0B);
  EXPECT_EQ(At(400, 300), kField);
  EXPECT_EQ(At(0, 0), kLeftBorder);
  EXPECT_EQ(At(159, 599), kLeftBorder);
  EXPECT_EQ(At(160, 480), kBottomBorder);
  EXPECT_EQ(At(799, 599), kBottomBorder);
}

// Icons are checked at their corners, where the coded colour shows both position and source cell.
// Two gas cans starting at x 48 fill 48 to 79, so x 80 must still be border.
TEST_F(HudTest, TheLeftPanelShowsTheLocalPlayersStockAtItsPlaces) {
  ActorRecord& local = players[0];
  local.horizontalBombs = 2;
  local.verticalBombs = 1;
  local.gasCans = 2;
  local.digCharges = 1;
  local.ropes = 1;
  Frame();
  EXPECT_EQ(At(18, 17), kBombs);             // horizontal bomb, cell 0
  EXPECT_EQ(At(33, 32), kBombs + 15);
  EXPECT_EQ(At(18, 45), kBombs + 16);        // vertical bomb, cell 1
  EXPECT_EQ(At(2, 21), kArrow);              // the arrow at the horizontal bombs
  EXPECT_EQ(At(2, 49), kLeftBorder);
  EXPECT_EQ(At(48, 100), kGas);              // two gas cans
  EXPECT_EQ(At(79, 115), kGas + 15);
  EXPECT_EQ(At(80, 100), kLeftBorder);
  EXPECT_EQ(At(95, 75), kRope);              // slot 0: the rope over the lamp
  EXPECT_EQ(At(111, 75), kDigLight + 16);    // slot 1: the dark lamp with a dot
  EXPECT_EQ(At(118, 82), kWhite);
  EXPECT_EQ(At(134, 82), kWhite);            // slot 2 likewise
  EXPECT_EQ(At(12, 298), kLog);              // the log panel
  // The point lies 132 columns and 172 rows into the log picture, and 172 / 16 is row band 10.
  EXPECT_EQ(At(144, 470), kLog + 132 + 128 * 10);
  EXPECT_EQ(At(14, 212), kYellow);           // the gold box, no thief

  bombKindVertical = 1;
  // A held hatchet takes over all three slots, even though the player still has a rope and dig
  // charges.
  local.hatchetHeld = 1;
  local.digCharges = 3;
  Frame();
  EXPECT_EQ(At(2, 21), kLeftBorder);
  EXPECT_EQ(At(2, 49), kArrow);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(At(95 + 16 * slot, 75), kHatchet) << slot;

  local.hatchetHeld = 0;
  local.ropes = 0;
  Frame();
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(At(95 + 16 * slot, 75), kDigLight) << slot;  // every lamp lit
    EXPECT_EQ(At(102 + 16 * slot, 82), kWhite) << slot;
  }
}

// Cans are 16 pixels wide from x 48, so the can with index 46 starts at 784 and ends at 799, the
// last column. The other 953 must be left out rather than written past the row.
TEST_F(HudTest, AGasCanRowLongerThanTheScreenEndsAtItsEdge) {
  players[0].gasCans = 1000;
  Frame();
  EXPECT_EQ(At(784, 100), kGas);  // the 47th can, the last that fits
  EXPECT_EQ(At(799, 115), kGas + 15);
}

TEST_F(HudTest, TheStockAndGoldBoxShowOnlyWhilePlayingOrInTheIntro) {
  playMode = 3;
  Frame();
  EXPECT_EQ(At(18, 17), kBombs);
  playMode = 2;
  Frame();
  EXPECT_EQ(At(18, 17), kLeftBorder);
  EXPECT_EQ(At(14, 212), kLeftBorder);
  EXPECT_EQ(At(12, 298), kLog);  // the log shows in every mode
}

TEST_F(HudTest, TheEditorsFilePanelAndTheChatPanelTakeTheirPlaces) {
  playMode = 2;
  // The panel's position is set again on each frame drawn in the editor, so an offset left over
  // from dragging does not last.
  editorFilePanel.x = 300;  // dragged in the last frame
  editorFilePanel.y = 10;
  Frame();
  EXPECT_EQ(editorFilePanel.x, 160);
  EXPECT_EQ(editorFilePanel.y, 456);
  EXPECT_EQ(At(188, 500), kBottomBorder);  // no chat outside a match

  playMode = 1;
  netInGame = 1;
  Frame();
  EXPECT_EQ(At(188, 500), kGreen);  // the chat panel's frame, in the strip's well
  EXPECT_EQ(At(611, 500), kGreen);
  EXPECT_EQ(At(611, 579), 0x96FF);  // the input box at its foot
  EXPECT_EQ(At(187, 500), kBottomBorder);
}

TEST_F(HudTest, TheGoldBoxTurnsRedAndWarnsForSeventyFramesOfEvery211WhileGoldIsStolen) {
  const RECT warning{20, 258, 140, 268};
  auto Warned = [&] { return DrawnIn(warning.left, warning.top, warning.right, warning.bottom) > 0; };

  Frame();
  // The warning area must be empty before the theft, or the count below would include pixels that
  // are not the warning.
  EXPECT_FALSE(Warned());
  enemies[3].carriesGold = 1;
  enemies[3].state = 2;  // whatever its state
  goldBoxTick = 0;
  int warned = 0;
  // Two whole cycles are run, so the total is 140 wherever in the cycle the warning falls.
  for (int frame = 0; frame < 211 * 2; ++frame) {
    Frame();
    EXPECT_EQ(At(14, 212), kRed);
    warned += Warned() ? 1 : 0;
  }
  EXPECT_EQ(warned, 2 * 70);

  enemies[3].carriesGold = 0;
  // A full cycle without a thief shows that no warning is still to come later in the count.
  for (int frame = 0; frame < 211; ++frame) {
    Frame();
    ASSERT_EQ(At(14, 212), kYellow);
    ASSERT_FALSE(Warned());
  }
}

// The tick advances before the box is drawn, so the first frame shows tick 1. Ticks 0 to 74 are
// yellow and 75 to 150 white, which makes a cycle of 151 frames.
TEST_F(HudTest, OnceAllGoldIsFoundTheBoxBlinksYellowFor75FramesAndWhiteFor76) {
  goldLeft = 0;
  goldBoxTick = 0;
  std::string colours;
  for (int frame = 0; frame < 151 * 2; ++frame) {
    Frame();
    const std::uint16_t pixel = At(14, 212);
    ASSERT_TRUE(pixel == kYellow || pixel == kWhite);
    colours += pixel == kYellow ? 'Y' : 'W';
  }
  // From tick 1: yellow to 74, white from 75 to 150, yellow from 0.
  EXPECT_EQ(colours.substr(0, 151), std::string(74, 'Y') + std::string(76, 'W') + "Y");
  EXPECT_EQ(colours.substr(0, 151), colours.substr(151, 151));
}

// The level holds 5 gold, so goals of 50 and 6 come down to 5, while 5 and -1 stay as they are.
// With no gold left the goal is not touched, even when it is above the level's count.
TEST_F(HudTest, AGoldGoalIsLoweredToTheLevelsGoldWhileGoldIsLeft) {
  playerSetups[0].goldLimit = 50;
  playerSetups[1].goldLimit = 5;
  playerSetups[2].goldLimit = -1;
  playerSetups[3].goldLimit = 6;
  Frame();
  EXPECT_EQ(playerSetups[0].goldLimit, 5);
  EXPECT_EQ(playerSetups[1].goldLimit, 5);
  EXPECT_EQ(playerSetups[2].goldLimit, -1);
  EXPECT_EQ(playerSetups[3].goldLimit, 5);

  goldLeft = 0;
  playerSetups[0].goldLimit = 50;
  Frame();
  EXPECT_EQ(playerSetups[0].goldLimit, 50);
}

TEST_F(HudTest, TheRecordBannerShowsForItsFramesOnTheField) {
  recordBannerFrames = 2;
  Frame();
  EXPECT_EQ(recordBannerFrames, 1);
  EXPECT_EQ(At(160 + 167, 419), kGreen);  // the frame around the box
  EXPECT_EQ(At(160 + 473, 441), kGreen);
  EXPECT_EQ(At(160 + 168, 420), 0);  // the box's black inside
  // The second of these two frames starts with the counter at 0: the banner must be gone and the
  // counter must not go below zero.
  Frame();
  Frame();
  EXPECT_EQ(recordBannerFrames, 0);
  EXPECT_EQ(At(160 + 167, 419), kField);
}

TEST_F(HudTest, TheLobbyNoticeShowsInAMatchWhileAPlayerWaits) {
  netInGame = 1;
  Frame();
  EXPECT_EQ(At(160 + 469, 451), kField);
  playerWaitsInLobby[2] = 1;
  Frame();
  EXPECT_EQ(At(160 + 469, 451), kGreen);
  // The waiting flag is still set here, so it is the end of the match alone that hides the notice.
  netInGame = 0;
  Frame();
  EXPECT_EQ(At(160 + 469, 451), kField);
}

TEST_F(HudTest, TheItemRespawnDelayRunsDownOnceAFrame) {
  itemRespawnBase = 2;
  Frame();
  EXPECT_EQ(itemRespawnBase, 1);
  Frame();
  // The extra frame shows that the delay stops at 0 instead of turning negative.
  Frame();
  EXPECT_EQ(itemRespawnBase, 0);
}

TEST_F(HudTest, TipsComeInSinglePlayWhenTheLogIsNearlyEmpty) {
  // 29 is the highest line position that still brings a tip; 30 appears among the quiet cases
  // below.
  messageLog.lineY = 29;
  Frame();
  EXPECT_GT(messageLog.lineY, 29 + 80);
  EXPECT_EQ(messageLog.displayTimer, 99);  // set by the tip, then one tick
  // Tip 0 has been taken from the front of the ring, which now starts with tip 1.
  EXPECT_EQ(recentTips[0], 1);

  struct Case {
    const char* what;
    int inMatch;
    int mode;
    int tipsSwitch;
    int lineY;
  };
  const Case quiet[] = {
      {"log not empty enough", 0, 1, 1, 30},
      {"tips off", 0, 1, 0, 0},
      {"in a match", 1, 1, 1, 0},
      {"in the intro", 0, 3, 1, 0},
  };
  for (const Case& c : quiet) {
    SCOPED_TRACE(c.what);
    ResetHud();
    netInGame = c.inMatch;
    playMode = c.mode;
    tipsOn = c.tipsSwitch;
    messageLog.lineY = c.lineY;
    Frame();
    EXPECT_EQ(messageLog.lineY, c.lineY);
    // The ring is checked as well as the log: a tip that is not shown must not be used up.
    EXPECT_EQ(recentTips[0], 0);
  }
}

TEST_F(HudTest, EditorTipsPassOverTheRingsIndicesBeyondTheirTable) {
  playMode = 2;
  // The editor's table ends at index 14, so the first five entries are valid gameplay tips but
  // would read past it.
  const int ring[RECENT_TIP_COUNT] = {15, 16, 17, 18, 19, 2, 5, 6, 7, 8};
  std::memcpy(recentTips, ring, sizeof(ring));
  messageLog.lineY = 0;
  Frame();
  EXPECT_GT(messageLog.lineY, 80);
  EXPECT_EQ(recentTips[0], 5);  // 15 to 19 passed over, 2 shown
}

TEST_F(HudTest, TheStatusBoxSwitchesTipsAtMostOnceEvery100Frames) {
  cursorRect = RECT{10, 490, 11, 491};
  Frame();
  EXPECT_EQ(At(0, 496), 0x1FFF);  // the hover mark
  EXPECT_EQ(At(119, 497), 0x1FFF);
  EXPECT_EQ(tipsOn, 1);

  // The button stays down from here to the end of the test, so later switches depend only on the
  // delay and the cursor's place.
  mouseState.rgbButtons[0] = 0x80;
  Frame();
  EXPECT_EQ(tipsOn, 0);
  EXPECT_EQ(tipToggleDelay, 100);
  const int lineAfterOff = messageLog.lineY;
  EXPECT_GT(lineAfterOff, 100);  // "Hints deactivated..."
  for (int frame = 1; frame < 100; ++frame) Frame();
  EXPECT_EQ(tipsOn, 0);
  Frame();  // the hundredth frame after the click
  EXPECT_EQ(tipsOn, 1);
  EXPECT_GT(messageLog.lineY, lineAfterOff);

  cursorRect = RECT{10, 470, 11, 471};  // above the box: no hover, no click
  // 120 frames outlast the delay of 100, so only the cursor's position can be keeping the held
  // button from switching the tips.
  for (int frame = 0; frame < 120; ++frame) Frame();
  EXPECT_EQ(tipsOn, 1);
  EXPECT_EQ(At(0, 496), kLeftBorder);
}

class RopeLineTest : public playTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    ClearSurface(backSurface, 0);
    SeedRandom(5);
  }
  // The columns drawn in row y.
  static std::set<int> Drawn(int y) {
    std::set<int> columns;
    for (int x = 0; x < 800; ++x)
      if (backSurface->Row(y)[x] != 0) columns.insert(x);
    return columns;
  }
};

TEST_F(RopeLineTest, ARopeCoversTheRowsFromItsTopToAboveTheHandInWarmYellow) {
  ropeSwayOffset = 4;  // no sway: a straight line
  // The line runs from the hand at y 60 up to the top at y 20. The top row is drawn and the hand's
  // row is not, which gives rows 20 to 59.
  DrawRopeLine(100, 60, 100, 20);
  EXPECT_TRUE(Drawn(19).empty());
  EXPECT_TRUE(Drawn(60).empty());
  // c from 205 to 254, as (c << 11 | c << 5) cut to 16 bits.
  std::set<std::uint16_t> warmYellows;
  // For c 205 the cut leaves 0x79A0. The c << 5 part is never zero in this range, so a rope pixel
  // cannot be mistaken for the cleared surface.
  for (int c = 205; c < 255; ++c) warmYellows.insert(static_cast<std::uint16_t>((c << 11) | (c << 5)));
  std::set<std::uint16_t> used;
  for (int y = 20; y < 60; ++y) {
    ASSERT_EQ(Drawn(y), std::set<int>{100}) << y;
    const std::uint16_t pixel = backSurface->Row(y)[100];
    EXPECT_EQ(warmYellows.count(pixel), 1u) << y;
    used.insert(pixel);
  }
  EXPECT_GT(used.size(), 5u);  // the colour changes from pixel to pixel

  ClearSurface(backSurface, 0);
  ropeSwayOffset = 0;  // the full sway, 4 pixels either side
  DrawRopeLine(300, 200, 300, 100);
  std::set<int> all;
  for (int y = 100; y < 200; ++y) {
    const std::set<int> row = Drawn(y);
    // Even with the sway a row gets exactly one pixel; the rope shifts sideways without getting
    // thicker or leaving gaps.
    ASSERT_EQ(row.size(), 1u) << y;
    all.insert(*row.begin());
  }
  EXPECT_GE(*all.begin(), 296);
  EXPECT_LE(*all.rbegin(), 304);
  // Nine columns are possible, 296 to 304. Using more than five of them shows that the line really
  // sways instead of only staying within its limits.
  EXPECT_GT(all.size(), 5u);
}

// An equal start and top make an empty range, and a top below the start must not be drawn the
// other way round.
TEST_F(RopeLineTest, NothingIsDrawnWhenTheTopIsNotAboveTheStart) {
  DrawRopeLine(100, 50, 100, 50);
  DrawRopeLine(100, 40, 100, 50);
  for (int y = 0; y < 600; ++y) ASSERT_TRUE(Drawn(y).empty()) << y;
}

TEST_F(RopeLineTest, ARopeTopFarAboveTheFieldDrawsOnlyTheRowsOnTheSurface) {
  ropeSwayOffset = 4;
  // The length here would be 10 + 2147483647, more than an int can hold, so the line has to be cut
  // to the surface without relying on that difference. Only rows 0 to 9 remain.
  DrawRopeLine(100, 10, 100, INT_MIN + 1);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(Drawn(y), std::set<int>{100}) << y;
  EXPECT_TRUE(Drawn(10).empty());
}

}  // namespace
