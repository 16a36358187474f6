// The match records, the goal test and the stat popup.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/match.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "multiplayer/matchSetup.h"
#include "platform/display.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// Pins the byte layout that setups have outside memory. Each field is written alone into an
// otherwise zero record, so a field at the wrong offset, or one that spills into its neighbour,
// shows as a wrong byte.
TEST(MatchSetupTest, SetupRecordFieldsSitAtTheirStoredOffsets) {
  const struct {
    std::int32_t PlayerSetupRecord::* field;
    std::size_t offset;
  } layout[] = {
      {&PlayerSetupRecord::playerKillLimit, 0},     {&PlayerSetupRecord::enemyKillLimit, 4},
      {&PlayerSetupRecord::selfKillLimit, 8},       {&PlayerSetupRecord::totalKillLimit, 12},
      {&PlayerSetupRecord::enemyDeathLimit, 16},    {&PlayerSetupRecord::bombKillLimit, 20},
      {&PlayerSetupRecord::goldLimit, 24},          {&PlayerSetupRecord::hillCaptureLimit, 28},
      {&PlayerSetupRecord::flagTimeLimit, 32},      {&PlayerSetupRecord::lives, 36},
      {&PlayerSetupRecord::horizontalBombs, 40},    {&PlayerSetupRecord::verticalBombs, 44},
      {&PlayerSetupRecord::ropes, 48},              {&PlayerSetupRecord::gasCans, 52},
      {&PlayerSetupRecord::requireAllLimits, 56},   {&PlayerSetupRecord::cooperative, 60},
      {&PlayerSetupRecord::extraEnemies, 64},       {&PlayerSetupRecord::savedLoadMapItems, 68},
      {&PlayerSetupRecord::savedRespawnItems, 72},  {&PlayerSetupRecord::turbo, 76},
      {&PlayerSetupRecord::savedInfiniteRopes, 80}, {&PlayerSetupRecord::dark, 84},
  };
  for (const auto& entry : layout) {
    PlayerSetupRecord setup{};
    // Four different bytes reveal a wrong byte order, and the set top bit reveals a sign lost on
    // the way back.
    setup.*entry.field = static_cast<std::int32_t>(0x81020304);
    unsigned char bytes[PLAYER_SETUP_BYTES];
    EncodePlayerSetup(setup, bytes);
    for (std::size_t i = 0; i < PLAYER_SETUP_BYTES; ++i) {
      // For bytes before the field this subtraction wraps to a huge unsigned number, so the test
      // of i against the offset comes first and keeps k from being used as an index. Inside the
      // field k runs 0 to 3 and picks 04, 03, 02, 81: lowest byte first.
      const std::size_t k = i - entry.offset;
      const unsigned char expected = i >= entry.offset && k < 4 ? "\x04\x03\x02\x81"[k] : 0;
      ASSERT_EQ(bytes[i], expected) << "field at " << entry.offset << ", byte " << i;
    }
    PlayerSetupRecord back{};
    DecodePlayerSetup(bytes, back);
    // Decoding the same bytes must give the value back, so the two directions agree as well as the
    // layout.
    EXPECT_EQ(back.*entry.field, static_cast<std::int32_t>(0x81020304));
  }
}

TEST(MatchSetupTest, StartStateAndReset) {
  ResetMatchRecords();
  EXPECT_EQ(loadMapItems, 1);
  EXPECT_EQ(respawnItems, 1);
  EXPECT_EQ(loadMapEnemies, 1);
  EXPECT_EQ(turboMode, 0);
  EXPECT_EQ(darkMode, 0);
  EXPECT_EQ(infiniteRopes, 0);
  // The field is 480 rows high, so a popup at 480 or below is out of sight.
  EXPECT_GE(statPopup.y, 480);

  // Fills every counter with a nonzero pattern, so a field the reset forgets would be found by the
  // byte comparison with a zero record.
  std::memset(matchStats, 0x5A, sizeof(matchStats));
  playerSetups[2].goldLimit = 7;
  matchOver = 1;
  localWon = 1;
  for (int& won : playerWon) won = 1;
  ResetMatchStats();
  const MatchStats zero{};
  for (const MatchStats& stats : matchStats) EXPECT_EQ(std::memcmp(&stats, &zero, sizeof(zero)), 0);
  EXPECT_EQ(matchOver, 0);
  EXPECT_EQ(localWon, 0);
  for (int won : playerWon) EXPECT_EQ(won, 0);
  EXPECT_EQ(playerSetups[2].goldLimit, 7) << "setups outlive a match";
  // There is no fixture here to tidy up, so the test puts back the one setup it changed and the
  // reset leaves alone.
  playerSetups[2] = {};
}

// ---- the goal test -----------------------------------------------------

struct GoalCase {
  // One row of the goal table. The limits follow setupFieldOrder, while the stats follow the order
  // in which GoalTestCases assigns them, so neither list can be reordered alone. There are nine
  // limits but eight counters, because the total-kill limit is checked against a sum.
  const char* name;
  int requireAll;
  // playerKill, enemyKill, selfKill, totalKill, enemyDeath, bombKill, gold,
  // hill, flag
  int limits[9];
  // playerKills, enemyKills, selfKills, deathsByEnemies, bombKills,
  // goldFound, hillCaptures, flagTicks
  int stats[8];
  int expected;
};

// A limit counts only when it is above zero. With requireAll 0 one reached limit wins; with 1
// every limit that is set must be reached, and those at 0 or -1 are passed over. With no limit set
// nobody wins in either mode, however high the counters are.
const GoalCase goalCases[] = {
    {"any: three kills win", 0, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}, 1},
    {"any: ten gold win", 0, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 0, 10, 0, 0}, 1},
    {"any: neither reached", 0, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {2, 0, 0, 0, 0, 9, 0, 0}, 0},
    {"all: kills alone", 1, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"all: gold alone", 1, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 0, 10, 0, 0}, 0},
    {"all: both", 1, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {3, 0, 0, 0, 0, 10, 0, 0}, 1},
    {"all: the one set limit", 1, {3, 0, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}, 1},
    {"all: past every limit", 1, {3, 0, 0, 0, 0, 0, 10, 0, 0}, {9, 0, 0, 0, 0, 99, 0, 0}, 1},
    {"total kills sum both", 0, {0, 0, 0, 5, 0, 0, 0, 0, 0}, {2, 3, 0, 0, 0, 0, 0, 0}, 1},
    {"total kills one short", 0, {0, 0, 0, 5, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0, 0, 0}, 0},
    {"enemy kills", 0, {0, 4, 0, 0, 0, 0, 0, 0, 0}, {0, 4, 0, 0, 0, 0, 0, 0}, 1},
    {"self kills count as success", 0, {0, 0, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 0, 0, 0, 0, 0}, 1},
    {"deaths by enemies count", 0, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 1},
    {"bomb kills", 0, {0, 0, 0, 0, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 0, 0}, 1},
    {"hill points", 0, {0, 0, 0, 0, 0, 0, 0, 3, 0}, {0, 0, 0, 0, 0, 0, 3, 0}, 1},
    {"flag one tick short", 0, {0, 0, 0, 0, 0, 0, 0, 0, 4500}, {0, 0, 0, 0, 0, 0, 0, 4499}, 0},
    {"flag minute held", 0, {0, 0, 0, 0, 0, 0, 0, 0, 4500}, {0, 0, 0, 0, 0, 0, 0, 4500}, 1},
    {"any: no limit set", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 9, 9, 9, 9, 9, 9}, 0},
    {"all: no limit set", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 9, 9, 9, 9, 9, 9}, 0},
    // A player barred from gold after a match keeps goldLimit -1: that is
    // no limit, and wins nothing on its own.
    {"any: barred gold only", 0, {0, 0, 0, 0, 0, 0, -1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"all: barred gold only", 1, {0, 0, 0, 0, 0, 0, -1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"all: barred gold and kills", 1, {2, 0, 0, 0, 0, 0, -1, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0}, 1},
    {"any: counters past 2^31 in sum", 0, {0, 0, 0, 5, 0, 0, 0, 0, 0},
     {0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0}, 1},
};

TEST(MatchSetupTest, GoalTestCases) {
  for (const GoalCase& c : goalCases) {
    // Each case runs for all four slots, so a test that always read slot 0 would fail for the
    // others.
    for (int p = 0; p < 4; ++p) {
      // Everything is cleared first, which is why the next slot, checked at the end of the loop,
      // has no limits and cannot win.
      std::memset(playerSetups, 0, sizeof(playerSetups));
      std::memset(matchStats, 0, sizeof(matchStats));
      PlayerSetupRecord& setup = playerSetups[p];
      setup.requireAllLimits = c.requireAll;
      for (int i = 0; i < 9; ++i) setup.*setupFieldOrder[i] = c.limits[i];
      MatchStats& stats = matchStats[p];
      stats.playerKills = c.stats[0];
      // Player kills and enemy kills are added for the total. In the last case both are
      // 0x7FFFFFFF: a signed 32-bit sum would wrap to -2 and miss the limit of 5, so the goal must
      // hold beyond that range.
      stats.enemyKills = c.stats[1];
      stats.selfKills = c.stats[2];
      stats.deathsByEnemies = c.stats[3];
      stats.bombKills = c.stats[4];
      stats.goldFound = c.stats[5];
      stats.hillCaptures = c.stats[6];
      stats.flagTicks = c.stats[7];
      EXPECT_EQ(IsMatchGoalReached(p), c.expected) << c.name << ", player " << p;
      // Another player's record decides nothing for this one.
      EXPECT_EQ(IsMatchGoalReached((p + 1) % 4), 0) << c.name << ", player " << p;
    }
  }
  // These records are global, so they are left zeroed for the tests that follow.
  std::memset(playerSetups, 0, sizeof(playerSetups));
  std::memset(matchStats, 0, sizeof(matchStats));
}

TEST(MatchSetupTest, CooperativeGoalIsNoGoldLeftAndAPlayerAtTheTop) {
  const struct {
    const char* name;
    int goldStillLeft;
    int ys[4];
    int expected;
  } cases[] = {
      {"gold left", 1, {0, 100, 100, 100}, 0},
      {"nobody at the top", 0, {16, 100, 200, 300}, 0},
      {"slot 2 at the top", 0, {16, 100, 0, 300}, 1},
      {"above the field", 0, {-3, 100, 200, 300}, 1},
      // Absent slots hold y 0 from the load: no gold left is enough.
      {"two players, absent slots at 0", 0, {200, 300, 0, 0}, 1},
  };
  std::memset(playerSetups, 0, sizeof(playerSetups));
  std::memset(matchStats, 0, sizeof(matchStats));
  playerSetups[0].cooperative = 1;
  // Slot 1 has reached its kill limit from the start, yet the cases that expect 0 must still give
  // 0.
  playerSetups[1].playerKillLimit = 1;  // limits play no part
  matchStats[1].playerKills = 5;
  for (const auto& c : cases) {
    goldLeft = c.goldStillLeft;
    // The top counts as y 0 or less: 0 and -3 win, 16 does not.
    for (int i = 0; i < 4; ++i) players[i].y = c.ys[i];
    // The goal is shared, so asking for any of the four players must give the same answer.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(IsMatchGoalReached(p), c.expected) << c.name;
  }
  goldLeft = 0;
  std::memset(players, 0, sizeof(players));
  std::memset(playerSetups, 0, sizeof(playerSetups));
  std::memset(matchStats, 0, sizeof(matchStats));
}

// ---- the stat popup ----------------------------------------------------

constexpr std::uint16_t MARK = 0x4208;
constexpr std::uint16_t ICON_TOP = 0x07E0;     // upper half of icon cell 2
constexpr std::uint16_t ICON_BOTTOM = 0x001F;  // lower half

// Paints an icon sheet with one two-coloured cell and a plain background, so the tests can tell by
// colour alone which part of the icon, or nothing at all, was drawn at a pixel.
class StatPopupTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    mpIconsImage = CreateImageSurface(64, 16);
    // Cell 2 covers x 32 to 47 of the sheet, in cells of 16 pixels. Its rows 0 to 7 get one colour
    // and rows 8 to 15 the other, so scaling and cutting can be read off a single column.
    FillRectClipped(32, 0, 48, 8, ICON_TOP, mpIconsImage);
    FillRectClipped(32, 8, 48, 16, ICON_BOTTOM, mpIconsImage);
    FillRectClipped(0, 0, 800, 600, MARK, backSurface);
    ResetMatchRecords();
  }
  void TearDown() override {
    mpIconsImage->Release();
    mpIconsImage = nullptr;
    ResetMatchRecords();
    FontFixture::TearDown();
  }
  static std::uint16_t At(int x, int y) {
    return testSupport::CutPixels(backSurface, RECT{x, y, x + 1, y + 1})[0];
  }
  static void Draw(int frames) {
    // Each call draws the popup and also moves it by one step, so a number of frames is also a
    // distance.
    for (int i = 0; i < frames; ++i) statPopup.DrawStatPopup();
  }
  // The column through the icon's middle, rows top..bottom-1.
  static std::vector<std::uint16_t> IconColumn(int top, int bottom) {
    // The icon is drawn 32 pixels wide from the left edge, so x 16 runs through its middle.
    return testSupport::CutPixels(backSurface, RECT{16, top, 17, bottom});
  }
};

TEST_F(StatPopupTest, NothingIsDrawnBeforeTheFirstShow) {
  Draw(10);
  const auto field = testSupport::CutPixels(backSurface, RECT{0, 0, 640, 480});
  for (std::uint16_t p : field) ASSERT_EQ(p, MARK);
  EXPECT_GE(statPopup.y, 480);
}

TEST_F(StatPopupTest, RisesHoldsAndSinksOut) {
  statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, 7);
  EXPECT_STREQ(statPopup.text, "7");
  const struct {
    // The popup starts at 479 and rises one row per frame: 478 after frame 1 and 240 after frame
    // 239. Frame 240 stays at 240 and only turns it round. From there y equals the frame number
    // until 480, where it is out of sight.
    int frame;
    int y;
    int sinking;
  } path[] = {{1, 478, 0},   {79, 400, 0},  {239, 240, 0}, {240, 240, 1},
              {241, 241, 1}, {399, 399, 1}, {479, 479, 1}, {480, 480, 1}};
  int drawn = 0;
  for (const auto& step : path) {
    // Draws only the frames still missing since the last checkpoint, so the whole path is one
    // unbroken run.
    Draw(step.frame - drawn);
    drawn = step.frame;
    EXPECT_EQ(statPopup.y, step.y) << "frame " << step.frame;
    EXPECT_EQ(statPopup.sinking, step.sinking) << "frame " << step.frame;
  }
  // Hidden for good until the next show.
  FillRectClipped(0, 0, 800, 600, MARK, backSurface);
  Draw(5);
  EXPECT_EQ(statPopup.y, 480);
  EXPECT_EQ(At(16, 479), MARK);
}

TEST_F(StatPopupTest, TheIconHoldsAt400WhileTheCountRunsOn) {
  statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, 7);
  Draw(200);  // y 279
  // Wiping the 200 earlier frames leaves just the next one to look at.
  FillRectClipped(0, 0, 800, 600, MARK, backSurface);
  Draw(1);
  // The number box's frame runs round its outside, so its lower edge
  // covers the icon's first row.
  const auto column = IconColumn(400, 432);
  EXPECT_EQ(column[0], 0xF800);
  // Eight source rows at double size fill 16 rows, so the colour changes at row 16 of 32. The
  // popup's own y is 278 by now, yet the icon is still drawn from 400.
  for (int r = 1; r < 32; ++r) EXPECT_EQ(column[r], r < 16 ? ICON_TOP : ICON_BOTTOM) << r;
  EXPECT_EQ(At(16, 432), MARK);
  // The number box above it: black, red frame, the value in white.
  EXPECT_EQ(At(0, 387), 0xF800);
  // The box fills x 0 to 31 and y 388 to 399. Its frame lies one pixel outside, at x 32 and at y
  // 387 and 400, and nothing is drawn above that.
  EXPECT_EQ(At(32, 399), 0xF800);
  EXPECT_EQ(At(0, 386), MARK);
  const auto box = testSupport::CutPixels(backSurface, RECT{0, 388, 32, 400});
  int white = 0;
  for (std::uint16_t p : box) {
    EXPECT_TRUE(p == 0 || p == 0xFFFF) << p;
    // Counts the white pixels; at least one shows that the value was written, without fixing the
    // glyph's shape.
    white += p == 0xFFFF;
  }
  EXPECT_GT(white, 0);
}

// Cut at the field's bottom, the visible part is the icon's top at double
// size: at y 460 sixteen rows of its upper half, then four of its lower.
TEST_F(StatPopupTest, AnIconCutAtTheBottomEdgeKeepsDoubleSize) {
  const struct {
    int y;
    // The smaller of 16 and the rows left above 480: at y 470 ten rows fit, all from the upper
    // half.
    int topRows;  // rows of the upper half shown
  } cases[] = {{478, 2}, {470, 10}, {460, 16}, {449, 16}};
  for (const auto& c : cases) {
    statPopup.ShowStatPopup(STAT_ICON_SELF_KILLS, 1);
    // Stops one row below the wanted position, so the picture can be wiped and the last step drawn
    // alone. For y 460 that is 18 frames, down to 461, and then one more.
    Draw(479 - c.y - 1);
    FillRectClipped(0, 0, 800, 600, MARK, backSurface);
    Draw(1);
    ASSERT_EQ(statPopup.y, c.y);
    const auto column = IconColumn(c.y, 480);
    EXPECT_EQ(column[0], 0xF800) << "the number box's frame";
    for (int r = 1; r < 480 - c.y; ++r) {
      EXPECT_EQ(column[r], r < c.topRows ? ICON_TOP : ICON_BOTTOM) << "y " << c.y << " row " << r;
    }
  }
}

TEST_F(StatPopupTest, ASecondShowRestartsFromTheBottomWithTheNewValue) {
  statPopup.ShowStatPopup(STAT_ICON_PLAYER_KILLS, 3);
  // After 300 frames the popup is 60 rows into its way down, so the second show has to undo both
  // the position and the direction.
  Draw(300);  // sinking by now
  ASSERT_EQ(statPopup.sinking, 1);
  statPopup.ShowStatPopup(STAT_ICON_GOLD_FOUND, 12);
  EXPECT_EQ(statPopup.y, 479);
  EXPECT_EQ(statPopup.sinking, 0);
  EXPECT_EQ(statPopup.icon, STAT_ICON_GOLD_FOUND);
  EXPECT_EQ(statPopup.value, 12);
  EXPECT_STREQ(statPopup.text, "12");
  // The first frame after the restart rises again, which shows that the new show really runs from
  // the start.
  Draw(1);
  EXPECT_EQ(statPopup.y, 478);
}

}  // namespace
