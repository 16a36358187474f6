// The whole load of a level for play: markers into their tables, full tables,
// start rules, night rules, spawn columns, match extras, the background of
// the world, editor and preview loads, and a shipped campaign level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/cheatStates.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/cheats.h"
#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "levels/level.h"
#include "levels/levelLoad.h"
#include "multiplayer/hills.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using testSupport::WriteFile;

// A level file laid out as the writer does, every picture 0.
struct LevelText {
  // Indexed by column, then row, which is also the order of the cells in the file. With 16-pixel
  // cells, code[3][5] is the place (48, 80).
  int code[LEVEL_COLUMNS][LEVEL_ROWS] = {};
  // Whatever follows the grid. Tests replace or extend it to add lines such as NIGHTTIME or
  // NEXTMAP, keeping END last.
  std::string tail = "WORLD 0\r\nEND";

  // Each cell is written as a pair, picture then code. The name is given without .txt, as the
  // level record holds it.
  void Write(const char* name) const {
    std::string text;
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) text += "0 " + std::to_string(code[c][r]) + " ";
      text += "\r\n";
    }
    // A multiplayer client reads the copy in the working directory.
    WriteFile(fs::path("myLevels") / (std::string(name) + ".txt"), text + tail);
    WriteFile(std::string(name) + ".txt", text + tail);
  }
  // `count` markers of `marker`, column by column from the top left.
  void Fill(int marker, int count) {
    // Rows fill first: marker number LEVEL_ROWS lands at the top of column 1. Tables that fill in
    // the same order therefore run out at the last markers.
    for (int i = 0; i < count; ++i) code[i / LEVEL_ROWS][i % LEVEL_ROWS] = marker;
  }
};

// Counts state 1 only. The extra enemies of a match wait in state 2 and are not included, so tests
// of those look at the slots directly.
int ActiveEnemies() {
  int n = 0;
  for (const EnemyRecord& e : enemies) n += e.state == 1;
  return n;
}

// Taking the table by reference lets the compiler deduce N, so the whole table is walked,
// including slots past the ones a test expects to be used.
template <typename T, int N>
int CountState(const T (&table)[N], int state = 1) {
  int n = 0;
  for (const T& item : table) n += item.state == state;
  return n;
}

int ActiveTeleports() {
  int n = 0;
  for (const Teleport& t : teleports) n += t.active == 1;
  return n;
}

class LevelLoadTest : public ::testing::Test {
 protected:
  // Tests with several cases also call this by hand to start each one afresh. The working
  // directory is kept then, which is fine because create_directory accepts a directory that
  // already exists and Load overwrites its files.
  void SetUp() override {
    fs::create_directory("myLevels");
    ResetLevel();
    ResetLevelLoad();
    ResetActors();
    ResetPickups();
    ResetBombs();
    ResetCarts();
    ResetHills();
    ResetMatchRecords();
    ResetSession();
    ResetCheatStates();
    ResetModes();
    playMode = 1;
  }
  // Session and mode values are globals that outlive the fixture, so they are put back here for
  // whatever test runs next.
  void TearDown() override {
    ResetSession();
    ResetModes();
  }
  // Goes through a real file, so parsing and conversion are both exercised. The record is the live
  // level by default; a preview test passes its own.
  void Load(const LevelText& text, LevelRecord& record = level) {
    text.Write("Test");
    std::strcpy(record.name, "Test");
    record.LoadLevelFile();
  }
  // Sets only the role and the local slot. Tests mark players as connected themselves, because the
  // start rules depend on exactly which slots are taken.
  void StartSession(bool host, int local) {
    netInGame = 1;
    netIsHost = host ? 1 : 0;
    localPlayerIndex = local;
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(LevelLoadTest, EachMarkerBecomesItsObjectAndLeavesItsPlayCode) {
  // Cell (3, 5) times 16 pixels gives (48, 80). Being constexpr, X and Y can be used in the
  // lambdas below without a capture.
  constexpr int C = 3, R = 5, X = 48, Y = 80;
  struct Case {
    int marker;
    // The code left in the grid for play. Most objects leave EMPTY because they live in their own
    // table, but a cart or an ice block leaves SOLID, and a gas can keeps its own code.
    int cellAfter;
    int flagsAfter;
    std::function<bool()> placed;
  };
  const Case cases[] = {
      {GOLD, EMPTY, 0, [] { return goldPieces[0].state == 1 && goldPieces[0].x == X && goldPieces[0].y == Y && level.goldCount == 1; }},
      {ENEMY, EMPTY, 0, [] {
         const EnemyRecord& e = enemies[0];
         // An enemy starts with its target on its own position, its path done and a plan needed,
         // so it has no leftover route to follow.
         return e.state == 1 && e.bomber == 0 && e.x == X && e.y == Y && e.targetX == X && e.targetY == Y &&
                e.needsPlan == 1 && e.pathDone == 1;
       }},
      {BOMBER_ENEMY, EMPTY, 0, [] { return enemies[0].state == 1 && enemies[0].bomber == 1 && enemies[0].x == X; }},
      {PLAYER_1, EMPTY, 0, [] { return players[0].state == 1 && players[0].x == X && players[0].y == Y && players[0].targetY == Y; }},
      {HORIZONTAL_BOMB, EMPTY, 0, [] { return bombs[0].state == 1 && bombs[0].vertical == 0 && bombs[0].x == X && bombs[0].y == Y; }},
      {VERTICAL_BOMB, EMPTY, 0, [] { return bombs[0].state == 1 && bombs[0].vertical == 1; }},
      {CART, SOLID, 0, [] { return carts[0].state == 1 && carts[0].x == X && carts[0].y == Y && carts[0].rolling == 0; }},
      {UNDIGGABLE, SOLID, TILE_FLAG_UNDIGGABLE, [] { return true; }},
      {GAS_CAN, GAS_CAN, 0, [] { return gasCans[0].state == 1 && gasCans[0].x == X && gasCans[0].y == Y; }},
      {KILL, EMPTY, TILE_FLAG_KILL, [] { return true; }},
      {ICE_BLOCK, SOLID, 0, [] { return iceBlocks[0].state == 1 && iceBlocks[0].x == X && iceBlocks[0].moving == 0; }},
      {ROPE, EMPTY, 0, [] { return ropePickups[0].state == 1 && ropePickups[0].x == X && ropePickups[0].y == Y; }},
      {TELEPORT_1 + 4, EMPTY, 0, [] { return teleports[0].active == 1 && teleports[0].channel == 5 && teleports[0].x == X; }},
      {FINISH_LADDER, FINISH_LADDER, 0, [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    // Every case looks at slot 0 of its table, so the object of the case before must be gone
    // first.
    SetUp();
    LevelText text;
    text.code[C][R] = c.marker;
    Load(text);
    EXPECT_EQ(level.tileType[C][R], c.cellAfter);
    EXPECT_EQ(level.tileFlags[C][R], c.flagsAfter);
    EXPECT_TRUE(c.placed());
    // A play load moves playMode from 1 to 3.
    EXPECT_EQ(playMode, 3);
  }
}

TEST_F(LevelLoadTest, TheDigAnythingCheatLeavesUndiggableCellsDiggable) {
  cheatStates[CHEAT_DIG_ANYTHING] = CHEAT_ON;
  LevelText text;
  text.code[1][1] = UNDIGGABLE;
  Load(text);
  EXPECT_EQ(level.tileType[1][1], SOLID);
  // The cell still becomes SOLID under the cheat; only the flag that would mark it undiggable is
  // missing.
  EXPECT_EQ(level.tileFlags[1][1], TILE_FLAG_NONE);
}

TEST_F(LevelLoadTest, AFullTableDropsTheMarkerButTheCellStillTakesItsCode) {
  struct Case {
    int marker;
    // More markers than the table has room for, by one or, for bombs, by two: 90 markers against
    // 88 slots.
    int markers;
    int created;
    int cellAfter;
    std::function<int()> count;
  };
  const Case cases[] = {
      {GOLD, 100, 99, EMPTY, [] { return CountState(goldPieces); }},
      {ENEMY, 9, 8, EMPTY, [] { return ActiveEnemies(); }},
      {HORIZONTAL_BOMB, 90, 88, EMPTY, [] { return CountState(bombs); }},
      {CART, 17, 16, SOLID, [] { return CountState(carts); }},
      {GAS_CAN, 5, 4, GAS_CAN, [] { return CountState(gasCans); }},
      {ICE_BLOCK, 65, 64, SOLID, [] { return CountState(iceBlocks); }},
      {ROPE, 49, 48, EMPTY, [] { return CountState(ropePickups); }},
      {TELEPORT_1, 17, 16, EMPTY, [] { return ActiveTeleports(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    SetUp();
    LevelText text;
    text.Fill(c.marker, c.markers);
    Load(text);
    EXPECT_EQ(c.count(), c.created);
    // The last marker is one that found no slot. Its cell must be converted all the same, or a
    // marker code would stay in the grid during play.
    const int last = c.markers - 1;
    EXPECT_EQ(level.tileType[last / LEVEL_ROWS][last % LEVEL_ROWS], c.cellAfter);
  }
  // The gold count follows the pieces placed; level bombs fill slots 0-87 only.
  SetUp();
  LevelText gold;
  gold.Fill(GOLD, 100);
  Load(gold);
  // A count of 100 would include a piece that is in no slot and so could not be collected.
  EXPECT_EQ(level.goldCount, 99);
  SetUp();
  LevelText bombText;
  bombText.Fill(VERTICAL_BOMB, 90);
  Load(bombText);
  EXPECT_EQ(bombs[87].state, 1);
  EXPECT_EQ(bombs[88].state, 0);
  EXPECT_EQ(bombs[95].state, 0);
}

TEST_F(LevelLoadTest, MatchOptionsKeepItemAndEnemyMarkersInTheGrid) {
  LevelText text;
  const int markers[] = {HORIZONTAL_BOMB, VERTICAL_BOMB, GAS_CAN, ROPE, ENEMY, BOMBER_ENEMY};
  // The markers take columns 0 to 5 of row 10, which puts the two enemy codes in columns 4 and 5.
  for (int i = 0; i < 6; ++i) text.code[i][10] = markers[i];

  StartSession(true, 0);
  loadMapItems = 0;
  loadMapEnemies = 0;
  Load(text);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(level.tileType[i][10], markers[i]) << markers[i];
  // None of the counts can be negative, so a sum of 0 shows that every one of these tables is
  // empty.
  EXPECT_EQ(CountState(bombs) + CountState(gasCans) + CountState(ropePickups) + ActiveEnemies(), 0);

  // A cooperative match always has the level's enemies.
  SetUp();
  StartSession(true, 0);
  loadMapEnemies = 0;
  playerSetups[0].cooperative = 1;
  Load(text);
  // Both the plain enemy and the bomber are placed although loadMapEnemies is 0.
  EXPECT_EQ(ActiveEnemies(), 2);
  EXPECT_EQ(level.tileType[4][10], EMPTY);
}

TEST_F(LevelLoadTest, StartRules) {
  // Two player 1 markers: the later one in column order wins.
  LevelText two;
  // This marker stands for (32, 320) and the next for (80, 48). Column 5 is read after column 2,
  // so the second wins even though its row is higher up.
  two.code[2][20] = PLAYER_1;
  two.code[5][3] = PLAYER_1;
  Load(two);
  EXPECT_EQ(players[0].x, 80);
  EXPECT_EQ(players[0].y, 48);

  // No marker: player 1 stays at (0, 0).
  SetUp();
  // A position left from an earlier level must not survive a load that finds no marker.
  players[0].x = 300;
  Load(LevelText{});
  EXPECT_EQ(players[0].x, 0);
  EXPECT_EQ(players[0].y, 0);
  EXPECT_EQ(players[0].state, 1);

  // Connected players 2-4 without a marker start at player 1's; an absent
  // one is out.
  SetUp();
  StartSession(true, 0);
  players[1].connected = 1;
  players[3].connected = 1;
  LevelText one;
  one.code[4][6] = PLAYER_1;
  // Player 4 has a marker of its own at (144, 144), while player 2 has none and falls back to
  // player 1's (64, 96).
  one.code[9][9] = PLAYER_4;
  Load(one);
  EXPECT_EQ(players[1].x, 64);
  EXPECT_EQ(players[1].y, 96);
  EXPECT_EQ(players[1].targetX, 64);
  EXPECT_EQ(players[1].state, 1);
  EXPECT_EQ(players[2].eliminated, 1);
  EXPECT_EQ(players[2].state, 0);
  EXPECT_EQ(players[3].x, 144);
  // This is the highest player index with a marker in the level, here PLAYER_4, and not a count of
  // connected players.
  EXPECT_EQ(level.maxPlayerIndex, 3);

  // A client whose level has no marker for players 2-4 begins at player 2's place.
  SetUp();
  // The local player is index 2. With PLAYER_4 removed below, the level holds only player 1's
  // marker and maxPlayerIndex becomes 0, which is the case under test.
  StartSession(false, 2);
  players[0].connected = 1;
  players[1].connected = 1;
  players[2].connected = 1;
  one.code[9][9] = EMPTY;
  Load(one);
  EXPECT_EQ(level.maxPlayerIndex, 0);
  // Player 2 is connected but has no marker either, so its place is itself player 1's start, and
  // the client ends up at (64, 96) too.
  EXPECT_EQ(players[2].x, 64);
  EXPECT_EQ(players[2].y, 96);
  EXPECT_EQ(players[2].state, 1);
  EXPECT_EQ(players[2].highlight, 1);
  EXPECT_EQ(players[2].ropeEndY, -1);

  // With slot 2 empty that place was never set: the client takes player
  // 1's start instead of (0, 0).
  for (int local : {2, 3}) {
    SCOPED_TRACE(local);
    SetUp();
    StartSession(false, local);
    players[0].connected = 1;
    players[local].connected = 1;
    Load(one);
    EXPECT_EQ(players[local].x, 64);
    EXPECT_EQ(players[local].y, 96);
    EXPECT_EQ(players[local].targetX, 64);
    EXPECT_EQ(players[local].state, 1);
    // Shows that slot 1 really was left at 0, so the local player's 64 cannot have come from
    // there.
    EXPECT_EQ(players[1].x, 0);
  }
}

TEST_F(LevelLoadTest, NightRules) {
  struct Case {
    // In a session, the cases show darkMode 2 as dark on the host only and 3 as dark on the client
    // only; 1 is tried on the host, where it is dark. A dark setup or a NIGHTTIME line is enough
    // with darkMode at 0.
    int inGame, host, dark, setupDark;
    bool nightLine;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, false, 0},  // single play forgets the match's darkness
      {0, 0, 0, 1, false, 1},  // a dark setup left by a session still counts
      {0, 0, 0, 0, true, 1},
      {1, 1, 1, 0, false, 1},
      {1, 1, 2, 0, false, 1},
      {1, 0, 2, 0, false, 0},
      {1, 1, 3, 0, false, 0},
      {1, 0, 3, 0, false, 1},
      {1, 0, 0, 1, false, 1},
      {1, 1, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inGame << c.host << c.dark << c.setupDark << c.nightLine);
    SetUp();
    netInGame = c.inGame;
    netIsHost = c.host;
    darkMode = c.dark;
    playerSetups[0].dark = c.setupDark;
    LevelText text;
    // The line goes between the grid and WORLD, ahead of END.
    if (c.nightLine) text.tail = "NIGHTTIME\r\n" + text.tail;
    Load(text);
    EXPECT_EQ(level.nightOn, c.expected);
  }
  EXPECT_EQ(darkMode, 0);
}

TEST_F(LevelLoadTest, SpawnColumnsAreTheOpenTopCellsOfTheLiveLevel) {
  LevelText text;
  // Close the whole top row first, so that only the cells opened below can become spawn columns.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) text.code[c][0] = SOLID;
  text.code[0][0] = EMPTY;
  text.code[7][0] = LADDER;
  // The one code here that does not count as open: column 8 is missing from the result, while the
  // ladder and the monkey bar beside it are in.
  text.code[8][0] = FINISH_LADDER;
  text.code[12][0] = MONKEY_BAR;
  text.code[39][0] = GOLD;  // converted to EMPTY before the columns are built
  Load(text);
  EXPECT_EQ(spawnColumnCount, 4);
  EXPECT_EQ(std::vector<int>(spawnColumns, spawnColumns + 4), (std::vector<int>{0, 7, 12, 39}));
  EXPECT_EQ(spawnColumns[4], 0);
}

TEST_F(LevelLoadTest, ALevelBombOverFreeSpaceDoesNotFall) {
  LevelText text;
  // Bombs take slots in column order, so columns 2, 4 and 6 become bombs 0, 1 and 2. Only the
  // first has an empty cell beneath it and gets noFall.
  text.code[2][5] = HORIZONTAL_BOMB;
  text.code[2][6] = EMPTY;
  text.code[4][5] = VERTICAL_BOMB;
  text.code[4][6] = SOLID;
  text.code[6][29] = HORIZONTAL_BOMB;  // on the floor row under the field
  Load(text);
  ASSERT_EQ(CountState(bombs), 3);
  EXPECT_EQ(bombs[0].noFall, 1);
  EXPECT_EQ(bombs[1].noFall, 0);
  EXPECT_EQ(bombs[2].noFall, 0);
}

// A count left from the last level (a match's longer delay, say) would
// bring a killed enemy back at once or never.
TEST_F(LevelLoadTest, EveryEnemyRespawnCountStartsAgainWithTheLevel) {
  // Every slot gets a stale count, not just the one the marker will use, because the load has to
  // clear unused slots as well.
  for (EnemyRecord& e : enemies) e.respawnTicks = 400;
  LevelText text;
  text.code[3][5] = ENEMY;
  Load(text);
  for (const EnemyRecord& e : enemies) EXPECT_EQ(e.respawnTicks, 0);
}

TEST_F(LevelLoadTest, ACompetitiveMatchOnTheHostAddsEnemiesAHillAndTheFlag) {
  LevelText text;
  text.code[0][5] = ENEMY;
  // Column 17 is the only open one, so the flag's random-looking choice of place has a single
  // possible result: x = 17 * 16 = 272, y = 0.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) text.code[c][0] = c == 17 ? EMPTY : SOLID;
  StartSession(true, 0);
  playerSetups[0].extraEnemies = 2;
  // The level's enemy holds slot 0 and the two plain extras take 1 and 2. Of these 10 only five
  // fit, in slots 3 to 7, and they are bombers.
  playerSetups[1].extraEnemies = 10;  // more than the free slots
  playerSetups[2].hillCaptureLimit = 3;
  playerSetups[3].flagTimeLimit = 4500;
  // Start with an empty queue so that the frames read back below all come from this load.
  ResetSendQueue();
  Load(text);
  EXPECT_EQ(enemies[0].state, 1);
  EXPECT_EQ(enemies[1].state, 2);
  EXPECT_EQ(enemies[1].bomber, 0);
  EXPECT_EQ(enemies[2].state, 2);
  EXPECT_EQ(enemies[3].state, 2);
  EXPECT_EQ(enemies[3].bomber, 1);
  EXPECT_EQ(enemies[7].bomber, 1);
  // The 10 that marks a bomber exists only in the message; the host's own record carries no gold.
  EXPECT_EQ(enemies[7].carriesGold, 0);
  EXPECT_EQ(hills[0].active, 1);
  EXPECT_EQ(hills[1].active, 0);
  EXPECT_EQ(matchFlag.active, 1);
  EXPECT_EQ(matchFlag.carrier, -1);
  EXPECT_EQ(matchFlag.x, 17 * 16);
  EXPECT_EQ(matchFlag.y, 0);
  // The clients learn which of the waiting enemies are bombers (a carried-
  // gold word of 10), where the hill is and where the flag lies.
  std::vector<int> bomberStates;
  int hillFrames = 0;
  int flagFrames = 0;
  // Walks the queued frames. A frame has a 5-byte header, with the kind in byte 0 and the payload
  // length in bytes 1 and 2, low byte first. A 24-byte payload therefore moves the position on by
  // 29.
  for (int at = 0; at + 5 <= sendQueueLength;) {
    const BYTE kind = sendQueue[at];
    const int length = sendQueue[at + 1] | (sendQueue[at + 2] << 8);
    const BYTE* payload = sendQueue + at + 5;
    // The word at offset 16 is the enemy's slot and the one at 20 its carried gold. Plain extras
    // do not pass the test for 10.
    if (kind == MSG_ENEMY_STATE && GetInt32LE(payload + 20) == 10) bomberStates.push_back(GetInt32LE(payload + 16));
    if (kind == MSG_HILL_STATE) ++hillFrames;
    if (kind == MSG_FLAG_STATE && GetInt32LE(payload + 4) == 17 * 16) ++flagFrames;
    at += 5 + length;
  }
  EXPECT_EQ(bomberStates, (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(hillFrames, 1);
  EXPECT_EQ(flagFrames, 1);
  ResetSendQueue();

  // A cooperative match gets none of them.
  SetUp();
  StartSession(true, 0);
  playerSetups[0].cooperative = 1;
  playerSetups[0].extraEnemies = 2;
  playerSetups[0].hillCaptureLimit = 3;
  playerSetups[0].flagTimeLimit = 4500;
  Load(text);
  // The one active enemy is the level's own marker; the two extras asked for are not added.
  EXPECT_EQ(ActiveEnemies(), 1);
  EXPECT_EQ(enemies[1].state, 0);
  EXPECT_EQ(hills[0].active, 0);
  EXPECT_EQ(matchFlag.active, 0);

  // No spawn column: the flag is active where it last was.
  SetUp();
  StartSession(true, 0);
  // 33 is not a multiple of 16, so it cannot be mistaken for a place taken from a spawn column.
  matchFlag.x = 33;
  playerSetups[0].flagTimeLimit = 1;
  text.code[17][0] = SOLID;
  Load(text);
  EXPECT_EQ(spawnColumnCount, 0);
  EXPECT_EQ(matchFlag.active, 1);
  EXPECT_EQ(matchFlag.x, 33);
}

TEST_F(LevelLoadTest, TheLocalPlayerIsBarredFromGoldWhenAnotherHasAGoldGoal) {
  StartSession(false, 1);
  players[1].connected = 1;
  players[2].connected = 1;
  // The goal belongs to player index 2, while the local player, index 1, has none.
  playerSetups[2].goldLimit = 5;
  Load(LevelText{});
  EXPECT_EQ(players[1].goldLimitFlag, 1);

  SetUp();
  StartSession(false, 1);
  players[1].connected = 1;
  playerSetups[1].goldLimit = 2;  // a goal of its own
  playerSetups[2].goldLimit = 5;
  Load(LevelText{});
  EXPECT_EQ(players[1].goldLimitFlag, 0);
}

TEST_F(LevelLoadTest, AnEditorLoadKeepsEveryMarker) {
  // Mode 2 is the editor. Converting markers here would lose them from the level being edited, so
  // the grid must come back as it was in the file.
  playMode = 2;
  LevelText text;
  text.code[1][1] = GOLD;
  text.code[2][2] = ENEMY;
  text.code[3][3] = TELEPORT_8;
  text.code[4][4] = UNDIGGABLE;
  Load(text);
  EXPECT_EQ(playMode, 2);
  EXPECT_EQ(level.tileType[1][1], GOLD);
  EXPECT_EQ(level.tileType[2][2], ENEMY);
  EXPECT_EQ(level.tileType[3][3], TELEPORT_8);
  // The undiggable mark is a flag set by conversion, so it stays clear here.
  EXPECT_EQ(level.tileFlags[4][4], 0);
  EXPECT_EQ(level.goldCount, 0);
  EXPECT_EQ(ActiveEnemies() + ActiveTeleports() + CountState(goldPieces), 0);
}

TEST_F(LevelLoadTest, EveryLoadCountsThePlayerStartsAfresh) {
  LevelText four;
  four.code[5][5] = PLAYER_4;
  LevelText none;
  auto preview = std::make_unique<LevelRecord>();
  std::memset(preview.get(), 0, sizeof(LevelRecord));
  for (int mode : {1, 2}) {
    SCOPED_TRACE("playMode " + std::to_string(mode));
    playMode = mode;
    Load(four);
    EXPECT_EQ(level.maxPlayerIndex, mode == 1 ? 3 : 0);  // an editor load converts nothing
    // The level before had a player 4 marker, so a count carried over would still read 3 in play
    // mode.
    Load(none);
    EXPECT_EQ(level.maxPlayerIndex, 0);

    // The browser's own read counts the markers in any mode.
    four.Write("Test");
    std::strcpy(preview->name, "Test");
    preview->LoadLevelPreview();
    EXPECT_EQ(preview->maxPlayerIndex, 3);
    none.Write("Test");
    // The record is reused without clearing it, so the 0 has to come from the read itself.
    preview->LoadLevelPreview();
    EXPECT_EQ(preview->maxPlayerIndex, 0);
  }
}

TEST_F(LevelLoadTest, APreviewLoadResetsAndFillsTheLiveTables) {
  // These slots lie beyond the single gold piece the file provides, so only a reset of the tables
  // can clear them.
  goldPieces[50].state = 1;
  carts[3].state = 1;
  // Leaves column 9 as the only open column of the live level. The preview's file has column 2
  // open, so the two sources give different results.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) level.tileType[c][0] = SOLID;
  level.tileType[9][0] = LADDER;
  playMode = 3;
  // A one-time request: the load clears it again and leaves playMode as it was.
  levelPreviewLoad = 1;
  LevelText text;
  text.code[6][6] = GOLD;
  text.code[2][0] = EMPTY;
  text.tail = "NEXTMAP\r\nOther\r\nWORLD 2\r\nEND";
  auto preview = std::make_unique<LevelRecord>();
  std::memset(preview.get(), 0, sizeof(LevelRecord));
  Load(text, *preview);
  EXPECT_EQ(levelPreviewLoad, 0);
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(goldPieces[50].state, 0);
  EXPECT_EQ(carts[3].state, 0);
  EXPECT_EQ(goldPieces[0].state, 1);
  EXPECT_EQ(preview->goldCount, 1);
  EXPECT_EQ(preview->world, 2);
  // NEXTMAP belongs to the preview's record, so the live level's next map must stay empty.
  EXPECT_EQ(level.nextMap[0], '\0');
  // The columns come from the live level, not the preview.
  EXPECT_EQ(spawnColumnCount, 1);
  EXPECT_EQ(spawnColumns[0], 9);
}

// Kept apart from the other fixture because these tests need a display and a real background
// surface to compare pixels.
class LevelBackgroundTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    backgroundImage = CreateImageSurface(640, 480);
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(LevelBackgroundTest, TheBackgroundFollowsTheWorld) {
  // The pictures are opened by bare file name, so they have to be in the working directory.
  for (int i = 1; i <= 5; ++i) {
    const std::string file = "bg" + std::to_string(i) + ".bmp";
    fs::copy_file(testSupport::RunDir() / file, file);
  }
  fs::create_directory("myLevels");
  const RECT all{0, 0, 640, 480};
  struct Case {
    // Worlds 0 to 4 use the picture numbered one higher, so world 3 shows bg4.bmp. Any other world
    // tried here gets a plain fill: 1 for world 5, and 0 for 9 and -1.
    int world;
    const char* file;  // nullptr: a plain fill
    std::uint16_t fill;
  };
  const Case cases[] = {{0, "bg1.bmp", 0}, {3, "bg4.bmp", 0}, {4, "bg5.bmp", 0}, {5, nullptr, 1}, {9, nullptr, 0}, {-1, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    std::vector<std::uint16_t> expected(640 * 480, c.fill);
    if (c.file != nullptr) {
      // The expected pixels come from loading the same file into the same surface, so both sides
      // go through the same colour conversion.
      LoadBitmapIntoSurface(backgroundImage, c.file);
      expected = testSupport::CutPixels(backgroundImage, all);
      // An all-zero picture would look the same as a plain fill of 0 and prove nothing.
      ASSERT_NE(std::count(expected.begin(), expected.end(), 0), 640 * 480);
    }
    // Overwrites the picture just loaded, so a level load that draws nothing cannot pass on
    // leftover pixels.
    ClearSurface(backgroundImage, 0x1234);
    std::memset(&level, 0, sizeof(level));
    playMode = 1;
    LevelText text;
    text.tail = "WORLD " + std::to_string(c.world) + "\r\nEND";
    text.Write("W");
    std::strcpy(level.name, "W");
    levelSource = CUSTOM;
    level.LoadLevelFile();
    EXPECT_EQ(level.world, c.world);
    EXPECT_TRUE(testSupport::CutPixels(backgroundImage, all) == expected);
  }
}

TEST_F(LevelLoadTest, TheFirstCampaignLevelLoadsForPlay) {
  fs::create_directory("spLevels");
  const std::string file = testSupport::ReadFile(testSupport::RunDir() / "spLevels" / "Level 01.txt");
  WriteFile(fs::path("spLevels") / "Level 01.txt", file);

  // The markers as the file holds them.
  std::istringstream cells(file);
  int golds = 0, enemyMarkers = 0, startX = -1, startY = -1;
  for (int i = 0; i < LEVEL_COLUMNS * LEVEL_ROWS; ++i) {
    int graphic = 0, code = 0;
    cells >> graphic >> code;
    golds += code == GOLD;
    enemyMarkers += code == ENEMY || code == BOMBER_ENEMY;
    if (code == PLAYER_1) {
      // The running index turns into a cell as in Fill: i = 3 * LEVEL_ROWS + 5 is column 3, row 5,
      // or (48, 80).
      startX = 16 * (i / LEVEL_ROWS);
      startY = 16 * (i % LEVEL_ROWS);
    }
  }
  // Without these two checks, a file that could not be read would give 0 gold and a start of -1,
  // and comparing against those would say little.
  ASSERT_GT(golds, 0);
  ASSERT_GE(startX, 0);

  levelSource = SINGLE_PLAYER;
  // Starts in mode 3, where the other play loads start in 1; the markers must be converted from
  // here too.
  playMode = 3;
  std::strcpy(level.name, "Level 01");
  level.LoadLevelFile();
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(level.goldCount, golds);
  EXPECT_EQ(CountState(goldPieces), golds);
  EXPECT_EQ(ActiveEnemies(), enemyMarkers);
  EXPECT_EQ(players[0].state, 1);
  EXPECT_EQ(players[0].x, startX);
  EXPECT_EQ(players[0].y, startY);
  EXPECT_EQ(players[0].digCharges, 1);
  EXPECT_STREQ(level.nextMap, "Level 02");
  // No cell may keep one of these marker codes once play begins. A failure prints the column and
  // row.
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < LEVEL_ROWS; ++r) {
      const int code = level.tileType[c][r];
      EXPECT_TRUE(code != GOLD && code != PLAYER_1 && code != ENEMY && code != UNDIGGABLE) << c << "," << r;
    }
  }
}

}  // namespace
