/*
 * Drives the update methods for gold, gas cans, ropes, the power-up item and hatchets one frame at
 * a time, then checks the globals they change: item state, player and enemy records, match
 * statistics, drawn pixels, the message log, sounds and the send queue. A typical test resets the
 * world, chooses single player, host or client, places actors by pixel, calls an update and reads
 * the result. Because the records are shared globals, a loop over cases needs a reset before each
 * one, and the match role must be set after that reset. Many positions sit one pixel either side
 * of a limit, so they pin down box sizes and comparisons exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/cheats.h"
#include "game/actor.h"
#include "game/messageLog.h"
#include "game/particles.h"
#include "game/pickups.h"
#include "host/ddraw.h"
#include "host/dsound.h"
#include "host/random.h"
#include "levels/level.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "tests/testSupport.h"

namespace {

// Each picture cell is filled with its own value, so a drawn pixel tells
// which cell was drawn.
std::uint16_t CellPixel(int column, int row) { return static_cast<std::uint16_t>(0x0100 + 16 * row + column); }

// Fills the picture in 16-pixel cells by integer division: pixel (47, 20) lies in column 2, row 1
// and gets 0x0100 + 16 + 2 = 0x0112. Rows stay distinct as long as a picture has at most 16
// columns; the widest here has four.
IDirectDrawSurface7* CellImage(int width, int height) {
  IDirectDrawSurface7* image = CreateImageSurface(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->Row(y)[x] = CellPixel(x / 16, y / 16);
  return image;
}

// Lies below 0x0100, the smallest value CellPixel returns, so an untouched background pixel cannot
// be mistaken for a drawn one.
constexpr std::uint16_t kBackground = 0x0005;

// An empty level, empty tables, everyone far away and dead, single player;
// the pictures and the seven effects loaded, each effect at its own rate so
// that a channel's frequency tells which effect it plays.
class PickupTest : public testSupport::FontFixture {
 protected:
  // Picture sizes follow the cells the tests look up: 64 by 16 gives four animation frames in a
  // row, and 64 by 80 gives four frames for each of five power-up kinds. The fixed random seed
  // makes the gold pauses repeat from run to run.
  void SetUp() override {
    FontFixture::SetUp();
    goldBarImage = CellImage(64, 16);
    gasCanImage = CellImage(16, 16);
    ropeImage = CellImage(16, 16);
    powerupsImage = CellImage(64, 80);
    hatchetImage = CellImage(64, 16);
    messageLogSurface = CreateImageSurface(144, 184);
    ResetMessageLog();
    ClearSurface(backSurface, kBackground);
    ResetWorld();
    effects_.Load();
    SeedRandom(4321);
  }
  void TearDown() override {
    effects_.Release();
    ResetWorld();
    ResetMessageLog();
    FontFixture::TearDown();
  }
  // An empty field on its solid floor, everyone parked out of the way.
  static void ResetWorld() {
    // The resets come before the parking and the floor, since they would otherwise undo them. x
    // 600 is far from the spots where the tests put items next to actors, so an actor takes part
    // just when a test places it.
    ResetLevel();
    for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = SOLID;
    ResetActors();
    for (ActorRecord& p : players) p.x = 600;
    for (EnemyRecord& e : enemies) e.x = 600;
    ResetPickups();
    ResetMatchRecords();
    respawnItems = 0;
    ResetSession();
    ClearParticles();
  }
  // Sets the role through three globals that must agree: the host is local player 0, a client is
  // local player 1. Call it after ResetWorld, whose session reset puts the game back to single
  // player.
  static void Match(bool host) {
    netInGame = 1;
    netIsHost = host ? 1 : 0;
    localPlayerIndex = host ? 0 : 1;
  }
  // State 1 makes the actor active. The connected flag is not touched, so tests that want players
  // 1 to 3 to take part set it themselves.
  static void Place(ActorRecord& actor, int x, int y) {
    actor.x = x;
    actor.y = y;
    actor.state = 1;
  }
  static DWORD RateOf(int id) { return testSupport::TestSoundEffects::EffectTestRate(id); }
  // The effects played so far, by the rate of each taken channel.
  static std::vector<int> SoundsPlayed() { return testSupport::TestSoundEffects::Played(); }
  static std::uint16_t Back(int x, int y) { return backSurface->Row(y)[x]; }

  testSupport::ScopedWorkDir dir_;
  testSupport::TestSoundEffects effects_;
};

// ---- Gold ----

GoldPiece& LyingGold(int x, int y) {
  // Overwrites slot 0 and hands back a reference to the global record, so a test sees what the
  // update writes. State 1 is lying on the field; an enemy's pickup turns it into 2 and a player's
  // into 0.
  goldPieces[0] = GoldPiece{.state = 1, .frame = 0, .tick = 0, .x = x, .y = y};
  return goldPieces[0];
}

TEST_F(PickupTest, AnEnemyTakesGoldOnlyStandingOnARowWithFreeHands) {
  struct Case {
    const char* what;
    int enemyX, enemyY, carries;
    bool takes;
  };
  // The piece covers x 100 to 115. An enemy at 115 shares one pixel column with it and takes it,
  // one at 116 shares none. Row 96 is 6 * 16, a row boundary; 90 is not, so overlapping boxes
  // alone are not enough.
  const Case cases[] = {
      {"standing on the row", 100, 96, 0, true},
      {"a box edge 15 pixels off", 115, 96, 0, true},
      {"boxes 16 pixels apart", 116, 96, 0, false},
      {"between rows", 100, 90, 0, false},
      {"already carrying", 100, 96, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // ResetWorld does not free the sound channels. Without this, the sound of an earlier taking
    // case would still be listed when a later case expects silence.
    for (SoundRecord& channel : soundChannels) channel.inUse = 0;
    GoldPiece& gold = LyingGold(100, 96);
    Place(enemies[0], c.enemyX, c.enemyY);
    enemies[0].carriesGold = c.carries;
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, c.takes ? 2 : 1);
    EXPECT_EQ(enemies[0].carriesGold, c.takes ? 1 : c.carries);
    EXPECT_EQ(SoundsPlayed(), c.takes ? std::vector<int>{SOUND_GOLD} : std::vector<int>{});
  }
}

// Enemy 5 stands exactly on the piece and is placed first, while enemy 2 is four pixels off. Enemy
// 2 still wins, so neither distance nor order of placement decides. Enemy 1 has a lower index but
// is in state 2, and is passed over.
TEST_F(PickupTest, OfTwoEnemiesOnOnePieceTheLowerIndexTakesIt) {
  GoldPiece& gold = LyingGold(100, 96);
  Place(enemies[5], 100, 96);
  Place(enemies[2], 104, 96);
  Place(enemies[1], 100, 96);
  enemies[1].state = 2;  // killed: passes over nothing
  gold.UpdateGoldPiece();
  EXPECT_EQ(gold.state, 2);
  EXPECT_EQ(enemies[1].carriesGold, 0);
  EXPECT_EQ(enemies[2].carriesGold, 1);
  EXPECT_EQ(enemies[5].carriesGold, 0);
}

// An enemy, player 0 and the client's own player 1 all stand on the piece, yet one update changes
// nothing and plays nothing. A client must not guess the outcome, or its state could differ from
// the host's.
TEST_F(PickupTest, OnAClientTheHostDecidesWhatEnemiesAndPlayersTake) {
  Match(false);
  GoldPiece& gold = LyingGold(100, 96);
  Place(enemies[0], 100, 96);
  Place(players[0], 100, 96);
  Place(players[1], 100, 96);
  players[1].connected = 1;
  gold.UpdateGoldPiece();
  EXPECT_EQ(gold.state, 1);
  EXPECT_EQ(enemies[0].carriesGold, 0);
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(PickupTest, PlayerZeroCollectsWithHisFifteenBox) {
  struct Case {
    const char* what;
    int playerX, playerY;
    bool takes;
  };
  // The player's box is 15 pixels and the piece's 16, which makes the reach lopsided. From the
  // left, 86 + 15 = 101 passes the piece's edge at 100, but 85 + 15 = 100 only touches it. From
  // the right, 115 is still inside 100 + 16 = 116. Above, 81 + 15 = 96 only touches.
  const Case cases[] = {
      {"on it", 100, 96, true},
      {"14 pixels to the left", 86, 96, true},
      {"15 pixels to the left", 85, 96, false},
      {"15 pixels above", 100, 81, false},
      {"15 pixels to the right", 115, 96, true},
      {"16 pixels to the right", 116, 96, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    GoldPiece& gold = LyingGold(100, 96);
    Place(players[0], c.playerX, c.playerY);
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, c.takes ? 0 : 1);
  }
  // The channels are not freed between cases here, so the list holds one sound for each of the
  // three cases that take the gold.
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_GOLD, SOUND_GOLD, SOUND_GOLD}));
}

TEST_F(PickupTest, TheGoldBarIsHonouredOnlyInAMatch) {
  struct Case {
    const char* what;
    int inMatch, flag;
    bool takes;
  };
  // The same flag value 1 gives opposite results: ignored in single player, binding on the host.
  // Code that reads goldLimitFlag therefore has to look at netInGame as well.
  const Case cases[] = {
      {"single player, flag set", 0, 1, true},
      {"host, flag clear", 1, 0, true},
      {"host, flag set", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(true);
    GoldPiece& gold = LyingGold(100, 96);
    Place(players[0], 100, 96);
    players[0].goldLimitFlag = c.flag;
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, c.takes ? 0 : 1);
  }
}

// Runs each case for players 1 to 3, all connected and standing on the piece. Single player
// refuses them even so, because outside a match only player 0 collects.
TEST_F(PickupTest, OtherPlayersCollectOnTheHostOfAMatchOnly) {
  struct Case {
    const char* what;
    int inMatch, flag;
    bool takes;
  };
  const Case cases[] = {
      {"single player", 0, 0, false},
      {"host", 1, 0, true},
      {"host, barred from gold", 1, 1, false},
  };
  for (int p = 1; p < PLAYER_COUNT; ++p) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", player " + std::to_string(p));
      ResetWorld();
      if (c.inMatch) Match(true);
      GoldPiece& gold = LyingGold(100, 96);
      Place(players[p], 100, 96);
      players[p].connected = 1;
      players[p].goldLimitFlag = c.flag;
      gold.UpdateGoldPiece();
      EXPECT_EQ(gold.state, c.takes ? 0 : 1);
    }
  }
}

TEST_F(PickupTest, TheHostCountsTheGoldEachPlayerFinds) {
  Match(true);
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    SCOPED_TRACE(p);
    // Parks the earlier collectors again. Left where they were, a lower index would take the new
    // piece before player p, and the count for p would stay 0.
    for (ActorRecord& other : players) other.x = 600;
    GoldPiece& gold = LyingGold(100, 96);
    Place(players[p], 100, 96);
    players[p].connected = 1;
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, 0);
    EXPECT_EQ(matchStats[p].goldFound, 1);
  }
  // Only the host's own find shows in the popup.
  EXPECT_EQ(statPopup.icon, 3);
  EXPECT_EQ(statPopup.value, 1);

  ResetWorld();  // single player counts nothing
  GoldPiece& gold = LyingGold(100, 96);
  Place(players[0], 100, 96);
  gold.UpdateGoldPiece();
  EXPECT_EQ(gold.state, 0);
  EXPECT_EQ(matchStats[0].goldFound, 0);
  // y 480 is the popup's resting place, just below a 480-line screen, so this value means that no
  // popup was raised.
  EXPECT_EQ(statPopup.y, 480);
}

// No actor is near the piece, so the change comes from the update itself and not from a pickup.
// With cooperative set to 1 the limits {-1, 5, -1, 0} become {0, 5, 0, 0}: -1 is lifted to 0 and
// other values stay. With 0 they all stay.
TEST_F(PickupTest, ACooperativeMatchLiftsEveryGoldBar) {
  const int limits[PLAYER_COUNT] = {-1, 5, -1, 0};
  for (int cooperative : {0, 1}) {
    SCOPED_TRACE(cooperative);
    for (int i = 0; i < PLAYER_COUNT; ++i) playerSetups[i].goldLimit = limits[i];
    playerSetups[0].cooperative = cooperative;
    LyingGold(100, 96).UpdateGoldPiece();
    for (int i = 0; i < PLAYER_COUNT; ++i) {
      EXPECT_EQ(playerSetups[i].goldLimit, cooperative == 1 && limits[i] == -1 ? 0 : limits[i]) << i;
    }
  }
}

TEST_F(PickupTest, GoldTakenByAnEnemyLeavesItToAPlayerInTheSameFrame) {
  // The enemy picks it up first: player 0 standing there too finds nothing
  // left to collect, on the host as in single player.
  for (bool host : {false, true}) {
    SCOPED_TRACE(host);
    ResetWorld();
    if (host) Match(true);
    GoldPiece& gold = LyingGold(100, 96);
    Place(enemies[0], 100, 96);
    Place(players[0], 100, 96);
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, 2);
    EXPECT_EQ(enemies[0].carriesGold, 1);
    EXPECT_EQ(matchStats[0].goldFound, 0);
  }
}

TEST_F(PickupTest, APieceIsCollectedOnceAndNeverByAnEmptySlot) {
  struct Case {
    const char* what;
    std::vector<int> standing;   // players on the piece, all connected
    std::vector<int> credited;   // goldFound per player afterwards
  };
  // When several players share a piece, the lowest index gets the credit and a single sound plays.
  // Players 1 and 3 together give {0, 1, 0, 0}. The search has to end at the first taker, or one
  // piece would be counted more than once.
  const Case cases[] = {
      {"players 0 and 2 on one piece", {0, 2}, {1, 0, 0, 0}},
      {"players 1 and 3 on one piece", {1, 3}, {0, 1, 0, 0}},
      {"all four", {0, 1, 2, 3}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    for (SoundRecord& channel : soundChannels) channel.inUse = 0;
    Match(true);
    GoldPiece& gold = LyingGold(100, 96);
    for (int p : c.standing) {
      Place(players[p], 100, 96);
      players[p].connected = 1;
    }
    gold.UpdateGoldPiece();
    EXPECT_EQ(gold.state, 0);
    for (int p = 0; p < PLAYER_COUNT; ++p) EXPECT_EQ(matchStats[p].goldFound, c.credited[p]) << p;
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_GOLD});
  }

  // Empty slots rest at (0, 0): a bar lying there stays for the players.
  ResetWorld();
  // The host role matters here: in single player, players 1 to 3 collect nothing anyway, and the
  // check on the connected flag would go untested.
  Match(true);
  players[0].x = 600;
  for (int p = 1; p < PLAYER_COUNT; ++p) {
    players[p].x = 0;
    players[p].y = 0;
    players[p].connected = 0;
  }
  GoldPiece& gold = LyingGold(0, 0);
  gold.UpdateGoldPiece();
  EXPECT_EQ(gold.state, 1);
  for (const MatchStats& stats : matchStats) EXPECT_EQ(stats.goldFound, 0);
}

TEST_F(PickupTest, GoldGlintsTenFramesAFrameThenPausesOnTheLast) {
  GoldPiece& gold = LyingGold(200, 160);
  std::vector<int> frames;
  // The frame is recorded after the update, so the tenth update, which steps the tick to 10,
  // already records frame 1. That is why the first run of frame 0 is 9 long and later ones are 10.
  for (int i = 0; i < 2000; ++i) {
    gold.UpdateGoldPiece();
    frames.push_back(gold.frame);
  }
  // Runs of equal frames, from the first frame shown.
  std::vector<std::pair<int, int>> runs;
  // Turns the list into pairs of frame and length: 0, 0, 1, 1, 1 becomes {0, 2}, {1, 3}. A new
  // pair opens whenever the value changes.
  for (int f : frames) {
    if (runs.empty() || runs.back().first != f) runs.push_back({f, 0});
    ++runs.back().second;
  }
  runs.pop_back();  // the last run may be cut short
  // Stops the test here on failure, because the lines below index runs[0] and pauses[0]. The
  // longest cycle is 10 + 10 + 10 + 139 = 169 updates, so 2000 updates hold at least eleven
  // cycles, well over the 13 runs asked for.
  ASSERT_GT(runs.size(), 12u);
  EXPECT_EQ(runs[0], (std::pair<int, int>{0, 9}));  // tick started at 0, stepped at 10
  std::vector<int> pauses;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, static_cast<int>(i % 4)) << i;
    // Frame 3 is the rest between glints and lasts 110 to 139 updates, a span of 30 possible
    // lengths; the other three frames last exactly 10.
    if (runs[i].first == 3) {
      EXPECT_GE(runs[i].second, 110) << i;
      EXPECT_LE(runs[i].second, 139) << i;
      pauses.push_back(runs[i].second);
    } else {
      EXPECT_EQ(runs[i].second, 10) << i;
    }
  }
  // The pauses differ, so pieces drift out of step.
  bool varied = false;
  for (int pause : pauses) varied = varied || pause != pauses[0];
  EXPECT_TRUE(varied);
}

TEST_F(PickupTest, GoldIsDrawnFromItsGlintCellAlsoInTheFrameItIsTaken) {
  GoldPiece& gold = LyingGold(200, 160);
  gold.frame = 2;
  // With the tick at 0, a single update does not reach the step to the next frame, so the cell
  // drawn is still column 2, with pixel 0x0102. The piece covers x 200 to 215, which leaves 216 as
  // background.
  gold.tick = 0;
  Place(players[0], 200, 160);
  gold.UpdateGoldPiece();
  EXPECT_EQ(gold.state, 0);
  EXPECT_EQ(Back(200, 160), CellPixel(2, 0));
  EXPECT_EQ(Back(215, 175), CellPixel(2, 0));
  EXPECT_EQ(Back(216, 160), kBackground);
}

// ---- Gas cans ----

TEST_F(PickupTest, PlayerZeroTakesAGasCanAndADigChargeUpToThree) {
  struct Case {
    int maxBefore, maxAfter;
  };
  // The charge maximum rises by one while it is below three: 0 becomes 1 and 2 becomes 3. At 3 it
  // stays, and a larger value such as 4 is kept and not cut back to 3. The can itself is added in
  // each case.
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{3, 3}, Case{4, 4}}) {
    SCOPED_TRACE(c.maxBefore);
    ResetWorld();
    gasCans[1] = GasCan{.state = 1, .x = 48, .y = 64};
    Place(players[0], 63, 79);  // 16-boxes overlap by one pixel
    players[0].gasCans = 2;
    players[0].digChargeMax = c.maxBefore;
    gasCans[1].UpdateGasCan();
    EXPECT_EQ(gasCans[1].state, 0);
    EXPECT_EQ(players[0].gasCans, 3);
    EXPECT_EQ(players[0].digChargeMax, c.maxAfter);
    gasCans[1].UpdateGasCan();  // taken: nothing more
    EXPECT_EQ(players[0].gasCans, 3);
  }
  EXPECT_EQ(Back(48, 64), CellPixel(0, 0));
}

// Player 0 at x 64 starts where the can's box, 48 to 63, ends, so he does not touch it. The others
// stand right on it and are connected, which leaves their index as the reason they get nothing.
TEST_F(PickupTest, OnlyPlayerZeroTakesGasCans) {
  gasCans[0] = GasCan{.state = 1, .x = 48, .y = 64};
  Place(players[0], 64, 64);  // just beside it
  for (int p = 1; p < PLAYER_COUNT; ++p) {
    Place(players[p], 48, 64);
    players[p].connected = 1;
  }
  gasCans[0].UpdateGasCan();
  EXPECT_EQ(gasCans[0].state, 1);
  for (const ActorRecord& p : players) EXPECT_EQ(p.gasCans, 0);
  EXPECT_TRUE(SoundsPlayed().empty());
}

// ---- Ropes ----

TEST_F(PickupTest, APlayerWithThreeRopesLeavesTheRopeWithTwoTakesIt) {
  ropePickups[3] = RopePickup{.state = 1, .x = 320, .y = 240, .respawnAt = 0};
  Place(players[0], 320, 240);
  players[0].ropes = 3;
  ropePickups[3].UpdateRopePickup();
  EXPECT_EQ(ropePickups[3].state, 1);
  EXPECT_EQ(players[0].ropes, 3);
  EXPECT_TRUE(SoundsPlayed().empty());

  players[0].ropes = 2;
  ropePickups[3].UpdateRopePickup();
  EXPECT_EQ(ropePickups[3].state, 0);
  EXPECT_EQ(players[0].ropes, 3);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_ITEM});
  EXPECT_EQ(Back(335, 255), CellPixel(0, 0));
}

// Unlike gold, a rope does not stop at the first taker: players 0 and 2 both gain one from the
// same record. Player 3 touches it too but is full, so he adds neither a rope nor a sound, and two
// sounds remain.
TEST_F(PickupTest, EveryConnectedPlayerTouchingARopeTakesOneInTheSameFrame) {
  ropePickups[0] = RopePickup{.state = 1, .x = 320, .y = 240, .respawnAt = 0};
  Place(players[0], 330, 240);
  Place(players[1], 320, 250);  // not connected: never takes
  Place(players[2], 310, 240);
  players[2].connected = 1;
  Place(players[3], 320, 230);
  players[3].connected = 1;
  players[3].ropes = 3;
  ropePickups[0].UpdateRopePickup();
  EXPECT_EQ(ropePickups[0].state, 0);
  EXPECT_EQ(players[0].ropes, 1);
  EXPECT_EQ(players[1].ropes, 0);
  EXPECT_EQ(players[2].ropes, 1);
  EXPECT_EQ(players[3].ropes, 3);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_ITEM, SOUND_ITEM}));
}

TEST_F(PickupTest, WithItemRespawnEachRopeComesBack200FramesLaterThanTheLast) {
  Match(true);
  respawnItems = 1;
  itemRespawnBase = 0;
  Place(players[0], 320, 240);
  // Each respawnAt is the base before the pickup plus 800, after which the base grows by 200: 0 +
  // 800, 200 + 800, 400 + 800. Three pickups leave the base at 600.
  const int expected[] = {800, 1000, 1200};
  for (int i = 0; i < 3; ++i) {
    ropePickups[i] = RopePickup{.state = 1, .x = 320, .y = 240, .respawnAt = 0};
    ropePickups[i].UpdateRopePickup();
    EXPECT_EQ(ropePickups[i].state, 2) << i;
    EXPECT_EQ(ropePickups[i].respawnAt, expected[i]) << i;
  }
  EXPECT_EQ(itemRespawnBase, 600);
  EXPECT_EQ(players[0].ropes, 3);

  // The stagger counts down meanwhile: 100 frames later the next is only 100 behind.
  itemRespawnBase -= 100;
  // The player holds three ropes by now and would leave the fourth, so his count is cleared first.
  // The base is 500 after the subtraction, which gives 500 + 800 = 1300.
  players[0].ropes = 0;
  ropePickups[3] = RopePickup{.state = 1, .x = 320, .y = 240, .respawnAt = 0};
  ropePickups[3].UpdateRopePickup();
  EXPECT_EQ(ropePickups[3].respawnAt, 1300);
}

TEST_F(PickupTest, RopesAreGoneForGoodOutsideACompetitiveMatchWithRespawn) {
  struct Case {
    const char* what;
    int inMatch, respawn, cooperative;
  };
  const Case cases[] = {
      {"single player with the option left on", 0, 1, 0},
      {"match without respawn", 1, 0, 0},
      {"cooperative match", 1, 1, 1},
  };
  // State 0 means gone, whereas state 2 would mean waiting to return. The base staying at 0 shows
  // that a rope which does not come back also adds no delay for later items.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(true);
    respawnItems = c.respawn;
    playerSetups[0].cooperative = c.cooperative;
    ropePickups[0] = RopePickup{.state = 1, .x = 320, .y = 240, .respawnAt = 0};
    Place(players[0], 320, 240);
    ropePickups[0].UpdateRopePickup();
    EXPECT_EQ(ropePickups[0].state, 0);
    EXPECT_EQ(itemRespawnBase, 0);
    EXPECT_EQ(players[0].ropes, 1);
  }
}

// ---- The power-up item ----

PowerupItem Item(int kind, int x, int y) { return PowerupItem{.active = 1, .kind = kind, .frame = 0, .tick = 0, .x = x, .y = y, .respawnTicks = 0}; }

TEST_F(PickupTest, ThePowerupFallsAPixelAFrameAndRestsOnSolidAndLadderTops) {
  for (int under : {SOLID, LADDER}) {
    SCOPED_TRACE(under);
    ResetWorld();
    // Column 10, row 12 covers x 160 to 175 and y from 192. A 16-pixel item rests at 192 - 16 =
    // 176, reached from 170 on the sixth update; the other 24 updates must not move it.
    level.tileType[10][12] = under;  // top at y 192
    powerupItem = Item(0, 160, 170);
    std::vector<int> ys;
    for (int i = 0; i < 30; ++i) {
      powerupItem.UpdatePowerupItem();
      ys.push_back(powerupItem.y);
    }
    EXPECT_EQ(ys[0], 171);
    EXPECT_EQ(ys[5], 176);
    EXPECT_EQ(ys.back(), 176);
    EXPECT_EQ(powerupItem.active, 1);
  }
  // A bar does not hold it.
  ResetWorld();
  level.tileType[10][12] = MONKEY_BAR;
  powerupItem = Item(0, 160, 176);
  powerupItem.UpdatePowerupItem();
  EXPECT_EQ(powerupItem.y, 177);
}

TEST_F(PickupTest, ThePowerupReadsNoCellOffTheGrid) {
  // Beside the field there is no cell to rest on: the item goes on falling,
  // whatever lies next to the grid in memory.
  level.holeTimer[0][7] = SOLID;
  level.tileGraphic[LEVEL_COLUMNS - 2][7] = SOLID;
  powerupItem = Item(0, 650, 100);
  powerupItem.UpdatePowerupItem();
  EXPECT_EQ(powerupItem.y, 101);
  EXPECT_EQ(powerupItem.active, 1);
  powerupItem = Item(0, -40, 100);
  powerupItem.UpdatePowerupItem();
  EXPECT_EQ(powerupItem.y, 101);

  // Below the grid the floor holds it, even when row 30 is not solid.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][LEVEL_ROWS] = EMPTY;
  level.tileType[7][0] = SOLID;
  powerupItem = Item(0, 100, 478);
  // From 478 the item falls to 479 and 480 and then stays there for the remaining updates, still
  // active, although no tile in its own column holds it.
  for (int i = 0; i < 10; ++i) powerupItem.UpdatePowerupItem();
  EXPECT_EQ(powerupItem.y, 480);
  EXPECT_EQ(powerupItem.active, 1);
}

TEST_F(PickupTest, APowerupLandingOnAKillTileVanishesForAHundredFrames) {
  // Sets just the flag and leaves the tile type empty, so the item is not held at 176 but sinks
  // into the tile. The kill takes effect at y 177, where 177 + 15 = 192 is the first pixel line of
  // row 12. The wait of 100 is shorter than the 1000 after a pickup.
  level.tileFlags[10][12] = TILE_FLAG_KILL;
  powerupItem = Item(2, 160, 175);
  powerupItem.UpdatePowerupItem();  // its bottom enters row 12 at y 177
  EXPECT_EQ(powerupItem.active, 1);
  powerupItem.UpdatePowerupItem();
  EXPECT_EQ(powerupItem.active, 0);
  EXPECT_EQ(powerupItem.respawnTicks, 100);
}

TEST_F(PickupTest, ThePowerupAnimatesEverySevenFramesAndDrawsItsKindsRow) {
  // The floor keeps the item at y 176, so its picture stays in one place for the pixel check at
  // the end.
  level.tileType[10][12] = SOLID;
  powerupItem = Item(3, 160, 176);
  std::vector<int> frames;
  for (int i = 0; i < 29; ++i) {
    powerupItem.UpdatePowerupItem();
    frames.push_back(powerupItem.frame);
  }
  // Index 6 is the seventh update, the first to step the frame. Later steps fall on updates 14, 21
  // and 28, and the last one wraps from 3 back to 0. The final pixel is column 0 of row 3, value
  // 0x0130.
  EXPECT_EQ(frames[5], 0);
  EXPECT_EQ(frames[6], 1);
  EXPECT_EQ(frames[13], 2);
  EXPECT_EQ(frames[20], 3);
  EXPECT_EQ(frames[27], 0);
  EXPECT_EQ(frames[28], 0);
  EXPECT_EQ(Back(160, 176), CellPixel(0, 3));
}

// The log panel after AddLogMessage(text) on a fresh log.
std::vector<std::uint16_t> PanelAfter(const char* text) {
  ClearSurface(messageLogSurface, 0);
  messageLog = MessageLog{};
  AddLogMessage(messageLog, text);
  auto pixels = testSupport::CutPixels(messageLogSurface, RECT{0, 0, 144, 184});
  ClearSurface(messageLogSurface, 0);
  messageLog = MessageLog{};
  return pixels;
}

TEST_F(PickupTest, TheHostGivesThePowerupToTheFirstConnectedPlayerTouchingIt) {
  struct Case {
    int kind;
    const char* text;
    int powerup, timer, hatchet, x;
  };
  // Kinds 0 to 3 replace the power-up already held and set the timer to 1000, so the old remainder
  // of 12 is not added on. Kind 4 hands over a hatchet and clears power-up and timer. Kind 3 also
  // moves the player from x 161 to the even 160; the other kinds leave x alone.
  const Case cases[] = {
      {0, "Ana is invisible!", POWERUP_INVISIBLE, 1000, 0, 161},
      {1, "Ana is invincible!  Be careful!", POWERUP_INVINCIBLE, 1000, 0, 161},
      {2, "Ana has the megabomb powerup!  Be very ware!", POWERUP_MEGA_BOMBS, 1000, 0, 161},
      {3, "Ana has entered turbo mode!", POWERUP_TURBO, 1000, 0, 160},
      {4, "", POWERUP_NONE, 0, 1, 161},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetWorld();
    Match(true);
    std::snprintf(playerNames[2], sizeof playerNames[2], "Ana");
    const auto expected = PanelAfter(c.text);
    // Logs the text a second time to keep a copy of the log record. The copy is taken before the
    // reset, and panel and log are emptied again so that the item's own message starts from
    // nothing.
    const MessageLog expectedLog = [&] {
      AddLogMessage(messageLog, c.text);
      MessageLog log = messageLog;
      messageLog = MessageLog{};
      ClearSurface(messageLogSurface, 0);
      return log;
    }();
    level.tileType[10][12] = SOLID;
    powerupItem = Item(c.kind, 160, 176);
    // Player 0 is connected but out of reach and player 1 is in reach but not connected, so each
    // fails one condition. Players 2 and 3 meet both, and the lower index must win, leaving player
    // 3 with nothing.
    Place(players[0], 300, 300);  // connected but far away
    players[0].connected = 1;
    Place(players[1], 161, 176);  // touching but not connected
    Place(players[2], 161, 176);
    players[2].connected = 1;
    players[2].powerup = POWERUP_INVINCIBLE;
    players[2].powerupTimer = 12;
    Place(players[3], 161, 176);
    players[3].connected = 1;
    powerupItem.UpdatePowerupItem();
    EXPECT_EQ(powerupItem.active, 0);
    EXPECT_EQ(powerupItem.respawnTicks, 1000);
    EXPECT_EQ(players[2].powerup, c.powerup);
    EXPECT_EQ(players[2].powerupTimer, c.timer);
    EXPECT_EQ(players[2].hatchetHeld, c.hatchet);
    EXPECT_EQ(players[2].x, c.x);
    EXPECT_EQ(players[3].powerup, POWERUP_NONE);
    EXPECT_EQ(players[3].hatchetHeld, 0);
    EXPECT_EQ(players[1].powerup, POWERUP_NONE);
    EXPECT_EQ(testSupport::CutPixels(messageLogSurface, RECT{0, 0, 144, 184}), expected);
    EXPECT_EQ(messageLog.lineY, expectedLog.lineY);
    EXPECT_EQ(messageLog.displayTimer, expectedLog.displayTimer);
  }
}

TEST_F(PickupTest, OnlyTheHostHandsOutThePowerup) {
  // Mode 0 is single player and mode 1 a client. All four players stand on the item and are
  // connected, so the role alone keeps it from being given out.
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    ResetWorld();
    if (mode == 1) Match(false);  // a client
    level.tileType[10][12] = SOLID;
    powerupItem = Item(1, 160, 176);
    for (ActorRecord& p : players) {
      Place(p, 160, 176);
      p.connected = 1;
    }
    powerupItem.UpdatePowerupItem();
    EXPECT_EQ(powerupItem.active, 1);
    for (const ActorRecord& p : players) EXPECT_EQ(p.powerup, POWERUP_NONE);
  }
}

// ---- Hatchets ----

TEST_F(PickupTest, AHatchetFliesTwoPixelsAFrameUntilAWallStopsItWhereItWas) {
  level.tileType[20][10] = SOLID;  // x 320-335
  level.tileType[5][10] = SOLID;   // x 80-95
  struct Case {
    int x, dirRight, stopX, frames;
  };
  // Right: the box's right edge would enter x 320. Left: its left edge x 95.
  for (const Case c : {Case{300, 1, 304, 3}, Case{100, 0, 96, 3}}) {
    SCOPED_TRACE(c.dirRight);
    hatchets[0] = Hatchet{.active = 1, .x = c.x, .y = 160, .dirRight = c.dirRight, .frame = 0, .tick = 0, .owner = 0};
    int frames = 0;
    // The limit of 100 turns a hatchet that does not stop into a failed check on the frame count,
    // where the loop would otherwise run forever.
    while (hatchets[0].active == 1 && frames < 100) {
      hatchets[0].UpdateHatchet();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(hatchets[0].x, c.stopX);
    EXPECT_EQ(Back(c.stopX, 160), CellPixel(hatchets[0].frame, 0));  // drawn where it stopped
  }
}

TEST_F(PickupTest, AHatchetStopsAtTheFieldsEdges) {
  struct Case {
    int x, dirRight, frames, stopX;
  };
  // At an edge the last step is kept, unlike at a wall. From 624 five steps reach 634, which is
  // still allowed, and the sixth gives 636 and ends the flight. On the left, 3 goes to 1 and then
  // to -1, where it ends.
  const Case cases[] = {
      {633, 1, 1, 635},  // beyond 634 at once
      {624, 1, 6, 636},  // flies on past the last column, stopped by the edge
      {0, 0, 1, -2},
      {3, 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ResetWorld();
    hatchets[0] = Hatchet{.active = 1, .x = c.x, .y = 160, .dirRight = c.dirRight, .frame = 0, .tick = 0, .owner = 0};
    int frames = 0;
    while (hatchets[0].active == 1 && frames < 100) {
      hatchets[0].UpdateHatchet();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(hatchets[0].x, c.stopX);
  }
}

TEST_F(PickupTest, AHatchetThrownLeftFromTheFieldsEdgeReadsNoCellBeyondIt) {
  // A player at x 0 throws it from x -18: it leaves the field by the edge
  // rule, whatever lies before the grid in memory.
  level.tileGraphic[LEVEL_COLUMNS - 1][10] = SOLID;
  hatchets[0] = Hatchet{.active = 1, .x = -18, .y = 160, .dirRight = 0, .frame = 0, .tick = 0, .owner = 0};
  hatchets[0].UpdateHatchet();
  EXPECT_EQ(hatchets[0].active, 0);
  EXPECT_EQ(hatchets[0].x, -20);
  // Nor below the grid.
  level.tileType[20][2] = SOLID;
  // The hatchet is two rows below the last grid row and spans columns 18 and 19. The solid tile in
  // column 20, row 2 is where an index running past column 19 would land if columns are stored
  // GRID_ROWS long; it must not stop the flight.
  hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 16 * GRID_ROWS + 40, .dirRight = 1, .frame = 0, .tick = 0, .owner = 0};
  hatchets[0].UpdateHatchet();
  EXPECT_EQ(hatchets[0].active, 1);
  EXPECT_EQ(hatchets[0].x, 302);
}

TEST_F(PickupTest, AHatchetOfAnUnknownThrowerKillsButCountsForNobody) {
  // Takes the values just outside both ends of the player range, -1 and PLAYER_COUNT, and one far
  // beyond. The owner has to be checked before it indexes matchStats, while the kill itself does
  // not depend on it.
  for (int owner : {-1, PLAYER_COUNT, 1000000}) {
    SCOPED_TRACE(owner);
    ResetWorld();
    Match(true);
    hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 160, .dirRight = 1, .frame = 0, .tick = 0, .owner = owner};
    Place(enemies[0], 302, 160);
    hatchets[0].UpdateHatchet();
    EXPECT_EQ(enemies[0].state, 2);
    for (const MatchStats& stats : matchStats) EXPECT_EQ(stats.enemyKills, 0);
    EXPECT_EQ(statPopup.y, 480);
  }
}

TEST_F(PickupTest, AHatchetSpinsAgainstItsFlightEverySevenFrames) {
  for (int dirRight : {0, 1}) {
    SCOPED_TRACE(dirRight);
    hatchets[0] = Hatchet{.active = 1, .x = 320, .y = 160, .dirRight = dirRight, .frame = 0, .tick = 0, .owner = 0};
    std::vector<int> frames;
    for (int i = 0; i < 28; ++i) {
      hatchets[0].UpdateHatchet();
      // Samples right after each seventh update, when the frame has just stepped. Flying right
      // counts up from 0 and flying left counts down, wrapping from 0 to 3. In 28 updates the
      // hatchet travels 56 pixels, which the empty row leaves room for.
      if (i % 7 == 6) frames.push_back(hatchets[0].frame);
    }
    EXPECT_EQ(frames, dirRight ? (std::vector<int>{1, 2, 3, 0}) : (std::vector<int>{3, 2, 1, 0}));
  }
}

TEST_F(PickupTest, AHatchetKillsEveryActiveEnemyItPassesAndFliesOn) {
  hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 160, .dirRight = 1, .frame = 0, .tick = 0, .owner = 0};
  // The hatchet moves first, to 302, and is then compared with the enemies. Its box covers 302 to
  // 317, so 317 is hit and 318 is not; from the old x of 300 the enemy at 317 would have been
  // missed.
  Place(enemies[1], 317, 160);  // 16-boxes overlap by one pixel after the step
  enemies[1].holeTicks = 200;
  Place(enemies[4], 302, 175);
  Place(enemies[6], 318, 160);  // boxes 16 apart
  enemies[3].x = 302;
  enemies[3].y = 160;
  enemies[3].state = 2;
  hatchets[0].UpdateHatchet();
  EXPECT_EQ(hatchets[0].active, 1);
  EXPECT_EQ(hatchets[0].x, 302);
  EXPECT_EQ(enemies[1].state, 2);
  // A kill also ends the enemy's time in a hole; without that the count of 200 would stay on a
  // dead enemy.
  EXPECT_EQ(enemies[1].holeTicks, 0);
  EXPECT_EQ(enemies[4].state, 2);
  EXPECT_EQ(enemies[6].state, 1);
  EXPECT_EQ(enemies[3].state, 2);
  // Two dust clouds, each with the death sound.
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_DEATH, SOUND_DEATH}));
  int dust = 0;
  // Adds up the particle states, of which just a total above zero matters: at least one particle
  // became active.
  for (const Particle& p : particles) dust += p.state;
  EXPECT_GT(dust, 0);
}

TEST_F(PickupTest, HatchetKillsCountForTheThrower) {
  struct Case {
    const char* what;
    int inMatch, owner;
    bool popup;
  };
  // Kills are counted in single player too, unlike gold. The popup appears just when the thrower
  // is the host's own player in a match; a client's kills go to that client's statistics without
  // showing on the host's screen.
  const Case cases[] = {
      {"single player", 0, 0, false},
      {"the host's own hatchet", 1, 0, true},
      {"a client's hatchet on the host", 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    if (c.inMatch) Match(true);
    hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 160, .dirRight = 1, .frame = 0, .tick = 0, .owner = c.owner};
    Place(enemies[0], 302, 160);
    Place(enemies[1], 310, 160);
    hatchets[0].UpdateHatchet();
    EXPECT_EQ(matchStats[c.owner].enemyKills, 2);
    EXPECT_EQ(statPopup.y < 480, c.popup);
    if (c.popup) {
      EXPECT_EQ(statPopup.icon, 1);
      EXPECT_EQ(statPopup.value, 2);
    }
  }
}

// The hatchet still flies its two pixels on a client, which keeps the picture moving, but the
// enemy it touches stays in state 1 because the host decides kills.
TEST_F(PickupTest, OnAClientAHatchetKillsNobody) {
  Match(false);
  hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 160, .dirRight = 1, .frame = 0, .tick = 0, .owner = 1};
  Place(enemies[0], 302, 160);
  hatchets[0].UpdateHatchet();
  EXPECT_EQ(enemies[0].state, 1);
  EXPECT_EQ(hatchets[0].x, 302);
}

// What the host tells its clients of the pickups it decides: each event
// queues its frame, in the order the updates met them.
TEST_F(PickupTest, TheHostSendsTheGoldPowerupsAndHatchetKillsItDecides) {
  // Builds the expected bytes: kind, payload length, three zero bytes, then each value with its
  // lowest byte first. Three values give length 12 and 17 bytes in total. The cast to unsigned
  // makes the shifts well defined for negative values too.
  const auto frame = [](BYTE kind, std::vector<std::int32_t> values) {
    std::vector<BYTE> bytes{kind, static_cast<BYTE>(4 * values.size()), 0, 0, 0};
    for (const std::int32_t v : values) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return bytes;
  };
  Match(true);
  // The queue is compared from its first byte, so it must be empty before the updates run.
  ResetSendQueue();
  for (int p = 1; p < PLAYER_COUNT; ++p) players[p].connected = 1;
  // An enemy takes one piece, player index 0 and 2 collect one each.
  goldPieces[0] = GoldPiece{.state = 1, .frame = 0, .tick = 0, .x = 32, .y = 64};
  goldPieces[1] = GoldPiece{.state = 1, .frame = 0, .tick = 0, .x = 96, .y = 64};
  goldPieces[2] = GoldPiece{.state = 1, .frame = 0, .tick = 0, .x = 160, .y = 64};
  Place(enemies[0], 32, 64);
  Place(players[0], 96, 64);
  Place(players[2], 160, 64);
  for (int i = 0; i < 3; ++i) goldPieces[i].UpdateGoldPiece();
  // Player index 3 takes the power-up item of kind 1.
  level.tileType[10][12] = SOLID;
  powerupItem = PowerupItem{.active = 1, .kind = 1, .frame = 0, .tick = 0, .x = 160, .y = 176, .respawnTicks = 0};
  Place(players[3], 160, 176);
  powerupItem.UpdatePowerupItem();
  // Player index 1's hatchet kills enemy 5.
  hatchets[0] = Hatchet{.active = 1, .x = 300, .y = 160, .dirRight = 1, .frame = 0, .tick = 0, .owner = 1};
  Place(enemies[5], 302, 160);
  hatchets[0].UpdateHatchet();

  std::vector<BYTE> want;
  // The order is that of the update calls above. The first value of a gold event depends on the
  // taker: 0 for the enemy, 3 for player index 0, 4 for player index 2; the position follows. In
  // the kill frame enemy index 5 is sent as 6, while the thrower's index 1 is sent as 1. Together
  // the five frames take 17 * 4 + 21 = 89 bytes.
  for (const auto& f : {frame(MSG_GOLD_EVENT, {0, 32, 64}), frame(MSG_GOLD_EVENT, {3, 96, 64}),
                        frame(MSG_GOLD_EVENT, {4, 160, 64}), frame(MSG_POWERUP, {3, 2, 0, 0}),
                        frame(MSG_KILL, {6, KILL_BY_PLAYER, 1})}) {
    want.insert(want.end(), f.begin(), f.end());
  }
  EXPECT_EQ(std::vector<BYTE>(sendQueue, sendQueue + sendQueueLength), want);
  ResetSendQueue();
}

}  // namespace
