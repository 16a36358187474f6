/*
 * Tests how an actor's contact probe ranks what it touches, how enemy slots are told apart, what
 * the entity reset clears and keeps, and how player skins and the radar circle reach their
 * surfaces. The records, level, input and surfaces are globals, so the fixtures prepare and clean
 * them around each test, and the probe table clears them before every case. Probe cases set
 * neighbours and tiles first and place the probing actor last. The drawing tests compare pixels
 * against sources that differ from each other, so a match shows which picture or pixel was used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "levels/level.h"
#include "multiplayer/hills.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

// Frees every slot the probe looks at, empties the grids and lets go of
// every way of holding Down.
void ClearWorld() {
  ResetActors();
  ResetCarts();
  ResetLevel();
  ResetSession();
  ResetInput();
  host::ReleaseAllKeys();
}

// Marks the slot live and leaves its other fields as they were, so it belongs after ClearWorld.
void PlaceEnemy(int slot, int x, int y) {
  enemies[slot].state = 1;
  enemies[slot].x = x;
  enemies[slot].y = y;
}

// Who probes: player slots 0-3, or enemy slot k as 10 + k.
ActorRecord& Actor(int who) {
  // Both tables yield an ActorRecord reference, so one loop can probe either kind. Values 4 to 9
  // name nobody.
  if (who >= 10) return enemies[who - 10];
  return players[who];
}

constexpr int P0 = 0;
constexpr int P1 = 1;
constexpr int P3 = 3;
constexpr int E0 = 10;

// One row of the probe table. arrange is a plain function pointer, so the lambdas capture nothing
// and can only change globals.
struct ContactCase {
  const char* name;
  int who;
  int x;
  int y;
  void (*arrange)();
  int expected;
};

// Actors stand at (100, 100) unless a case says otherwise: cells 6-7 both
// ways. At (96, 96) they fill cell (6, 6) exactly.
const ContactCase contactCases[] = {
    {"enemies 16 apart across", E0, 100, 100, [] { PlaceEnemy(1, 116, 100); }, CONTACT_NONE},
    {"enemies 15 apart across", E0, 100, 100, [] { PlaceEnemy(1, 115, 100); }, CONTACT_ENEMY},
    {"enemies 16 apart up", E0, 100, 100, [] { PlaceEnemy(1, 100, 84); }, CONTACT_NONE},
    {"enemies 15 apart up", E0, 100, 100, [] { PlaceEnemy(1, 100, 85); }, CONTACT_ENEMY},
    {"enemy in a solid cell meets an enemy first", E0, 100, 100,
     [] {
       // The enemies overlap and cell (6, 6) is solid as well, so only the order of the rules
       // decides the result.
       PlaceEnemy(1, 101, 101);
       level.tileType[6][6] = SOLID;
     },
     CONTACT_ENEMY},
    {"a killed enemy is not met", E0, 100, 100,
     [] {
       PlaceEnemy(1, 100, 100);
       enemies[1].state = 2;
     },
     CONTACT_NONE},
    {"an enemy does not meet itself", E0, 100, 100, [] { level.tileType[7][7] = SOLID; },
     CONTACT_SOLID},
    {"player 1 meets an enemy before any cell", P0, 100, 100,
     [] {
       // Touching an enemy gives player 1 CONTACT_OBSTACLE, where another enemy would get
       // CONTACT_ENEMY.
       PlaceEnemy(3, 110, 110);
       level.tileType[6][6] = SOLID;
     },
     CONTACT_OBSTACLE},
    {"player 2 does not meet enemies", P1, 100, 100, [] { PlaceEnemy(0, 100, 100); }, CONTACT_NONE},
    {"player 4 does not meet enemies", P3, 100, 100, [] { PlaceEnemy(5, 100, 100); }, CONTACT_NONE},
    {"ice block", P1, 100, 100,
     [] { iceBlocks[63] = IceBlock{1, 0, 90, 90, 0, 0, 0, 0}; }, CONTACT_ICE_BLOCK},
    {"ice block 16 apart", P1, 100, 100,
     [] { iceBlocks[0] = IceBlock{1, 0, 84, 100, 0, 0, 0, 0}; }, CONTACT_NONE},
    {"gone ice block", P1, 100, 100,
     [] { iceBlocks[0] = IceBlock{0, 0, 100, 100, 0, 0, 0, 0}; }, CONTACT_NONE},
    {"enemy before ice block", P0, 100, 100,
     [] {
       PlaceEnemy(7, 100, 100);
       iceBlocks[0] = IceBlock{1, 0, 100, 100, 0, 0, 0, 0};
     },
     CONTACT_OBSTACLE},
    {"ice block before cart", E0, 100, 100,
     [] {
       // Both lie on the actor. A cart gives CONTACT_OBSTACLE, so CONTACT_ICE_BLOCK shows that ice
       // blocks are looked at first.
       iceBlocks[0] = IceBlock{1, 0, 100, 100, 0, 0, 0, 0};
       carts[0] = Cart{1, 0, 100, 100, 0, 0, 0, 0, 0};
     },
     CONTACT_ICE_BLOCK},
    {"cart meets any actor", P3, 100, 100,
     [] { carts[15] = Cart{1, 0, 114, 114, 0, 0, 0, 0, 0}; }, CONTACT_OBSTACLE},
    {"cart before cells", E0, 100, 100,
     [] {
       carts[0] = Cart{1, 0, 100, 100, 0, 0, 0, 0, 0};
       level.tileType[6][6] = SOLID;
     },
     CONTACT_OBSTACLE},
    {"solid under any corner", P1, 100, 100, [] { level.tileType[7][7] = SOLID; }, CONTACT_SOLID},
    {"solid beside an aligned box", P1, 96, 96, [] { level.tileType[7][6] = SOLID; }, CONTACT_NONE},
    {"solid before ladder", P1, 100, 100,
     [] {
       // The ladder is under the first corner and the solid tile under the opposite one, so the
       // probe may not settle for the first tile it finds.
       level.tileType[6][6] = LADDER;
       level.tileType[7][7] = SOLID;
     },
     CONTACT_SOLID},
    {"ladder in the bottom row", P1, 100, 100, [] { level.tileType[7][7] = LADDER; }, CONTACT_LADDER},
    {"ladder under the feet, no Down", P0, 96, 96, [] { level.tileType[6][7] = LADDER; }, CONTACT_NONE},
    {"ladder under the feet, Down key", P0, 96, 96,
     [] {
       // At y 96 the box ends at pixel 111 and row 7 starts at 112, so the ladder lies wholly
       // below the feet. It counts only because Down is held.
       level.tileType[6][7] = LADDER;
       host::SetKeyHeld(VK_DOWN, true);
     },
     CONTACT_LADDER},
    {"ladder under the feet, wheel toward the user", P0, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       // A negative lZ acts like the Down key; the next case shows that a positive one does not.
       mouseState.lZ = -120;
     },
     CONTACT_LADDER},
    {"ladder under the feet, wheel away", P0, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       mouseState.lZ = 120;
     },
     CONTACT_NONE},
    {"ladder under the feet, stick down", P0, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       joystickState.lY = 100;
     },
     CONTACT_LADDER},
    {"ladder under the feet, Down held for another player", P1, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       // The key is this machine's, and player 2 is not the local player here, so it must not
       // affect the probe.
       host::SetKeyHeld(VK_DOWN, true);
     },
     CONTACT_NONE},
    {"ladder under the feet, Down held, enemy", E0, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       host::SetKeyHeld(VK_DOWN, true);
     },
     CONTACT_NONE},
    {"ladder under the feet of the local client", P1, 96, 96,
     [] {
       level.tileType[6][7] = LADDER;
       host::SetKeyHeld(VK_DOWN, true);
       // Makes player 2 the local player, so the key that was ignored for the same slot above now
       // counts.
       localPlayerIndex = 1;
     },
     CONTACT_LADDER},
    {"bar in the top row", P1, 96, 96, [] { level.tileType[6][6] = MONKEY_BAR; }, CONTACT_BAR},
    {"bar under the feet", P0, 96, 96,
     [] {
       // Down reaches for ladders only. A bar has to be in the top row of the box.
       level.tileType[6][7] = MONKEY_BAR;
       host::SetKeyHeld(VK_DOWN, true);
     },
     CONTACT_NONE},
    {"bar in the bottom row only", P1, 100, 100, [] { level.tileType[6][7] = MONKEY_BAR; }, CONTACT_NONE},
    {"ladder before bar", P1, 100, 100,
     [] {
       level.tileType[6][6] = MONKEY_BAR;
       level.tileType[7][6] = LADDER;
     },
     CONTACT_LADDER},
    // Column 40 lies past the grid: the cell after the last column's rows is
    // the first hole timer, which must not be read as a tile.
    {"right of the last column", P1, 625, 0, [] { level.holeTimer[0][0] = SOLID; }, CONTACT_NONE},
    {"last column still counts", P1, 625, 0, [] { level.tileType[39][0] = SOLID; }, CONTACT_SOLID},
    {"left of the first column", P1, -40, 0, [] { level.tileType[0][0] = SOLID; }, CONTACT_NONE},
};

// Clears on both sides, because the tables are globals shared with the other tests in the program.
class ActorContactTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearWorld(); }
  void TearDown() override { ClearWorld(); }
};

// Runs the whole table in one test. The cases write to shared globals, so each starts from a
// cleared world, and a failed expectation names its case and lets the rest run.
TEST_F(ActorContactTest, ProbeGivesTheFirstRuleThatMatches) {
  for (const ContactCase& c : contactCases) {
    ClearWorld();
    c.arrange();
    ActorRecord& actor = Actor(c.who);
    actor.x = c.x;
    actor.y = c.y;
    // The probing enemy must be live itself, or the case of an enemy not meeting itself would
    // prove nothing. Players are probed in the state the reset left them.
    if (c.who >= 10) actor.state = 1;
    EXPECT_EQ(actor.ProbeActorContact(), c.expected) << c.name;
  }
}

// The record is in neither table, so it cannot pass for a player. At 8 pixels off both ways it
// overlaps enemy 0.
TEST_F(ActorContactTest, ARecordOutsideTheTablesMeetsEnemiesLikeAnEnemy) {
  PlaceEnemy(0, 100, 100);
  ActorRecord other{};
  other.x = 108;
  other.y = 92;
  EXPECT_EQ(other.ProbeActorContact(), CONTACT_ENEMY);
}

TEST(EnemySlots, IndexIsTheSlotForEnemiesAndMinusOneForAnythingElse) {
  for (int slot = 0; slot < ENEMY_COUNT; ++slot) EXPECT_EQ(EnemySlotIndex(enemies[slot]), slot);
  for (const ActorRecord& player : players) EXPECT_EQ(EnemySlotIndex(player), -1);
  // The same values at another address: -1 shows that the slot comes from where a record lies, not
  // from what it holds.
  const ActorRecord copy = enemies[3];
  EXPECT_EQ(EnemySlotIndex(copy), -1);
}

TEST(EnemySlots, StartWithNoRouteAndEveryCellOpen) {
  const EnemyRecord fresh;
  // The local record has been through no reset function, so its start values must come from the
  // type itself.
  const EnemyRecord* const checked[] = {&enemies[0], &enemies[7], &fresh};
  for (const EnemyRecord* enemy : checked) {
    EXPECT_EQ(enemy->pathHead, nullptr);
    EXPECT_EQ(enemy->pathCursor, nullptr);
    EXPECT_EQ(enemy->currentNode, nullptr);
    EXPECT_EQ(enemy->searchFinished, 0);
    for (const auto& column : enemy->searchGrid) {
      for (std::int32_t cell : column) ASSERT_EQ(cell, GRID_OPEN);
    }
  }
}

// Every slot of every table the reset knows of holds 7 in every field.
class EntityResetTest : public ::testing::Test {
 protected:
  // Overwrites a record as a row of 32-bit integers. Enemies hold path pointers and help signs
  // hold text, so SetUp sets those field by field instead.
  template <typename T>
  static void Fill(T& record) {
    std::int32_t* fields = reinterpret_cast<std::int32_t*>(&record);
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::int32_t); ++i) fields[i] = 7;
  }
  template <typename T, std::size_t N>
  static void FillAll(T (&table)[N]) {
    for (T& record : table) Fill(record);
  }

  void SetUp() override {
    // Cleared and kept fields alike get non-zero values, or the test could not tell a cleared
    // field from an untouched one.
    for (EnemyRecord& e : enemies) {
      e.state = 2;
      e.carriesGold = 1;
      e.x = 48;
      e.respawnTicks = 30;
    }
    FillAll(goldPieces);
    FillAll(bombs);
    FillAll(explosions);
    FillAll(gasCans);
    FillAll(carts);
    FillAll(iceBlocks);
    FillAll(ropePickups);
    FillAll(teleports);
    FillAll(hatchets);
    FillAll(hills);
    Fill(powerupItem);
    for (HelpSign& sign : helpSigns) {
      sign.x = 16;
      sign.used = 1;
      std::strcpy(sign.text, "Dig left!");
    }
    players[0].state = 1;
    players[0].x = 160;
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      // Runs to GRID_ROWS, so the rows below the playable ones also hold marks that the reset must
      // keep.
      for (int r = 0; r < GRID_ROWS; ++r) {
        level.tileGraphic[c][r] = 5;
        level.tileType[c][r] = SOLID;
        level.holeTimer[c][r] = 9;
        level.tileFlags[c][r] = TILE_FLAG_KILL;
      }
    }
  }
  // The reset under test leaves players, explosions, hatchets and more as they are, so the
  // modules' own resets have to follow.
  void TearDown() override {
    ResetActors();
    ResetPickups();
    ResetBombs();
    ResetCarts();
    ResetHills();
    ResetLevel();
  }
};

TEST_F(EntityResetTest, FreesWhatALevelPlacesAndLeavesTheRest) {
  level.ResetLevelEntities();

  for (const EnemyRecord& e : enemies) {
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.carriesGold, 0);
    // State 0 alone frees the slot. The old position stays, so whoever places the next enemy has
    // to set it.
    EXPECT_EQ(e.x, 48);
    EXPECT_EQ(e.respawnTicks, 30);
  }
  for (const GoldPiece& g : goldPieces) EXPECT_EQ(g.state, 0);
  for (const Bomb& b : bombs) {
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.wasFalling, 0);
    EXPECT_EQ(b.reach, 0);
    EXPECT_EQ(b.noFall, 0);
    // The fuse and the respawn time survive, so code that places a bomb in this slot has to write
    // both.
    EXPECT_EQ(b.fuse, 7);
    EXPECT_EQ(b.respawnAt, 7);
  }
  for (const HelpSign& s : helpSigns) {
    EXPECT_EQ(s.used, 0);
    EXPECT_STREQ(s.text, "");
    EXPECT_EQ(s.x, 16);
  }
  for (const GasCan& g : gasCans) EXPECT_EQ(g.state, 0);
  for (const Cart& c : carts) {
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(c.rolling, 0);
    EXPECT_EQ(c.dirRight, 7);
  }
  for (const IceBlock& b : iceBlocks) {
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.underTile, 0);
    EXPECT_EQ(b.moving, 7);
  }
  for (const RopePickup& r : ropePickups) {
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.respawnAt, 7);
  }
  for (const Teleport& t : teleports) {
    EXPECT_EQ(t.active, 0);
    EXPECT_EQ(t.channel, 7);
  }
  for (const HillZone& h : hills) {
    EXPECT_EQ(h.active, 0);
    EXPECT_EQ(h.owner, 7);
  }
  // Not touched.
  for (const Explosion& e : explosions) EXPECT_EQ(e.state, 7);
  for (const Hatchet& h : hatchets) EXPECT_EQ(h.active, 7);
  EXPECT_EQ(powerupItem.active, 7);
  EXPECT_EQ(players[0].state, 1);
  EXPECT_EQ(players[0].x, 160);

  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      ASSERT_EQ(level.tileGraphic[c][r], 0) << c << "," << r;
      ASSERT_EQ(level.tileType[c][r], 0) << c << "," << r;
      ASSERT_EQ(level.holeTimer[c][r], 0) << c << "," << r;
      ASSERT_EQ(level.tileFlags[c][r], TILE_FLAG_KILL) << c << "," << r;
    }
    // Row 30 lies below the rows checked above and still holds SetUp's values, so the reset does
    // not clear the whole grid.
    EXPECT_EQ(level.tileGraphic[c][30], 5);
    EXPECT_EQ(level.tileType[c][30], SOLID);
    EXPECT_EQ(level.holeTimer[c][30], 9);
  }
}

// A 64 x 80 surface holding a file's picture, loaded as the sheets are.
IDirectDrawSurface7* LoadReference(const char* file) {
  // The caller owns the surface and has to release it with ReleaseComObject.
  IDirectDrawSurface7* surface = CreateImageSurface(64, 80);
  LoadBitmapIntoSurface(surface, file);
  return surface;
}

// The skin pictures of the run directory, copied into the test's own.
void CopySkinFiles() {
  // The targets are relative names, so the test's directory must already be the current one.
  // copy_file throws if the target exists, so this works once per directory.
  for (const char* file : playerSkinFiles) {
    std::filesystem::copy_file(testSupport::RunDir() / file, file);
  }
  std::filesystem::copy_file(testSupport::RunDir() / "player2Anim2.bmp", "player2Anim2.bmp");
}

// Gives each slot a sheet of its own and keeps one reference picture per skin. The display has to
// be up before a surface is created, and the references are released before it goes down.
class PlayerSkinTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    CopySkinFiles();
    for (IDirectDrawSurface7** sheet : sheets) *sheet = CreateImageSurface(64, 80);
    for (int skin = 0; skin < SKIN_COUNT; ++skin) references[skin] = LoadReference(playerSkinFiles[skin]);
  }
  void TearDown() override {
    for (IDirectDrawSurface7*& r : references) {
      ReleaseComObject(r);
      r = nullptr;
    }
    DisplayFixture::TearDown();
  }
  testSupport::ScopedWorkDir dir;
  // Addresses of the global sheet pointers, not their values, since SetUp creates the sheets only
  // after this member is initialised.
  IDirectDrawSurface7** const sheets[4] = {&player1Sheet, &player2Sheet, &player3Sheet, &player4Sheet};
  void (*const loaders[4])(int) = {LoadPlayer1Skin, LoadPlayer2Skin, LoadPlayer3Skin, LoadPlayer4Skin};
  IDirectDrawSurface7* references[SKIN_COUNT] = {};
};

TEST_F(PlayerSkinTest, EachLoaderFillsItsOwnSlotsSheetFromTheSkinsFile) {
  // The pictures differ, so a sheet shows which file it came from.
  for (int a = 0; a < SKIN_COUNT; ++a) {
    // An all-zero reference would let the comparisons below pass for a sheet that was never
    // filled.
    ASSERT_NE(references[a]->pixels, std::vector<std::uint16_t>(64 * 80, 0)) << playerSkinFiles[a];
    for (int b = a + 1; b < SKIN_COUNT; ++b) ASSERT_NE(references[a]->pixels, references[b]->pixels);
  }
  for (int slot = 0; slot < 4; ++slot) {
    for (int skin = 0; skin < SKIN_COUNT; ++skin) {
      // The sheet still holds the previous skin, so a load has to replace the whole picture.
      loaders[slot](skin);
      ASSERT_EQ((*sheets[slot])->pixels, references[skin]->pixels) << slot << " " << skin;
    }
  }
  // A loader leaves the other slots' sheets alone.
  loaders[0](4);
  for (int slot = 1; slot < 4; ++slot) {
    loaders[slot](9);
    EXPECT_EQ(player1Sheet->pixels, references[4]->pixels) << slot;
  }
}

TEST_F(PlayerSkinTest, ASkinOutsideTheTableLoadsNothing) {
  for (int slot = 0; slot < 4; ++slot) {
    // Puts a known picture in first. After each refused number the sheet must still show skin 12;
    // -1 and 16 are the nearest numbers outside the table.
    loaders[slot](12);
    for (int skin : {-1, 16, 1000}) {
      loaders[slot](skin);
      EXPECT_EQ((*sheets[slot])->pixels, references[12]->pixels) << slot << " " << skin;
    }
  }
}

class SkinRecoveryTest : public testSupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    CopySkinFiles();
  }
};

TEST_F(SkinRecoveryTest, RecoveryShowsEachPlayersOwnSkinAgain) {
  InitGame();
  // Skins as the lobby and the colour command give them: the colour, then
  // the slot's loader.
  void (*const loaders[4])(int) = {LoadPlayer1Skin, LoadPlayer2Skin, LoadPlayer3Skin, LoadPlayer4Skin};
  // Four different skins, including both ends of the table, 0 and 15, so that mixed-up slots would
  // show.
  const int skins[4] = {13, 0, 9, 15};
  for (int slot = 0; slot < 4; ++slot) {
    players[slot].colour = skins[slot];
    loaders[slot](skins[slot]);
  }
  host::LoseAllSurfaces();
  RestoreLostSurfaces();

  IDirectDrawSurface7* const shown[4] = {player1Sheet, player2Sheet, player3Sheet, player4Sheet};
  for (int slot = 0; slot < 4; ++slot) {
    // Loaded after the recovery, so the reference itself was never among the lost surfaces.
    IDirectDrawSurface7* expected = LoadReference(playerSkinFiles[skins[slot]]);
    EXPECT_EQ(shown[slot]->pixels, expected->pixels) << slot;
    ReleaseComObject(expected);
  }
}

TEST_F(SkinRecoveryTest, ASkinOutsideTheTableLeavesTheLastOneToRecover) {
  InitGame();
  LoadPlayer2Skin(3);
  // This number is refused. A loader that noted it before checking the range would leave recovery
  // without a valid skin.
  LoadPlayer2Skin(SKIN_COUNT);
  host::LoseAllSurfaces();
  RestoreLostSurfaces();
  IDirectDrawSurface7* expected = LoadReference(playerSkinFiles[3]);
  EXPECT_EQ(player2Sheet->pixels, expected->pixels);
  ReleaseComObject(expected);
}

// A radar sheet whose every pixel tells where it came from.
class RadarCircleTest : public testSupport::DisplayFixture {
 protected:
  // The sheet holds 32 x 32 frames, four across for animFrame and three down for the last
  // argument. The back surface is zeroed, so a 0 read there means nothing was drawn.
  void SetUp() override {
    DisplayFixture::SetUp();
    radarCircleImage = CreateImageSurface(128, 96);
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 128; ++x) radarCircleImage->Row(y)[x] = Source(x, y);
    }
    ClearSurface(backSurface, 0);
  }
  void TearDown() override {
    ResetPlayFrame();
    DisplayFixture::TearDown();
  }
  // The highest value is 1 + 95 * 128 + 127 = 12288, which fits in 16 bits. The added 1 keeps
  // every pixel off 0, the see-through colour.
  static std::uint16_t Source(int x, int y) { return static_cast<std::uint16_t>(1 + y * 128 + x); }
  static std::uint16_t At(int x, int y) { return backSurface->Row(y)[x]; }
};

TEST_F(RadarCircleTest, DrawsTheFrameOfTheAnimationColumnAndRowCentredOnTheBox) {
  animFrame = 2;
  // The box is 16 pixels wide, so the 32-pixel frame starts 8 further left and up, at (92, 192),
  // and ends at (123, 223). animFrame 2 gives source x 64 and row 1 gives source y 32.
  DrawRadarCircle(100, 200, 1);
  EXPECT_EQ(At(92, 192), Source(64, 32));
  EXPECT_EQ(At(123, 223), Source(95, 63));
  EXPECT_EQ(At(91, 192), 0);
  EXPECT_EQ(At(124, 223), 0);
  EXPECT_EQ(At(92, 191), 0);
  EXPECT_EQ(At(92, 224), 0);
}

TEST_F(RadarCircleTest, IsClippedAtTheTopLeftAndRightButNotTheBottom) {
  animFrame = 1;
  DrawRadarCircle(0, 0, 2);
  // The lower-right 24 x 24 of the frame, at (0, 0).
  EXPECT_EQ(At(0, 0), Source(32 + 8, 64 + 8));
  EXPECT_EQ(At(23, 23), Source(63, 95));
  EXPECT_EQ(At(24, 0), 0);
  EXPECT_EQ(At(0, 24), 0);

  ClearSurface(backSurface, 0);
  animFrame = 3;
  // The frame starts at (622, 462). Field column 639 shows source 96 + 17 and the rest is cut,
  // while the rows run on to 462 + 31 = 493.
  DrawRadarCircle(630, 470, 0);
  EXPECT_EQ(At(622, 462), Source(96, 0));
  EXPECT_EQ(At(639, 462), Source(96 + 17, 0));
  EXPECT_EQ(At(640, 462), 0);
  // Below the field: drawn into the area the play frame composes later.
  EXPECT_EQ(At(622, 493), Source(96, 31));
}

TEST_F(RadarCircleTest, BlackIsSeeThroughAndALostSurfaceStartsRecovery) {
  radarCircleImage->Row(10)[10] = 0;
  // A background other than 0 tells a skipped pixel from one drawn black. The circle for (8, 8)
  // starts at (0, 0), so field and source coordinates agree while animFrame is 0.
  ClearSurface(backSurface, 0x1234);
  DrawRadarCircle(8, 8, 0);
  EXPECT_EQ(At(10, 10), 0x1234);
  EXPECT_EQ(At(11, 10), Source(11, 10));

  host::LoseAllSurfaces();
  // Zeroed so that the 500 below can only come from this draw.
  restoreCountdown = 0;
  DrawRadarCircle(100, 100, 0);
  EXPECT_EQ(restoreCountdown, 500);
}

}  // namespace
