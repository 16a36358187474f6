/*
 * Runs hill zones and the match flag frame by frame through UpdateHillZone and UpdateFlag, then
 * checks the owners, counts, pixels and network frames that result. All of this works on globals,
 * so the fixture puts the level, actors, match records and session into a known state, and tests
 * whose cases would disturb each other call ResetWorld again for each case. The site tests cover
 * the scoring behind PlaceHill, which also moves a hill after a point. A hill's owner is a player
 * number from 1 with 0 for nobody, while the flag's carrier is an index into players with -1 for
 * nobody.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "multiplayer/hills.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// Lies outside the flag picture's values, 0x0100 to 0x010F, so a test can tell untouched surface
// from the flag and read off which picture column landed on a screen pixel.
constexpr std::uint16_t kBackground = 0x0005;
std::uint16_t FlagPixel(int column) { return static_cast<std::uint16_t>(0x0100 + column); }

// An empty level on a solid floor, every player and enemy far off and out,
// the host of a session; the flag picture shows its column in each pixel.
class HillsTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    // The picture is a global, so the earlier pointer is kept here and put back in TearDown once
    // the test picture is released.
    savedFlagImage_ = flagImage;
    flagImage = CreateImageSurface(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) flagImage->Row(y)[x] = FlagPixel(x);
    ClearSurface(backSurface, kBackground);
    ResetWorld();
    // PlaceHill picks among good sites at random; a fixed seed makes every run repeat.
    SeedRandom(99);
  }
  void TearDown() override {
    flagImage->Release();
    flagImage = savedFlagImage_;
    ResetWorld();
    // Must follow ResetWorld, which ends by setting netInGame and netIsHost to 1; in the other
    // order those flags would outlast the test.
    ResetSession();
    FontFixture::TearDown();
  }
  // An empty field on its solid floor, the players and enemies parked, the
  // flag lying at the top left, a match hosted here.
  static void ResetWorld() {
    ResetLevel();
    // This floor lies one row below the field. It stops a falling flag at 16 * LEVEL_ROWS - 16 but
    // does not make hill sites, so the site tests add floor cells of their own.
    for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = SOLID;
    ResetActors();
    for (ActorRecord& p : players) {
      p.x = 600;
      p.y = 400;
    }
    // This spot is inside the 64-pixel zone at 160,160 that most hill tests use. The enemies do
    // not count there until a test sets their state to 1, so changing the state alone puts one
    // into the zone.
    for (EnemyRecord& e : enemies) {
      e.x = 200;
      e.y = 200;
    }
    ResetHills();
    ResetMatchRecords();
    matchFlag = FlagRecord{.active = 1, .x = 0, .y = 0, .carrier = -1};
    ResetLevelLoad();
    ResetSession();
    netInGame = 1;
    netIsHost = 1;
  }
  // Also brings the actor to life, so a test that needs a dead player has to set state to 0 after
  // this call.
  static void Place(ActorRecord& actor, int x, int y) {
    actor.x = x;
    actor.y = y;
    actor.state = 1;
  }
  static std::uint16_t Back(int x, int y) { return backSurface->Row(y)[x]; }
  // The right and bottom bounds are exclusive, and a single pixel that differs from the background
  // is enough.
  static bool BandDrawn(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Back(x, y) != kBackground) return true;
    return false;
  }

  IDirectDrawSurface7* savedFlagImage_ = nullptr;
};

// ---- Sites ----

void SolidFloor(int fromColumn, int toColumn, int row) {
  // Both end columns are included: columns 10 to 13 give four cells, the width of one hill.
  for (int c = fromColumn; c <= toColumn; ++c) level.tileType[c][row] = SOLID;
}

// A site is four cells wide and four high, with its floor in the row below. For column 10, row 5
// that means floor cells 10 to 13 in row 9, and side cells 9 and 14 in the same row. A full floor
// gives 72; each side then adds 2 when open, 3 when it is a ladder and nothing when solid, which
// makes 76, 78 and 72.
TEST_F(HillsTest, ASiteScoresItsFloorItsSidesAndItsCells) {
  struct Case {
    const char* what;
    void (*build)();
    int column, row, score;
  };
  // The sites at columns 1 and 35 have a full floor and open sides too, yet stay at 72, because a
  // site this close to the field's edge earns nothing for its sides.
  const Case cases[] = {
      {"no solid floor", [] {}, 10, 5, 0},
      {"two floor cells solid", [] { SolidFloor(10, 11, 9); }, 10, 5, 56},
      {"a full floor, open sides", [] { SolidFloor(10, 13, 9); }, 10, 5, 76},
      {"a full floor, ladder sides",
       [] {
         SolidFloor(10, 13, 9);
         level.tileType[9][9] = LADDER;
         level.tileType[14][9] = LADDER;
       },
       10, 5, 78},
      {"a full floor, solid sides", [] { SolidFloor(9, 14, 9); }, 10, 5, 72},
      {"a full floor at column 1 takes no side bonus", [] { SolidFloor(1, 4, 9); }, 1, 5, 72},
      {"a full floor at column 35 takes no side bonus", [] { SolidFloor(35, 38, 9); }, 35, 5, 72},
      {"cells inside: solid, ladder, bar, deadly",
       [] {
         // Each changed cell sits in its own column and row of the site, so all four must be
         // visited to reach 73: the solid cell costs 2, ladder and bar add 1 each, the deadly cell
         // costs 3.
         SolidFloor(10, 13, 9);
         level.tileType[10][5] = SOLID;
         level.tileType[11][6] = LADDER;
         level.tileType[12][7] = MONKEY_BAR;
         level.tileFlags[13][8] = TILE_FLAG_KILL;
       },
       10, 5, 76 - 2 + 1 + 1 - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    c.build();
    EXPECT_EQ(ScoreHillSite(level, c.column, c.row), c.score);
  }
}

TEST_F(HillsTest, PlacementTakesOnlyAboveAverageSitesAndAlwaysEnds) {
  struct Case {
    const char* what;
    void (*build)();
    int x, y;
  };
  const Case cases[] = {
      // Only the field floor is solid: every positive site scores 72, so no
      // site beats the average and the first best one is taken.
      {"every site alike", [] {}, 0, 16 * 25},
      {"no floor at all",
       [] {
         // Runs after the loop below has laid the floor, and takes it away again. With no site
         // left to choose, PlaceHill must still return, and it puts the hill at 0,0.
         for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS - 1] = EMPTY;
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    for (int col = 0; col < LEVEL_COLUMNS; ++col) level.tileType[col][LEVEL_ROWS - 1] = SOLID;
    c.build();
    // Every field starts away from its expected result, so a value PlaceHill fails to write shows
    // up. The owner alone must survive the move.
    hills[0] = HillZone{.active = 1, .owner = 3, .progress = 40, .awayTicks = 12, .x = 320, .y = 320};
    PlaceHill(level, 0);
    EXPECT_EQ(hills[0].x, c.x);
    EXPECT_EQ(hills[0].y, c.y);
    EXPECT_EQ(hills[0].progress, 0);
    EXPECT_EQ(hills[0].awayTicks, 0);
    EXPECT_EQ(hills[0].owner, 3);
  }
}

TEST_F(HillsTest, ARandomPlacementTakesOnlySitesAboveTheAverage) {
  // Sites overlapping the platform score 53 to 76; the average is 58.
  SolidFloor(20, 23, 12);
  ScoreHillSites(level);
  // The platform fills columns 20 to 23, so sites starting at columns 17 to 23 cover 1, 2, 3, 4,
  // 3, 2 and 1 of its cells: seven in all. Only column 20 has a full floor, and with open sides it
  // scores 76.
  EXPECT_EQ(hillSiteCount, 7);
  EXPECT_EQ(hillSiteAverage, 58);
  EXPECT_EQ(hillSiteMaximum, 76);
  bool bestTaken = false;
  // One draw proves little about a random choice. Every seed must give a site strictly above the
  // average, and at least one of the forty must give the best site, so the best is not shut out.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    PlaceHill(level, 1);
    const int score = ScoreHillSite(level, hills[1].x / 16, hills[1].y / 16);
    EXPECT_GT(score, hillSiteAverage) << seed;
    bestTaken = bestTaken || (hills[1].x == 16 * 20 && hills[1].y == 16 * 8);
  }
  EXPECT_TRUE(bestTaken);
  EXPECT_EQ(hills[0].x, 0);  // the other hill is left alone
}

// ---- The hill ----

TEST_F(HillsTest, ThePointPeriodFollowsTheExtraEnemies) {
  struct Case {
    int normal, bombers, ticks;
  };
  // Each normal extra enemy shortens the period by 75 ticks and each bomber lengthens it by 75:
  // 1500 - 4 * 75 = 1200 and 1500 + 4 * 75 = 1800.
  for (const Case& c : {Case{0, 0, 1500}, Case{4, 0, 1200}, Case{0, 4, 1800}}) {
    playerSetups[0].extraEnemies = c.normal;
    playerSetups[1].extraEnemies = c.bombers;
    EXPECT_EQ(HillPointPeriod(), c.ticks) << c.normal << " " << c.bombers;
  }
}

TEST_F(HillsTest, ThePointPeriodStaysAtLeastATickForAnySetup) {
  // Setups from presets and peers: 20 or more extra enemies, negative
  // bombers, and the extremes of the wire's integers.
  struct Case {
    int normal, bombers, ticks;
  };
  // Nineteen enemies leave 1500 - 19 * 75 = 75 ticks; twenty would leave 0, which is raised to 1.
  // The last four rows overflow an int when multiplied by 75, so the result has to be held between
  // 1 and INT_MAX rather than wrap round.
  const Case cases[] = {
      {19, 0, 75},
      {20, 0, 1},
      {21, 0, 1},
      {0, -20, 1},
      {INT_MAX, 0, 1},
      {0, INT_MIN, 1},
      {INT_MIN, 0, INT_MAX},
      {0, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    playerSetups[0].extraEnemies = c.normal;
    playerSetups[1].extraEnemies = c.bombers;
    EXPECT_EQ(HillPointPeriod(), c.ticks) << c.normal << " " << c.bombers;
  }

  // With a period of a tick the owner scores once a frame, not more, and
  // the bar stays within the zone.
  playerSetups[0].extraEnemies = 25;
  playerSetups[1].extraEnemies = 0;
  hills[0] = HillZone{.active = 1, .owner = 2, .progress = 0, .awayTicks = 0, .x = 160, .y = 160};
  Place(players[1], 180, 180);
  // Owner 2 is not the local player, so the points do not move the hill here and players[1] stays
  // in the zone for all three frames.
  for (int i = 0; i < 3; ++i) hills[0].UpdateHillZone();
  EXPECT_EQ(matchStats[1].hillCaptures, 3);
  // A count left from a longer period draws a full bar, no wider.
  ClearSurface(backSurface, kBackground);
  hills[0] = HillZone{.active = 1, .owner = 2, .progress = 1000000, .awayTicks = 0, .x = 160, .y = 160};
  hills[0].UpdateHillZone();
  // A full bar is 64 pixels, columns 160 to 223; column 224 is the first one outside the zone.
  EXPECT_EQ(Back(160 + 63, 163), 0xFFFF);
  EXPECT_EQ(Back(160 + 64, 163), kBackground);
}

TEST_F(HillsTest, TheLocalPlayerAloneInAFreeZoneClaimsIt) {
  struct Case {
    const char* what;
    int inGame, host, local;
    bool otherInZone, enemyInZone;
    int owner;
  };
  // Only the host's own claim sets the owner at once. A client leaves it at 0 and waits for the
  // answer, and outside a session nothing is claimed at all.
  const Case cases[] = {
      {"the host alone", 1, 1, 0, false, false, 1},
      {"the host beside another player", 1, 1, 0, true, false, 0},
      {"the host beside an active enemy", 1, 1, 0, false, true, 0},
      {"a client waits for the host", 1, 0, 2, false, false, 0},
      {"outside a session", 0, 0, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    netInGame = c.inGame;
    netIsHost = c.host;
    localPlayerIndex = c.local;
    hills[0] = HillZone{.active = 1, .owner = 0, .progress = 33, .awayTicks = 0, .x = 160, .y = 160};
    Place(players[c.local], 180, 180);
    if (c.otherInZone) Place(players[c.local == 0 ? 1 : 0], 200, 200);
    if (c.enemyInZone) enemies[3].state = 1;
    hills[0].UpdateHillZone();
    EXPECT_EQ(hills[0].owner, c.owner);
    // A claim clears the old count of 33 even on the client, where the owner has not changed yet.
    // Where no claim is made, the 33 stays.
    const bool claimed = c.inGame == 1 && !c.otherInZone && !c.enemyInZone;
    // The host's claim scores its first tick in the same frame.
    EXPECT_EQ(hills[0].progress, claimed ? (c.owner != 0 ? 1 : 0) : 33);
  }
}

TEST_F(HillsTest, AnOwnerAloneScoresAndOthersInTheZoneHoldTheCount) {
  struct Case {
    const char* what;
    bool otherInZone;
    int enemyState;
    int progress;
  };
  // Only an enemy in state 1 contests the zone; state 2 does not. A contested count is held at
  // 100, not lost, and awayTicks drops from 30 to 0 in every case because the owner is present.
  const Case cases[] = {
      {"alone", false, 0, 101},
      {"with another player", true, 0, 100},
      {"with an active enemy", false, 1, 100},
      {"with a respawning enemy", false, 2, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    hills[0] = HillZone{.active = 1, .owner = 2, .progress = 100, .awayTicks = 30, .x = 160, .y = 160};
    Place(players[1], 180, 180);
    if (c.otherInZone) Place(players[3], 215, 215);
    enemies[0].state = c.enemyState;
    hills[0].UpdateHillZone();
    EXPECT_EQ(hills[0].progress, c.progress);
    EXPECT_EQ(hills[0].awayTicks, 0);
    EXPECT_EQ(hills[0].owner, 2);
  }
}

// Both instances count the point and clear the progress, but the new site is a random choice, so
// only the owner's instance makes it and the other keeps the hill where it was.
TEST_F(HillsTest, APointMovesTheHillOnlyOnTheOwnersInstance) {
  for (const int local : {0, 1}) {
    SCOPED_TRACE(local);
    ResetWorld();
    localPlayerIndex = local;
    netIsHost = local == 0 ? 1 : 0;
    SolidFloor(20, 23, 12);
    // Two ticks short of the 1500-tick period: the first update must stop at 1499, and the second
    // scores.
    hills[0] = HillZone{.active = 1, .owner = 1, .progress = 1498, .awayTicks = 0, .x = 160, .y = 160};
    Place(players[0], 180, 180);
    hills[0].UpdateHillZone();
    EXPECT_EQ(hills[0].progress, 1499);
    EXPECT_EQ(matchStats[0].hillCaptures, 0);
    hills[0].UpdateHillZone();
    EXPECT_EQ(hills[0].progress, 0);
    EXPECT_EQ(matchStats[0].hillCaptures, 1);
    EXPECT_EQ(hills[0].owner, 1);
    if (local == 0) {
      EXPECT_EQ(hills[0].y, 16 * 8);
      EXPECT_GT(ScoreHillSite(level, hills[0].x / 16, hills[0].y / 16), hillSiteAverage);
    } else {
      EXPECT_EQ(hills[0].x, 160);
      EXPECT_EQ(hills[0].y, 160);
    }
  }
}

TEST_F(HillsTest, AnOwnerAwayFor750TicksLosesTheHill) {
  hills[0] = HillZone{.active = 1, .owner = 1, .progress = 500, .awayTicks = 0, .x = 160, .y = 160};
  Place(players[0], 400, 400);
  for (int t = 0; t < 749; ++t) hills[0].UpdateHillZone();
  EXPECT_EQ(hills[0].awayTicks, 749);
  EXPECT_EQ(hills[0].owner, 1);
  // Coming back one tick before the limit clears awayTicks but keeps the progress, which goes on
  // from 500 to 501. The 750 ticks therefore have to be unbroken.
  Place(players[0], 180, 180);
  hills[0].UpdateHillZone();
  EXPECT_EQ(hills[0].owner, 1);
  EXPECT_EQ(hills[0].progress, 501);
  EXPECT_EQ(hills[0].awayTicks, 0);

  Place(players[0], 400, 400);
  for (int t = 0; t < 750; ++t) hills[0].UpdateHillZone();
  EXPECT_EQ(hills[0].owner, 0);
  EXPECT_EQ(hills[0].progress, 0);
  EXPECT_EQ(hills[0].awayTicks, 0);
}

TEST_F(HillsTest, TheZoneShowsWhoHoldsItAndTheProgress) {
  // The owner's update adds a tick, giving 751, and 751 * 64 / 1500 is 32 whole pixels, columns
  // 160 to 191.
  hills[0] = HillZone{.active = 1, .owner = 2, .progress = 750, .awayTicks = 0, .x = 160, .y = 160};
  Place(players[1], 180, 180);
  hills[0].UpdateHillZone();
  EXPECT_EQ(Back(161, 200), 0xF800);  // someone else's hill: red outline
  EXPECT_EQ(Back(160 + 31, 163), 0xFFFF);  // 751 of 1500: 32 pixels of bar
  EXPECT_NE(Back(160 + 33, 163), 0xFFFF);

  ClearSurface(backSurface, kBackground);
  hills[0].owner = 1;
  Place(players[1], 400, 400);
  Place(players[0], 180, 180);
  hills[0].UpdateHillZone();
  EXPECT_EQ(Back(161, 200), 0x1FE0);  // the local player's: green
}

TEST_F(HillsTest, AnOwnerNumberNamingNoPlayerIsNoOwner) {
  // Nobody stands in the zone, so a real owner would gain an away tick here. Both counts staying
  // put shows that the number is checked before it is used to find a player.
  for (const int owner : {5, -3}) {
    hills[0] = HillZone{.active = 1, .owner = owner, .progress = 7, .awayTicks = 0, .x = 160, .y = 160};
    hills[0].UpdateHillZone();
    EXPECT_EQ(hills[0].progress, 7);
    EXPECT_EQ(hills[0].awayTicks, 0);
  }
}

// ---- The flag ----

TEST_F(HillsTest, ALyingFlagFallsThroughEverythingButSolidCells) {
  level.tileType[10][12] = LADDER;
  level.tileType[10][13] = LADDER;
  level.tileType[10][20] = SOLID;
  matchFlag.x = 160;
  matchFlag.y = 176;
  // The flag falls a pixel a tick, so the 128 pixels from 176 to 304 fit well within 200 updates
  // and the rest show that it stays put on the solid cell.
  for (int t = 0; t < 200; ++t) matchFlag.UpdateFlag(0);
  EXPECT_EQ(matchFlag.y, 16 * 19);
  EXPECT_EQ(matchFlag.carrier, -1);
}

TEST_F(HillsTest, AFlagDroppedAtTheRightEdgeFallsToTheFloor) {
  // The cell just past column 39 must not be read: here it would seem solid.
  level.holeTimer[0][10] = SOLID;
  // A flag here covers pixels 636 to 651, so its right part reaches into column 40, which the
  // field does not have.
  matchFlag.x = 636;
  matchFlag.y = 100;
  for (int t = 0; t < 400; ++t) matchFlag.UpdateFlag(1);
  EXPECT_EQ(matchFlag.y, 16 * LEVEL_ROWS - 16);
}

TEST_F(HillsTest, TheHostMovesAFlagOffADeadlyCell) {
  struct Case {
    const char* what;
    int host, spawnCount;
    int x, y;
  };
  const Case cases[] = {
      {"host with a spawn column", 1, 1, 16 * 7, 0},
      {"host without spawn columns", 1, 0, 160, 448},
      {"a client leaves it", 0, 1, 160, 448},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    netIsHost = c.host;
    localPlayerIndex = c.host == 1 ? 0 : 1;
    spawnColumns[0] = 7;
    spawnColumnCount = c.spawnCount;
    level.tileType[10][29] = SOLID;
    level.tileFlags[10][28] = TILE_FLAG_KILL;
    matchFlag.x = 160;
    // One pixel above the deadly cell, so a single update lands the flag at 448, the top of row
    // 28, and triggers the check. The host then sends it to the top of spawn column 7; without a
    // spawn column it has to stay.
    matchFlag.y = 447;
    matchFlag.UpdateFlag(0);
    EXPECT_EQ(matchFlag.x, c.x);
    EXPECT_EQ(matchFlag.y, c.y);
    EXPECT_EQ(matchFlag.carrier, -1);
  }
}

TEST_F(HillsTest, OnlyALivingLocalPlayerOnTheHostTakesTheFlag) {
  struct Case {
    const char* what;
    int inGame, host, local, state;
    int carrier;
  };
  // Unlike a hill, the flag can be taken outside a session. On a client the carrier stays -1 until
  // the host answers.
  const Case cases[] = {
      {"the host", 1, 1, 0, 1, 0},
      {"outside a session", 0, 0, 0, 1, 0},
      {"a dead host", 1, 1, 0, 0, -1},
      {"a client asks the host", 1, 0, 2, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    netInGame = c.inGame;
    netIsHost = c.host;
    localPlayerIndex = c.local;
    matchFlag.x = 100;
    matchFlag.y = 100;
    // Keeps the flag from falling, so it is still at 100,100 when the player at 108,100 touches
    // it.
    level.tileType[6][7] = SOLID;
    Place(players[c.local], 108, 100);
    players[c.local].state = c.state;
    matchFlag.UpdateFlag(0);
    EXPECT_EQ(matchFlag.carrier, c.carrier);
  }
}

TEST_F(HillsTest, ACarriedFlagFollowsItsCarrierAndCountsItsTime) {
  struct Case {
    const char* what;
    int carrier, facing, x;
  };
  // The flag rides 8 pixels above the carrier's position, and 12 to the right when facing right,
  // on foot or on a bar. Any other facing here adds nothing.
  const Case cases[] = {
      {"local, facing right", 0, FACING_RIGHT, 212},
      {"local, on a bar facing right", 0, FACING_BAR_RIGHT, 212},
      {"local, facing left", 0, FACING_LEFT, 200},
      {"remote, climbing", 2, FACING_CLIMB, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    matchFlag.carrier = c.carrier;
    Place(players[c.carrier], 200, 150);
    players[c.carrier].facing = c.facing;
    // Two updates show that the offset is taken from the carrier anew each time and does not add
    // up, while flagTicks gains one per update.
    matchFlag.UpdateFlag(0);
    matchFlag.UpdateFlag(0);
    EXPECT_EQ(matchFlag.x, c.x);
    EXPECT_EQ(matchFlag.y, 142);
    EXPECT_EQ(matchStats[c.carrier].flagTicks, 2);
    EXPECT_EQ(matchFlag.carrier, c.carrier);
  }
}

TEST_F(HillsTest, OnlyTheLocalCarriersDeathDropsTheFlag) {
  matchFlag.carrier = 0;
  Place(players[0], 200, 150);
  players[0].state = 0;
  matchFlag.UpdateFlag(0);
  EXPECT_EQ(matchFlag.carrier, -1);

  // A remote carrier's death is left to that player's own instance. Until word of it arrives the
  // flag stays carried and its time still counts.
  matchFlag.carrier = 1;
  Place(players[1], 300, 150);
  players[1].state = 0;
  matchFlag.UpdateFlag(0);
  EXPECT_EQ(matchFlag.carrier, 1);
  EXPECT_EQ(matchStats[1].flagTicks, 1);
}

TEST_F(HillsTest, ACarrierNumberNamingNoPlayerLeavesTheFlagLying) {
  matchFlag.carrier = 9;
  matchFlag.x = 100;
  matchFlag.y = 100;
  matchFlag.UpdateFlag(0);
  // Treated as lying, the flag falls one pixel; nobody's flagTicks are touched, though the odd
  // number itself is kept.
  EXPECT_EQ(matchFlag.y, 101);
  EXPECT_EQ(matchFlag.carrier, 9);
}

TEST_F(HillsTest, TheCarriedTimeReadsMinutesAndTwoDigitSeconds) {
  struct Case {
    int ticks;
    const char* text;
  };
  // There are 75 ticks to a second and part seconds are dropped, so 74 ticks still read 0:00, and
  // 65 * 75 gives 1 minute and 5 seconds.
  for (const Case& c : {Case{0, "0:00"}, Case{74, "0:00"}, Case{65 * 75, "1:05"}, Case{59 * 75, "0:59"},
                        Case{600 * 75, "10:00"}}) {
    char text[16];
    FormatFlagTime(c.ticks, text, sizeof(text));
    EXPECT_STREQ(text, c.text) << c.ticks;
  }
}

TEST_F(HillsTest, TheCarriedTimeStandsAboveTheCarrierUnlessItIsNearTheTop) {
  struct Case {
    int y;
    int textTop, otherTop;
  };
  // The text starts 22 pixels above the carrier's y, or 16 below it near the top: 100 - 22 = 78
  // and 64 + 16 = 80. The other band of each case must stay empty. The flag itself, drawn from y -
  // 8 to y + 7, touches neither.
  for (const Case& c : {Case{100, 78, 116}, Case{64, 80, 42}}) {
    SCOPED_TRACE(c.y);
    ResetWorld();
    ClearSurface(backSurface, kBackground);
    matchFlag.carrier = 0;
    Place(players[0], 300, c.y);
    matchFlag.UpdateFlag(1);
    EXPECT_TRUE(BandDrawn(290, c.textTop, 326, c.textTop + 8));
    EXPECT_FALSE(BandDrawn(290, c.otherTop, 326, c.otherTop + 8));
  }
}

TEST_F(HillsTest, TheFlagIsCutAtTheFieldEdges) {
  struct Case {
    int x;
    int screenX;
    std::uint16_t pixel;
  };
  for (const Case& c : {Case{-4, 0, FlagPixel(4)}, Case{636, 639, FlagPixel(3)}, Case{636, 640, kBackground},
                        Case{100, 100, FlagPixel(0)}}) {
    ClearSurface(backSurface, kBackground);
    // Puts a ledge at pixel 128 under both columns the flag may cover, so it stays at 112 and
    // screen row 120 cuts through it. A column outside the field is replaced by column 0 to keep
    // the index in range.
    level.tileType[c.x < 0 ? 0 : c.x / 16][8] = SOLID;
    level.tileType[(c.x + 15) / 16 < LEVEL_COLUMNS ? (c.x + 15) / 16 : 0][8] = SOLID;
    matchFlag.x = c.x;
    matchFlag.y = 112;
    matchFlag.UpdateFlag(0);
    EXPECT_EQ(Back(c.screenX, 120), c.pixel) << c.x << " at " << c.screenX;
  }
}

// What the hill and the flag tell the other instances: each event queues
// its frame with the position it has then.
TEST_F(HillsTest, ClaimsReleasesMovesAndDropsAreSentToThePeers) {
  using Frame = std::vector<BYTE>;
  const auto frame = [](BYTE kind, std::vector<std::int32_t> values) {
    // A frame is five header bytes, the kind, the payload length in bytes and three zeros,
    // followed by each value as four bytes, lowest first. Four values give a length of 16 and 21
    // bytes in all.
    Frame bytes{kind, static_cast<BYTE>(4 * values.size()), 0, 0, 0};
    for (const std::int32_t v : values) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return bytes;
  };
  // Takes the whole queue, so a leftover or extra frame fails the comparison too; this is why the
  // queue is emptied before each event.
  const auto queued = [] { return Frame(sendQueue, sendQueue + sendQueueLength); };
  const auto freshHill = [] {
    hills[1] = HillZone{.active = 1, .owner = 0, .progress = 0, .awayTicks = 0, .x = 160, .y = 160};
  };

  // Claims: the host takes the hill, a client asks for it.
  for (const int local : {0, 2}) {
    ResetWorld();
    ResetSendQueue();
    netIsHost = local == 0 ? 1 : 0;
    localPlayerIndex = local;
    freshHill();
    Place(players[local], 180, 180);
    hills[1].UpdateHillZone();
    // The values are the hill's index, a state and the position. The state is 10 for the host's
    // own claim and 2 when player index 2 asks.
    EXPECT_EQ(queued(), frame(MSG_HILL_STATE, {1, local == 0 ? 10 : 2, 160, 160})) << local;
  }

  // The owner away for 750 ticks frees the hill everywhere.
  ResetWorld();
  ResetSendQueue();
  // One tick short of the limit, so a single update releases it; the owner, players[2], is parked
  // far away.
  hills[1] = HillZone{.active = 1, .owner = 3, .progress = 0, .awayTicks = 749, .x = 96, .y = 32};
  hills[1].UpdateHillZone();
  EXPECT_EQ(queued(), frame(MSG_HILL_STATE, {1, 0, 96, 32}));

  // A move tells the new site.
  ResetWorld();
  ResetSendQueue();
  SolidFloor(20, 23, 12);
  PlaceHill(level, 0);
  EXPECT_EQ(queued(), frame(MSG_HILL_STATE, {0, 0, hills[0].x, hills[0].y}));

  // The flag: the host takes it, a client asks for it.
  for (const int local : {0, 3}) {
    ResetWorld();
    ResetSendQueue();
    netIsHost = local == 0 ? 1 : 0;
    localPlayerIndex = local;
    matchFlag.x = 100;
    matchFlag.y = 100;
    level.tileType[6][7] = SOLID;
    Place(players[local], 108, 100);
    matchFlag.UpdateFlag(0);
    // The flag's frame has no index, just state and position. The host again sends 10, and player
    // index 3 asks with 7.
    EXPECT_EQ(queued(), frame(MSG_FLAG_STATE, {local == 0 ? 10 : 7, 100, 100})) << local;
  }

  // The local carrier's death drops it where the carrier fell.
  ResetWorld();
  ResetSendQueue();
  matchFlag.carrier = 0;
  Place(players[0], 200, 150);
  players[0].state = 0;
  matchFlag.UpdateFlag(0);
  // The flag lay at 0,0 before the update, so 200,142 shows that the position sent is the
  // carrier's and not the old one.
  EXPECT_EQ(queued(), frame(MSG_FLAG_STATE, {0, 200, 142}));

  // The host moves it off a deadly cell, and places it for a match.
  ResetWorld();
  ResetSendQueue();
  spawnColumns[0] = 7;
  spawnColumnCount = 1;
  level.tileType[10][29] = SOLID;
  level.tileFlags[10][28] = TILE_FLAG_KILL;
  matchFlag.x = 160;
  matchFlag.y = 447;
  matchFlag.UpdateFlag(0);
  EXPECT_EQ(queued(), frame(MSG_FLAG_STATE, {0, 16 * 7, 0}));
  ResetSendQueue();
  // Gives the match a flag time limit so that SetUpHillAndFlag places the flag. The spawn column
  // set above is still in force, hence the same position, and no hill frame is queued beside it.
  playerSetups[2].flagTimeLimit = 4500;
  SetUpHillAndFlag(level);
  EXPECT_EQ(queued(), frame(MSG_FLAG_STATE, {0, 16 * 7, 0}));
  // TearDown does not call ResetSendQueue itself, so the last frame is dropped here.
  ResetSendQueue();
}

}  // namespace
