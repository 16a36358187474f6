/*
 * Runs the level pass against hand-set globals and reads its effects from back surface pixels,
 * cell types, match counters, the send queue and files. The fixture paints the picture sources in
 * distinct colours, so one pixel tells which source a cell was drawn from. A test writes level,
 * actor, session or mode state, calls Pass() for a number of frames and then checks the results.
 * That state outlives a test, so SetUp resets it before the test sets its own values. The last
 * test drives the level wipe through RunLevelTransition() instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/cheats.h"
#include "game/actor.h"
#include "game/carts.h"
#include "game/hud.h"
#include "game/levelPass.h"
#include "game/particles.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "levels/level.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// The three colour ranges must not overlap, or a pixel could no longer name its source. The 36
// sheet cells take 0x0100 to 0x0123, and the animations start well above them at 0x0800.
constexpr std::uint16_t kBackground = 0x0042;
constexpr std::uint16_t kSheetBase = 0x0100;  // sheet cell n is kSheetBase + n
constexpr std::uint16_t kAnimBase = 0x0800;   // animation sheet j is kAnimBase + j

std::uint16_t SheetPixel(int picture) { return static_cast<std::uint16_t>(kSheetBase + picture); }

// A display with a tile sheet and animation sheets whose every cell has its
// own colour, a plain background, an empty level and quiet actors.
class LevelPassTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    tileSheetImage = CreateImageSurface(96, 96);
    backgroundImage = CreateImageSurface(640, 480);
    wipeCaptureSurface = CreateImageSurface(640, 480);
    ASSERT_NE(tileSheetImage, nullptr);
    ASSERT_NE(backgroundImage, nullptr);
    ASSERT_NE(wipeCaptureSurface, nullptr);
    // Numbers the 16 x 16 cells row by row, six to a row. Pixel (20, 35) lies in column 1 of row
    // 2, so it gets picture 2 * 6 + 1 = 13 and colour 0x010D.
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) tileSheetImage->Row(y)[x] = SheetPixel((y / 16) * 6 + x / 16);
    ClearSurface(backgroundImage, kBackground);
    for (int j = 0; j < TILE_ANIMATIONS_USED; ++j) {
      tileAnimSheets[j] = CreateImageSurface(16, 16);
      ASSERT_NE(tileAnimSheets[j], nullptr);
      ClearSurface(tileAnimSheets[j], static_cast<std::uint16_t>(kAnimBase + j));
      tileAnimations[j] = TileAnimation{};
      // Animation j uses sheet j, so a cell with picture -1 - j must show colour kAnimBase + j.
      tileAnimations[j].sheet = j;
      tileAnimations[j].width = 16;
      tileAnimations[j].height = 16;
    }
    ResetLevel();
    ResetActors();
    // Keeps the player away from y 0, where a pass with no gold left completes the level.
    players[0].y = 16 * 20;
    ResetCarts();
    ResetMatchRecords();
    ResetCheatStates();
    ResetModes();
    ResetSession();
    ResetPlayFrame();
    ResetLevelPass();
    // One bar left keeps escape ladders hidden and the level uncompleted. Tests of either set
    // goldLeft to 0 themselves.
    goldLeft = 1;
    playMode = 1;
    soundEnabled = 0;
    ClearParticles();
  }
  void TearDown() override {
    ClearParticles();
    ResetSession();
    ResetModes();
    DisplayFixture::TearDown();
  }
  // Takes x before y, while the surface is indexed by row first. Cell [column][row] starts at (16
  // * column, 16 * row), so tileGraphic[3][2] is read at (48, 32).
  static std::uint16_t Back(int x, int y) { return backSurface->Row(y)[x]; }
  static void Pass(int times = 1) {
    for (int i = 0; i < times; ++i) level.UpdateAndDrawLevel();
  }
  // As a member it is constructed before SetUp and destroyed after TearDown. The tests name the
  // records file and the level folder by relative paths.
  testSupport::ScopedWorkDir dir;
};

TEST_F(LevelPassTest, CellsAreDrawnFromTheirSourcePicture) {
  struct Case {
    int picture;
    std::uint16_t expected;
  };
  // Positive numbers pick a sheet cell and negative ones an animation: -3 gives index -1 - (-3) =
  // 2 and so colour 0x0802. The cases share one cell, so a background result after a drawn one
  // also shows that the old picture was painted over. INT_MIN is listed because negating it
  // overflows an int.
  const Case cases[] = {
      {1, SheetPixel(1)},  {7, SheetPixel(7)},       {35, SheetPixel(35)}, {0, kBackground},
      {-1, kAnimBase + 0}, {-3, kAnimBase + 2},      {-7, kAnimBase + 6},
      // A picture number of the file past the seven animated tiles or the
      // 36 cells of the sheet draws nothing, however large it is.
      {-8, kBackground},   {-100, kBackground},      {36, kBackground},    {37, kBackground},
      {1000000011, kBackground}, {INT_MAX, kBackground}, {INT_MIN, kBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    level.tileGraphic[3][2] = c.picture;
    level.tileType[3][2] = LADDER;
    Pass();
    // The first and last pixel of the cell must match, and the first pixel to its right must stay
    // background, which catches a picture drawn too small or too wide.
    EXPECT_EQ(Back(48, 32), c.expected);
    EXPECT_EQ(Back(63, 47), c.expected);
    EXPECT_EQ(Back(64, 32), kBackground);
    // The pass also leaves the cell's pixel position in the animation record it used.
    if (c.picture < 0 && c.picture >= -7) {
      EXPECT_EQ(tileAnimations[-1 - c.picture].x, 48);
      EXPECT_EQ(tileAnimations[-1 - c.picture].y, 32);
    }
  }
}

TEST_F(LevelPassTest, HoleMaskNarrowsAsTheTimerRunsOut) {
  struct Case {
    int timer;
    int left;
    int right;
  };
  // The open part runs from left up to but not including right. It shrinks from 16 columns to 12,
  // 6 and 2 when the timer reaches 100, 50 and 25. Negative timers have the same limits by
  // magnitude, except -1, which gives the full width.
  const Case cases[] = {{2000, 0, 16}, {101, 0, 16}, {100, 2, 14}, {51, 2, 14}, {50, 5, 11},
                        {26, 5, 11},   {25, 7, 9},   {1, 7, 9},    {-1, 0, 16}, {-2, 7, 9},
                        {-25, 7, 9},   {-26, 5, 11}, {-50, 5, 11}, {-51, 2, 14}, {-100, 2, 14},
                        {-101, 0, 16}, {-501, 0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    // No case expects -1, so a result that the function failed to write would show.
    int left = -1;
    int right = -1;
    HoleMaskColumns(c.timer, left, right);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }

  // Drawn after the countdown: 101 reads 100, so columns 2..13 show the background.
  level.tileGraphic[4][5] = 1;
  level.tileType[4][5] = EMPTY;
  level.holeTimer[4][5] = 101;
  Pass();
  EXPECT_EQ(level.holeTimer[4][5], 100);
  EXPECT_EQ(Back(64 + 1, 80), SheetPixel(1));
  EXPECT_EQ(Back(64 + 2, 80), kBackground);
  // The bottom pixel row of the cell is open too: the mask limits columns and leaves the height
  // alone.
  EXPECT_EQ(Back(64 + 13, 95), kBackground);
  EXPECT_EQ(Back(64 + 14, 80), SheetPixel(1));
}

TEST_F(LevelPassTest, HoleClosesOnItsLastPassAndCreditsTheDigger) {
  struct Case {
    int timer;
    int passes;
    int digger;
  };
  // The timer carries the digger in blocks of 500: up to 500 is slot 0, 501 to 1000 is slot 1, and
  // so on. A hole of slot 1 therefore ends on reaching 501, and 1000 - 499 = 501 gives 499 passes,
  // while slot 0 counts down to 0 and takes 500. A negative timer counts up to 0 and credits slot
  // 0.
  const Case cases[] = {{500, 500, 0}, {1000, 499, 1}, {1500, 499, 2}, {2000, 499, 3}, {-501, 501, 0}};
  netInGame = 1;
  // A client leaves enemy kills to the host, so the credit is checked on a host.
  netIsHost = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    // Digger 0 occurs twice, so a kill left from the first case would spoil the count of the last.
    for (MatchStats& stats : matchStats) stats = MatchStats{};
    level.tileGraphic[10][10] = 1;
    level.tileType[10][10] = EMPTY;
    level.holeTimer[10][10] = c.timer;
    enemies[0].state = 1;
    enemies[0].x = 160;
    enemies[0].y = 170;  // falling in, not yet trapped
    enemies[0].holeTicks = 5;

    // Stops one pass short of closing, to show that neither the cell nor the enemy changes early.
    Pass(c.passes - 1);
    EXPECT_NE(level.holeTimer[10][10], 0);
    EXPECT_EQ(level.tileType[10][10], EMPTY);
    EXPECT_EQ(enemies[0].state, 1);
    Pass();
    EXPECT_EQ(level.holeTimer[10][10], 0);
    EXPECT_EQ(level.tileType[10][10], SOLID);
    EXPECT_EQ(enemies[0].state, 2);
    EXPECT_EQ(enemies[0].holeTicks, 0);
    EXPECT_EQ(matchStats[c.digger].enemyKills, 1);
  }
}

TEST_F(LevelPassTest, TrappedEnemyHoldsTheCellSolidWhileTheHoleIsOpen) {
  level.tileGraphic[6][8] = 1;
  // The timer reads 299 and 298 after the two passes, so the hole is still open and closing cannot
  // be what makes the cell solid. The change comes from holeTicks going from 100 to 101.
  level.holeTimer[6][8] = 300;
  enemies[2].state = 1;
  enemies[2].x = 96;
  enemies[2].y = 128;
  enemies[2].holeTicks = 100;
  Pass();
  EXPECT_EQ(level.tileType[6][8], EMPTY);
  enemies[2].holeTicks = 101;
  Pass();
  EXPECT_EQ(level.tileType[6][8], SOLID);
}

TEST_F(LevelPassTest, WhoDiesWhereHolesCloseAndOnKillTiles) {
  // Offsets of the actor from the cell's left edge; the hole tests 15 x 15
  // boxes for the player and 16 x 16 for enemies, a kill tile 15 x 15 for
  // enemies and a 16 x 16 tile for the player.
  struct Case {
    bool killTile;
    bool enemy;
    int dx;
    bool dies;
  };
  // Each group tries the last overlapping offset and the first one clear of the cell. A 15-pixel
  // player box at -15 covers -15 to -1 and misses the cell, while at -14 it reaches column 0 and
  // touches it. At +15 it misses a hole's 15-pixel box but still meets the last column of a
  // 16-pixel kill tile.
  const Case cases[] = {
      {false, true, 15, true},   {false, true, -15, true},  {false, true, 16, false},
      {false, false, 14, true},  {false, false, 15, false}, {false, false, -15, false},
      {true, true, 14, true},    {true, true, 15, false},   {true, true, -15, false},
      {true, false, 15, true},   {true, false, -14, true},  {true, false, -15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.killTile << " " << c.enemy << " " << c.dx);
    // Clears the flag or timer of the previous case, which would otherwise kill in this one too. A
    // raw memset is valid as long as the level's type stays trivially copyable.
    std::memset(&level, 0, sizeof(level));
    const int cellX = 16 * 12;
    const int cellY = 16 * 9;
    level.tileGraphic[12][9] = 1;
    if (c.killTile) {
      level.tileFlags[12][9] = TILE_FLAG_KILL;
    } else {
      level.holeTimer[12][9] = 1;  // closes on this pass
    }
    // The cast gives both branches the same reference type, so actor names the array element
    // itself and the pass sees what is written through it.
    ActorRecord& actor = c.enemy ? static_cast<ActorRecord&>(enemies[1]) : players[0];
    actor.state = 1;
    actor.x = cellX + c.dx;
    actor.y = cellY;
    Pass();
    // Death is state 2 for an enemy but 0 for a player.
    const int deadState = c.enemy ? 2 : 0;
    EXPECT_EQ(actor.state == deadState, c.dies);
    // Takes the actor out of play, so that it does not stand in the cell during a later case.
    actor.state = 0;
    players[0].y = 320;
  }
}

TEST_F(LevelPassTest, ClosingHoleInAMatchCountsTheLocalPlayersDeath) {
  netInGame = 1;
  struct Case {
    int timer;  // closes on this pass
    int digger;
  };
  // The local player is in slot 0, so timer 1 is its own hole and 1002, which falls to 1001, is
  // slot 2's. The first must count as a self kill and the second as a kill for the digger.
  for (const Case& c : {Case{1, 0}, Case{1002, 2}}) {
    SCOPED_TRACE(c.digger);
    for (MatchStats& stats : matchStats) stats = MatchStats{};
    level.tileGraphic[2][3] = 1;
    level.holeTimer[2][3] = c.timer;
    players[0].state = 1;
    players[0].x = 32;
    players[0].y = 48;
    Pass();
    EXPECT_EQ(players[0].state, 0);
    if (c.digger == 0) {
      EXPECT_EQ(matchStats[0].ownHoleDeaths, 1);
      EXPECT_EQ(matchStats[0].selfKills, 1);
      EXPECT_EQ(statPopup.value, 1);
    } else {
      EXPECT_EQ(matchStats[0].deathsByPlayers, 1);
      EXPECT_EQ(matchStats[c.digger].playerKills, 1);
      EXPECT_EQ(matchStats[0].selfKills, 0);
    }
  }
}

TEST_F(LevelPassTest, AMatchClientLeavesTheEnemyKillToTheHost) {
  netInGame = 1;
  localPlayerIndex = 1;
  level.tileGraphic[2][3] = 1;
  // 502 falls to 501, the end of slot 1's block. The digger is thus this client itself, and a kill
  // wrongly counted here would appear in matchStats[1].
  level.holeTimer[2][3] = 502;
  enemies[0].state = 1;
  enemies[0].x = 32;
  enemies[0].y = 48;
  enemies[0].holeTicks = 200;
  Pass();
  EXPECT_EQ(enemies[0].state, 1);
  // The hole still closes on the client and the enemy's ticks are cleared. Its state and the kill
  // count are left alone.
  EXPECT_EQ(enemies[0].holeTicks, 0);
  EXPECT_EQ(matchStats[1].enemyKills, 0);
  EXPECT_EQ(level.tileType[2][3], SOLID);
}

// The frames the peers learn the deaths from: what each closing hole and
// kill tile queues, on the host and on a client.
TEST_F(LevelPassTest, DeathsInHolesAndOnKillTilesAreSentToThePeers) {
  const auto queued = [] { return std::vector<BYTE>(sendQueue, sendQueue + sendQueueLength); };
  // Builds the expected frame: five leading bytes, then three values of four bytes each, lowest
  // byte first. A victim of -2 becomes FE FF FF FF. The cast to unsigned keeps the shift of a
  // negative value well defined.
  const auto kill = [](std::int32_t victim, std::int32_t cause, std::int32_t killer) {
    std::vector<BYTE> frame{MSG_KILL, 12, 0, 0, 0};
    for (const std::int32_t v : {victim, cause, killer}) {
      for (int i = 0; i < 4; ++i) frame.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return frame;
  };
  netInGame = 1;
  netIsHost = 1;
  struct Case {
    const char* name;
    int host;       // 1: this instance hosts
    int local;      // localPlayerIndex
    int timer;      // the hole's timer, closing on this pass; 0: a kill tile
    bool enemy;     // an enemy (slot 3) stands in the cell, else the local player
    std::vector<BYTE> frame;
  };
  // A victim above zero is an enemy's slot plus one, so slot 3 is sent as 4. A negative victim is
  // a player's slot with its sign turned, so slot 2 is sent as -2. The killer is the digger's slot
  // counted from 0: timer 1002 belongs to slot 2, which the case name calls player 3. Kill tiles
  // and own holes send 0 there.
  const Case cases[] = {
      {"enemy in player 3's hole", 1, 0, 1002, true, kill(4, KILL_BY_PLAYER, 2)},
      {"enemy on a kill tile", 1, 0, 0, true, kill(4, KILL_BY_TILE, 0)},
      {"enemy on a client", 0, 2, 1002, true, {}},  // the host tells it
      {"own hole", 0, 2, 1002, false, kill(-2, KILL_SELF, 0)},
      {"player 1's hole", 0, 2, 1, false, kill(-2, KILL_BY_PLAYER, 0)},
      {"kill tile", 0, 3, 0, false, kill(-3, KILL_SELF, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole queue is compared, so it must start empty. The match also shows that a death
    // queues just one frame.
    ResetSendQueue();
    ResetActors();
    std::memset(&level, 0, sizeof(level));
    netIsHost = c.host;
    localPlayerIndex = c.local;
    level.tileGraphic[4][5] = 1;
    if (c.timer == 0) {
      level.tileFlags[4][5] = TILE_FLAG_KILL;
    } else {
      level.holeTimer[4][5] = c.timer;
    }
    ActorRecord& actor = c.enemy ? static_cast<ActorRecord&>(enemies[3]) : players[c.local];
    actor.state = 1;
    actor.x = 64;
    actor.y = 80;
    Pass();
    EXPECT_EQ(queued(), c.frame);
  }
  ResetSendQueue();
  localPlayerIndex = 0;
  netIsHost = 0;
}

TEST_F(LevelPassTest, SolidCellWithoutPictureEmptiesUnlessSomethingRestsOnIt) {
  level.tileType[5][7] = SOLID;    // left behind
  level.tileType[6][7] = SOLID;    // a cart rests here
  level.tileType[7][7] = SOLID;    // an ice block rests here
  level.tileType[8][0] = SOLID;    // the top row stays
  level.tileType[9][7] = SOLID;    // the cart has moved a pixel
  level.holeTimer[5][7] = 40;
  // A resting cart must sit exactly on the cell: 96 / 16 = 6 and 112 / 16 = 7. The next cart, at x
  // 145, is one pixel past column 9's left edge at 144 and no longer holds its cell.
  carts[3] = Cart{1, 0, 96, 112, 0, 0, 0, 0, 0};
  carts[4] = Cart{1, 0, 145, 112, 0, 0, 0, 0, 0};
  iceBlocks[9].state = 1;
  iceBlocks[9].x = 112;
  iceBlocks[9].y = 112;
  Pass();
  EXPECT_EQ(level.tileType[5][7], EMPTY);
  // The left-over timer goes with the solid type, so the emptied cell does not carry on as a dug
  // hole.
  EXPECT_EQ(level.holeTimer[5][7], 0);
  EXPECT_EQ(level.tileType[6][7], SOLID);
  EXPECT_EQ(level.tileType[7][7], SOLID);
  EXPECT_EQ(level.tileType[8][0], SOLID);
  EXPECT_EQ(level.tileType[9][7], EMPTY);
}

TEST_F(LevelPassTest, EscapeLadderAppearsOnceTheGoldIsGone) {
  level.tileType[20][4] = FINISH_LADDER;
  goldLeft = 1;
  Pass();
  EXPECT_EQ(level.tileType[20][4], FINISH_LADDER);

  // No gold left is not enough: in mode 3, the intro, the ladder stays hidden. The player's y of
  // 320 keeps the level from being completed here.
  goldLeft = 0;
  playMode = 3;
  Pass();
  EXPECT_EQ(level.tileType[20][4], FINISH_LADDER);

  playMode = 1;
  Pass();
  EXPECT_EQ(level.tileType[20][4], LADDER);
  // Type and picture change after the cell was drawn in the same pass, so the sheet's cell 4 shows
  // one pass later.
  EXPECT_EQ(level.tileGraphic[20][4], 4);
  EXPECT_EQ(Back(320, 64), kBackground);  // drawn from the next pass on
  Pass();
  EXPECT_EQ(Back(320, 64), SheetPixel(4));
}

TEST_F(LevelPassTest, CompletingTheLastLevelStoresTheTimeAndReturnsToTheMenu) {
  std::strcpy(level.name, "lastOne");
  // An empty next map marks the end of a chain, so completion leads to the menu and not to a wipe.
  level.nextMap[0] = '\0';
  levelTimerFrames = 1234;
  goldLeft = 0;
  players[0].y = 16;
  Pass();
  EXPECT_EQ(menuMode, 0);  // not on the top row yet

  players[0].y = 0;
  Pass();
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(levelTransitionActive, 0);
  // A record is two lines, the level name and the frame count, each ended by CR LF.
  EXPECT_EQ(testSupport::ReadFile("my_records.dat"), "lastOne\r\n1234\r\n");
}

TEST_F(LevelPassTest, CompletingAChainedLevelCapturesTheFieldAndLoadsTheNextMap) {
  // The next level: picture 9 in its first cell, everything else empty.
  std::string file;
  // The level file gives a picture and a type for each cell.
  for (int cell = 0; cell < LEVEL_COLUMNS * LEVEL_ROWS; ++cell) file += cell == 0 ? "9 1\n" : "0 0\n";
  std::filesystem::create_directory("myLevels");
  testSupport::WriteFile("myLevels/second.txt", file);

  std::strcpy(level.name, "first");
  std::strcpy(level.nextMap, "second");
  level.tileGraphic[0][0] = 2;
  levelTimerFrames = 77;
  goldLeft = 0;
  players[0].y = 0;
  Pass();

  EXPECT_EQ(levelTransitionActive, 1);
  EXPECT_STREQ(level.name, "second");
  // The old field's picture 2 is in the capture while the new level's picture 9 is already on the
  // back surface. The capture must therefore be taken before the load and redraw, as the wipe
  // needs both fields.
  EXPECT_EQ(wipeCaptureSurface->Row(0)[0], SheetPixel(2));
  EXPECT_EQ(Back(0, 0), SheetPixel(9));
  EXPECT_NE(testSupport::ReadFile("my_records.dat").find("first\r\n77\r\n"), std::string::npos);
}

TEST_F(LevelPassTest, ANextMapWithoutAFileEndsTheChainAtTheMenu) {
  std::filesystem::create_directory("myLevels");
  std::strcpy(level.name, "first");
  std::strcpy(level.nextMap, "missing");
  level.tileGraphic[0][0] = 2;
  levelTimerFrames = 77;
  goldLeft = 0;
  players[0].y = 0;
  Pass();
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(levelTransitionActive, 0);
  // A failed load must leave the old level whole and create no file. The time is stored all the
  // same, since the level itself was completed.
  EXPECT_STREQ(level.name, "first");
  EXPECT_EQ(level.tileGraphic[0][0], 2);
  EXPECT_FALSE(std::filesystem::exists("myLevels/missing.txt"));
  EXPECT_EQ(testSupport::ReadFile("my_records.dat"), "first\r\n77\r\n");
}

TEST_F(LevelPassTest, MatchCompletionStoresTheTimeOnlyForACooperativeOnePlayerLevel) {
  struct Case {
    int cooperative;
    int maxPlayerIndex;
    bool stored;
  };
  for (const Case& c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.cooperative << " " << c.maxPlayerIndex);
    // Without this the record of the first case would still be found in the later ones.
    std::filesystem::remove("my_records.dat");
    std::strcpy(level.name, "coop");
    std::strcpy(level.nextMap, "other");
    level.maxPlayerIndex = c.maxPlayerIndex;
    playerSetups[0].cooperative = c.cooperative;
    netInGame = 1;
    goldLeft = 0;
    players[0].y = 0;
    Pass();
    EXPECT_EQ(testSupport::ReadFile("my_records.dat").find("coop") != std::string::npos, c.stored);
    // In a match the pass leaves the level in place although a next map is named: no menu, no wipe
    // and no load.
    EXPECT_EQ(menuMode, 0);
    EXPECT_EQ(levelTransitionActive, 0);
    EXPECT_STREQ(level.name, "coop");
  }
}

TEST_F(LevelPassTest, WipeRunsItsFramesAndScrollsTheOldFieldOut) {
  ClearSurface(frontSurface, 0x0007);
  ClearSurface(wipeCaptureSurface, 0x0011);
  // Marker pixels show which way the rows move. Column 0 of the capture and column 160 of the back
  // surface both land on column 160 of the front surface.
  wipeCaptureSurface->Row(1)[0] = 0x0123;
  ClearSurface(backSurface, 0x0022);
  backSurface->Row(0)[160] = 0x0456;
  // With no delay left the first call moves the field at once.
  transitionDelay = 0;
  transitionOffset = 0;

  EXPECT_EQ(RunLevelTransition(), 1);
  EXPECT_EQ(transitionOffset, 1);
  EXPECT_EQ(frontSurface->Row(0)[160], 0x0123);    // old row 1 moved to the top
  EXPECT_EQ(frontSurface->Row(479)[160], 0x0456);  // new row 0 at the bottom
  EXPECT_EQ(frontSurface->Row(0)[159], 0x0007);    // the left panel is untouched
  EXPECT_EQ(frontSurface->Row(480)[400], 0x0007);

  int calls = 1;
  while (RunLevelTransition() == 1) ++calls;
  // The call that ended the loop was not counted in it. The first row takes one call and each of
  // the other 479 takes six, five of waiting and one of moving: 1 + 479 * 6 = 2875.
  ++calls;
  EXPECT_EQ(calls, 2875);
  EXPECT_EQ(transitionOffset, 0);
  EXPECT_EQ(transitionDelay, 5);
  EXPECT_EQ(frontSurface->Row(0)[160], 0x0456);

  // This 1 stands for the last call, the one that ends the loop. The delay now starts at 5, so all
  // 480 rows take six calls: 480 * 6 = 2880.
  calls = 1;
  while (RunLevelTransition() == 1) ++calls;
  EXPECT_EQ(calls, 2880);
}

}  // namespace
