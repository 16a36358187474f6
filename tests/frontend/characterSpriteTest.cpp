/*
 * Checks how DrawCharacterSprite advances a character's animation and which 16 x 16 cell it copies
 * to the back buffer. The walk tests need no display, because they pass 1 as the last argument,
 * which advances the record without drawing. The drawing tests fill six sheets with values that
 * name their own sheet, row and column, so a single pixel tells which cell was used. The animation
 * lives in the record itself, in animTick, animFrame and animDir, and a test can set these to
 * start at a chosen point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/characterSprite.h"
#include "game/actor.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// Steps of the walk: one every 8 calls.
void Step(ActorRecord& character, int steps) {
  for (int i = 0; i < 8 * steps; ++i) DrawCharacterSprite(character, 0, 0, 1);
}

TEST(CharacterSpriteWalk, WalksBackAndForthOneStepEveryEightCalls) {
  ActorRecord walker{};
  std::vector<int> frames;
  for (int call = 1; call <= 64; ++call) {
    DrawCharacterSprite(walker, 0, 0, 1);
    // The tick returns to 0 on the call that changes the frame: call 7 leaves it at 7, call 8 at
    // 0.
    EXPECT_EQ(walker.animTick, call % 8) << call;
    if (call % 8 == 0) frames.push_back(walker.animFrame);
    if (call % 8 != 0) {
      EXPECT_EQ(walker.animFrame, frames.empty() ? 0 : frames.back()) << call;
    }
  }
  // Eight steps make two rounds of 0, 1, 2, 1 and back to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 0}));
}

TEST(CharacterSpriteWalk, HoldsTheDigPoseWhileDigCountdownRuns) {
  ActorRecord digger{};
  digger.animFrame = 2;
  digger.animDir = 1;
  // The six steps below take 48 calls, more than 25, so drawing does not use up the countdown; the
  // test has to zero it itself.
  digger.digCountdown = 25;
  Step(digger, 1);
  EXPECT_EQ(digger.animFrame, 3);
  Step(digger, 5);
  EXPECT_EQ(digger.animFrame, 3);
  EXPECT_EQ(digger.animDir, 1);

  digger.digCountdown = 0;
  Step(digger, 1);
  // From the dig pose the walk resumes on its way down: 3 goes to 1, then 0, then up to 1 again.
  EXPECT_EQ(digger.animFrame, 1);
  Step(digger, 1);
  EXPECT_EQ(digger.animFrame, 0);
  Step(digger, 1);
  EXPECT_EQ(digger.animFrame, 1);
}

// Sheets whose cells each hold one value: 0x0100 * sheet + 0x10 * row + column.
class CharacterSpriteDrawTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // The order matters: the position plus one becomes the sheet digit that the test cases expect.
    IDirectDrawSurface7** sheets[6] = {&player1Sheet, &player2Sheet, &player3Sheet,
                                       &player4Sheet, &enemySheet,   &bomberEnemySheet};
    for (int s = 0; s < 6; ++s) {
      *sheets[s] = CreateImageSurface(64, 80);
      // Cells are 16 x 16, giving 4 columns and 5 rows. Sheet 6, row 4, column 3 holds 0x0643. No
      // cell holds 0, so 0 on the back buffer means nothing was drawn.
      for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 64; ++x) {
          (*sheets[s])->Row(y)[x] = static_cast<std::uint16_t>(0x0100 * (s + 1) + 0x10 * (y / 16) + x / 16);
        }
      }
    }
    ResetActors();
    ClearSurface(backSurface, 0);
  }
  void TearDown() override {
    ResetActors();
    DisplayFixture::TearDown();
  }
  static std::uint16_t At(int x, int y) { return backSurface->Row(y)[x]; }
};

TEST_F(CharacterSpriteDrawTest, DrawsTheCellOfFrameAndFacingFromTheRecordsSheet) {
  // These two records are outside the players array, so the bomber value picks their sheet: 0 for
  // enemySheet, 1 for bomberEnemySheet.
  ActorRecord enemy{};
  ActorRecord bomber{};
  bomber.bomber = 1;
  struct Case {
    ActorRecord* character;
    int sheet;  // 1-based as filled above
  } cases[] = {{&players[0], 1}, {&players[1], 2}, {&players[2], 3},
               {&players[3], 4}, {&enemy, 5},      {&bomber, 6}};
  int x = 100;
  for (const Case& c : cases) {
    c.character->facing = FACING_CLIMB;
    c.character->animFrame = 2;
    c.character->animDir = 1;
    c.character->animTick = 7;  // this call steps to frame 3 (the dig pose)
    c.character->digCountdown = 1;
    DrawCharacterSprite(*c.character, x, 50, 0);
    // The climbing facing is row 4 and the dig pose column 3, so the first player's cell reads
    // 0x0143.
    const std::uint16_t expected = static_cast<std::uint16_t>(0x0100 * c.sheet + 0x10 * 4 + 3);
    EXPECT_EQ(At(x, 50), expected) << c.sheet;
    EXPECT_EQ(At(x + 15, 65), expected) << c.sheet;
    EXPECT_EQ(At(x + 16, 50), 0) << c.sheet;
    EXPECT_EQ(At(x, 66), 0) << c.sheet;
    // A gap of 24 pixels keeps the next sprite clear of the pixels checked just outside this one.
    x += 40;
  }
}

TEST_F(CharacterSpriteDrawTest, SkipDrawAdvancesLikeADrawButDrawsNothing) {
  ActorRecord drawn{};
  ActorRecord skipped{};
  drawn.digCountdown = skipped.digCountdown = 0;
  for (int call = 0; call < 50; ++call) {
    // The dig begins partway through a step, so the two records are compared across the change of
    // pose as well.
    if (call == 30) drawn.digCountdown = skipped.digCountdown = 5;
    DrawCharacterSprite(drawn, 200, 200, 0);
    DrawCharacterSprite(skipped, 300, 200, 1);
    ASSERT_EQ(drawn.animFrame, skipped.animFrame) << call;
    ASSERT_EQ(drawn.animTick, skipped.animTick) << call;
    ASSERT_EQ(drawn.animDir, skipped.animDir) << call;
  }
  EXPECT_NE(At(200, 200), 0);
  EXPECT_EQ(At(300, 200), 0);
}

TEST_F(CharacterSpriteDrawTest, AnEnemyOfAnUnknownKindAdvancesButDrawsNothing) {
  ActorRecord odd{};
  odd.bomber = 2;
  // One call short of a step, so this single call has to move the frame from 0 to 1.
  odd.animTick = 7;
  DrawCharacterSprite(odd, 10, 10, 0);
  EXPECT_EQ(odd.animFrame, 1);
  for (int y = 10; y < 26; ++y) {
    for (int x = 10; x < 26; ++x) ASSERT_EQ(At(x, y), 0);
  }
}

}  // namespace
