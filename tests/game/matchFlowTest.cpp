// Deaths, the intro and the end of a match: the failure box and its retry,
// respawns and elimination, the cooperative death box, the first move, the
// goal and last-player-standing results with their codes, and the result
// boxes' buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/hooks.h"
#include "game/hud.h"
#include "game/matchFlow.h"
#include "host/testing/keyboard.h"
#include "tests/game/fieldFixture.h"

namespace {

using fieldTest::FieldTest;

// The colours the boxes are recognised by: green for the frame, blue for a button and white for a
// button under the cursor.
constexpr std::uint16_t kGreen = 0x1FE0;
constexpr std::uint16_t kBlue = 0x00FF;
constexpr std::uint16_t kWhite = 0xFFFF;

// The calls the phases make up a layer, counted.
struct HookCalls {
  int goalTests = 0;
  // An input, unlike its neighbours: the goal hook returns it, so a test sets it to 1 to have the
  // goal reached.
  int goalReached = 0;
  int uploads = 0;
  int presetListings = 0;
  int scoreboards = 0;
  std::vector<std::string> order;  // flushes and uploads as they happen
};
// Lives outside the fixture because the hook lambdas capture nothing and can reach only static
// data.
HookCalls calls;

class MatchFlowTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // Saved after the base SetUp and restored before the base TearDown, so the base class finds
    // the hooks as it left them.
    savedHooks_ = gameHooks;
    calls = HookCalls{};
    gameHooks.IsMatchGoalReached = [](int) {
      ++calls.goalTests;
      return calls.goalReached;
    };
    gameHooks.UploadMatchStats = [] {
      ++calls.uploads;
      calls.order.push_back("upload");
      return 0;
    };
    gameHooks.FlushNetQueue = [](int target) {
      calls.order.push_back("flush " + std::to_string(target));
      return 0;
    };
    gameHooks.ListPresets = [] { ++calls.presetListings; };
    gameHooks.DrawMatchScoreboard = [] { ++calls.scoreboards; };
    WriteArena();
    // The name must match the file written above, as a retry or rematch loads the level by it.
    std::strcpy(level.name, "Arena");
    levelSource = 0;
    cursorRect = RECT{0, 0, 1, 1};
    // No button is down and the cursor is away from the result buttons, so a click from an earlier
    // test cannot act here.
    mouseState = DIMOUSESTATE{};
  }
  void TearDown() override {
    gameHooks = savedHooks_;
    mouseState = DIMOUSESTATE{};
    cursorRect = RECT{0, 0, 1, 1};
    FieldTest::TearDown();
  }

  // "Arena": player 1 starts at (32, 80) on a floor, one gold bar beside
  // it; in myLevels and, as a client plays it, in the working directory.
  static void WriteArena() {
    std::string text;
    // The cells are listed column by column, so the rows form the inner loop. Swapping the loops
    // would turn the floor of row 6 into something else.
    for (int c = 0; c < LEVEL_COLUMNS; ++c) {
      for (int r = 0; r < LEVEL_ROWS; ++r) {
        int code = r == 6 ? SOLID : EMPTY;
        if (c == 2 && r == 5) code = PLAYER_1;
        if (c == 4 && r == 5) code = GOLD;
        text += "0 " + std::to_string(code) + " ";
      }
      text += "\r\n";
    }
    text += "WORLD 0\r\nEND";
    std::filesystem::create_directory("myLevels");
    testSupport::WriteFile("myLevels/Arena.txt", text);
    testSupport::WriteFile("Arena.txt", text);
  }

  // The local player dead while playing.
  static ActorRecord& DeadLocal(int lives) {
    ActorRecord& local = Place(players[localPlayerIndex], 200, 200);
    local.state = 0;
    local.lives = lives;
    playMode = 1;
    return local;
  }
  // The cursor over a point of the field, with the left button down.
  static void ClickField(int x, int y) {
    cursorRect = RECT{x + 160, y, x + 161, y + 1};
    mouseState.rgbButtons[0] = 0x80;
  }
  // The texts of the queued MSG_TEXT frames.
  static std::vector<std::string> QueuedTexts() {
    std::vector<std::string> texts;
    for (const std::vector<int>& fields : Queued(MSG_TEXT)) {
      char bytes[80] = {};
      // Packs up to 20 integers back into 80 characters, lowest byte first, and stops early for a
      // shorter frame. The last byte is forced to zero so that the text ends inside the buffer.
      for (int i = 0; i < 20 && i < static_cast<int>(fields.size()); ++i) {
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((fields[i] >> (8 * b)) & 0xFF);
      }
      bytes[79] = '\0';
      texts.emplace_back(bytes);
    }
    return texts;
  }

 private:
  GameHooks savedHooks_;
};

// ---- single player ----------------------------------------------------------

TEST_F(MatchFlowTest, ADeadSinglePlayerSeesTheFailureBoxAndEnterStartsTheLevelAgain) {
  ActorRecord& local = DeadLocal(0);
  RunDeathPhase();
  EXPECT_EQ(Back(219, 189), kGreen);  // the frame around (220,190)-(420,290)
  EXPECT_EQ(Back(421, 291), kGreen);
  EXPECT_EQ(Back(222, 192), 0);       // its black inside
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(local.state, 0);

  // The phase reads the key's current state, so the key must be down during the call. It is
  // released afterwards to keep it from acting again.
  host::SetKeyHeld(VK_RETURN, true);
  RunDeathPhase();
  host::SetKeyHeld(VK_RETURN, false);
  EXPECT_EQ(playMode, 3);  // the same level, from its intro
  EXPECT_EQ(local.state, 1);
  // Position and gold count are those of the Arena file: column 2 and row 5 give (32, 80). They
  // show that the level was read again and the player not just revived at (200, 200).
  EXPECT_EQ(local.x, 32);
  EXPECT_EQ(local.y, 80);
  EXPECT_EQ(level.goldCount, 1);
}

TEST_F(MatchFlowTest, JoystickButtonZeroRetriesOnlyWithTheStickCentred) {
  ActorRecord& local = DeadLocal(0);
  // The button stays down for both calls, so centring the stick is the one thing that can make the
  // second call succeed.
  joystickState.rgbButtons[0] = 0x80;
  joystickState.lX = 500;
  RunDeathPhase();
  EXPECT_EQ(playMode, 1);
  joystickState.lX = 0;
  RunDeathPhase();
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(local.state, 1);
}

TEST_F(MatchFlowTest, NoFailureBoxWhileAliveOrOutsidePlay) {
  Place(players[0], 200, 200);
  RunDeathPhase();
  players[0].state = 0;
  playMode = 3;
  RunDeathPhase();
  // One check covers both calls, since a box drawn by either would still be on the back surface.
  EXPECT_EQ(Back(219, 189), fieldTest::kBackground);
}

// ---- the intro ----------------------------------------------------------------

TEST_F(MatchFlowTest, TheIntroWaitsForASidewaysMoveThatStartsTheTimer) {
  playMode = 3;
  levelTimerFrames = 300;
  Place(players[0], 32, 80).highlight = 1;
  RunIntroPhase();
  EXPECT_EQ(Back(219, 189), kGreen);
  EXPECT_EQ(playMode, 3);
  // Waiting draws the box but leaves the timer alone. The first move then sets it to 0, so time
  // spent in the intro does not count.
  EXPECT_EQ(levelTimerFrames, 300);

  for (int key : {VK_LEFT, VK_RIGHT}) {
    SCOPED_TRACE(key);
    // The previous key left the game in mode 1, so the intro state is set up again for each key.
    playMode = 3;
    levelTimerFrames = 300;
    players[0].highlight = 1;
    host::SetKeyHeld(key, true);
    RunIntroPhase();
    host::SetKeyHeld(key, false);
    EXPECT_EQ(playMode, 1);
    EXPECT_EQ(levelTimerFrames, 0);
    EXPECT_EQ(players[0].highlight, 0);
  }
  playMode = 3;
  // The smallest deflection is enough to start, whereas the retry in the failure box wants the
  // stick at zero.
  joystickState.lX = -1;
  RunIntroPhase();
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(messageLog.lineY, 0);   // nothing announced in single play
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(MatchFlowTest, HoldingLeftWhileALevelLoadsStartsItInTheFirstIntroFrame) {
  // The key goes down before the load and is not pressed anew, so the intro must test whether it
  // is held and not wait for a fresh press.
  host::SetKeyHeld(VK_LEFT, true);
  level.LoadLevelFile();
  ASSERT_EQ(playMode, 3);
  RunIntroPhase();
  EXPECT_EQ(playMode, 1);
}

TEST_F(MatchFlowTest, InAMatchTheFirstMoveIsAnnouncedAndSentAsPhaseZero) {
  // Indexed by the cooperative flag. The log's line position grows with the messages added, so
  // comparing the two runs shows which start announced more without depending on the texts.
  int logged[2] = {};
  for (int cooperative : {0, 1}) {
    SCOPED_TRACE(cooperative);
    ResetWorld();
    Match(false);
    playerSetups[0].cooperative = cooperative;
    playMode = 3;
    host::SetKeyHeld(VK_RIGHT, true);
    RunIntroPhase();
    host::SetKeyHeld(VK_RIGHT, false);
    EXPECT_EQ(playMode, 1);
    EXPECT_EQ(Queued(MSG_GAME_PHASE), (Frames{{0}}));
    EXPECT_EQ(messageLog.displayTimer, 100);
    logged[cooperative] = messageLog.lineY;
  }
  // One message for the cooperative start, two for a deathmatch.
  EXPECT_GT(logged[1], 0);
  EXPECT_GT(logged[0], logged[1]);
}

// ---- deaths in a match ----------------------------------------------------------

TEST_F(MatchFlowTest, APlayerWithTwoLivesRespawnsTwiceAndTheThirdDeathEliminatesItOnce) {
  Match(false);  // a client in slot 1
  // A single column makes the respawn place certain: 7 * 16 = 112, in the top row.
  spawnColumns[0] = 7;
  spawnColumnCount = 1;
  ActorRecord& local = DeadLocal(2);
  // A rope in use at death must not survive the respawn, which has to clear both fields.
  local.onRope = 1;
  local.ropeEndY = 48;
  for (int respawn = 1; respawn <= 2; ++respawn) {
    SCOPED_TRACE(respawn);
    RunDeathPhase();
    EXPECT_EQ(local.state, 1);
    EXPECT_EQ(local.lives, 2 - respawn);
    EXPECT_EQ(local.x, 112);
    EXPECT_EQ(local.y, 0);
    EXPECT_EQ(local.targetX, -1);
    // The new player starts at y 0 and heads for the cell below, at 16.
    EXPECT_EQ(local.targetY, 16);
    EXPECT_EQ(local.highlight, 1);
    EXPECT_EQ(local.onRope, 0);
    EXPECT_EQ(local.ropeEndY, -1);
    // The queue is not emptied between rounds, so the count grows by one with each respawn.
    EXPECT_EQ(Queued(MSG_POSITION_JUMP).size(), static_cast<std::size_t>(respawn));
    local.state = 0;
  }
  // The first call takes lives from 0 to -1 and reports the elimination. The second must change
  // nothing, or "/dead 1" would be queued twice.
  RunDeathPhase();
  RunDeathPhase();
  EXPECT_EQ(local.state, 0);
  EXPECT_EQ(local.lives, -1);
  EXPECT_EQ(local.eliminated, 1);
  EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"/dead 1"});
}

TEST_F(MatchFlowTest, ARespawnOntoAnEnemyKeepsTheLifeAndTriesAgainNextFrame) {
  Match(true);
  spawnColumns[0] = 5;
  spawnColumnCount = 1;
  ActorRecord& local = DeadLocal(1);
  // Column 5 starts at 5 * 16 = 80, so the enemy stands exactly on the one spawn place.
  Place(enemies[0], 80, 0);
  RunDeathPhase();
  EXPECT_EQ(local.state, 0);
  EXPECT_EQ(local.lives, 1);
  // A blocked respawn costs no life and sends nothing, so it can be repeated each frame until the
  // place is free.
  EXPECT_EQ(sendQueueLength, 0);
  enemies[0].x = 300;
  RunDeathPhase();
  EXPECT_EQ(local.state, 1);
  EXPECT_EQ(local.lives, 0);
  EXPECT_EQ(local.x, 80);
}

TEST_F(MatchFlowTest, WithoutASpawnColumnThePlayerIsOutOfLivesFromTheNextFrame) {
  Match(true);
  ActorRecord& local = DeadLocal(3);
  // With no column to choose from, the first call drops the three lives to 0 without a respawn.
  // The second finds none left and eliminates the player.
  RunDeathPhase();
  EXPECT_EQ(local.state, 0);
  EXPECT_EQ(local.lives, 0);
  RunDeathPhase();
  EXPECT_EQ(local.lives, -1);
  EXPECT_EQ(local.eliminated, 1);
  EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"/dead 0"});
}

TEST_F(MatchFlowTest, NoEliminationOnceAClientHasWon) {
  Match(true);
  ActorRecord& local = DeadLocal(0);
  // Once a winner is known, a dead player without lives stays at 0 and is not reported as out.
  playerWon[2] = 1;
  RunDeathPhase();
  EXPECT_EQ(local.eliminated, 0);
  EXPECT_EQ(local.lives, 0);
}

TEST_F(MatchFlowTest, TheCooperativeDeathBoxOffersItsButtonsOnceNobodyIsLeftPlaying) {
  Match(true);
  playerSetups[0].cooperative = 1;
  ActorRecord& local = DeadLocal(0);
  Place(players[1], 300, 300);  // the partner still plays
  RunDeathPhase();
  EXPECT_EQ(Back(159, 219), kGreen);  // the frame around (160,220)-(480,260)
  EXPECT_NE(Back(379, 259), kBlue);   // no buttons yet
  EXPECT_EQ(local.eliminated, 0);
  EXPECT_EQ(sendQueueLength, 0);

  // The partner being dead is enough to bring up the buttons; it need not be marked eliminated.
  players[1].state = 0;
  RunDeathPhase();
  EXPECT_EQ(Back(379, 259), kBlue);   // Retry Level!
  EXPECT_EQ(Back(161, 259), kBlue);   // New Match!

  // Set by hand because ClickField() would also press the button, and this step checks the hover
  // colour alone.
  cursorRect = RECT{160 + 400, 265, 160 + 401, 266};  // over Retry Level!, no click
  RunDeathPhase();
  EXPECT_EQ(Back(379, 259), kWhite);
  EXPECT_EQ(playMode, 1);

  // A value other than zero, so that the check below proves the retry clears the match counters.
  matchStats[0].goldFound = 4;
  ClickField(400, 265);
  RunDeathPhase();
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(local.state, 1);
  EXPECT_EQ(matchStats[0].goldFound, 0);
  // Phase 1 tells the peers that the level starts again. The tests around it show 0 for the first
  // move and 3 for the return to the lobby.
  EXPECT_EQ(Queued(MSG_GAME_PHASE), (Frames{{1}}));
}

TEST_F(MatchFlowTest, NewMatchFromTheCooperativeDeathBoxGoesBackToTheLobby) {
  for (bool host : {true, false}) {
    SCOPED_TRACE(host);
    ResetWorld();
    calls = HookCalls{};
    // Cleared first, so that the 1 expected on the host must come from the phase itself. A client
    // reaches the lobby by its own click too, but without the right to edit.
    settingsEditable = 0;
    Match(host);
    playerSetups[0].cooperative = 1;
    players[1].connected = 1;
    DeadLocal(0);
    ClickField(200, 265);
    RunDeathPhase();
    EXPECT_EQ(menuMode, 1);
    EXPECT_EQ(inLobby, 1);
    EXPECT_EQ(calls.presetListings, 1);
    EXPECT_EQ(settingsEditable, host ? 1 : 0);
    EXPECT_EQ(Queued(MSG_GAME_PHASE), (Frames{{3}}));
  }
}

// ---- the end of a match -------------------------------------------------------

TEST_F(MatchFlowTest, AGoalReachedEndsTheMatchWithTheCodeOfWhoReachedIt) {
  struct Case {
    const char* what;
    bool host;
    int cooperative;
    int loggedIn;
    int code;
    int won;
    int uploads;
  };
  // The host sends 0, or 2 when the match is cooperative, and the client in slot 1 sends 5. An
  // upload needs a host that is logged in and a match that is not cooperative. The client reports
  // its result but leaves localWon at 0.
  const Case cases[] = {
      {"host", true, 0, 0, 0, 1, 0},
      {"host, logged in", true, 0, 1, 0, 1, 1},
      {"host, cooperative, logged in", true, 1, 1, 2, 1, 0},
      {"client in slot 1, logged in", false, 0, 1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    calls = HookCalls{};
    // Has to follow the reset of calls, which would set it back to 0.
    calls.goalReached = 1;
    Match(c.host);
    playerSetups[0].cooperative = c.cooperative;
    loggedIn = c.loggedIn;
    players[2].goldLimitFlag = 1;
    playerSetups[2].goldLimit = 7;
    playerSetups[1].goldLimit = 7;
    RunMatchEndTest();
    EXPECT_EQ(matchOver, 1);
    EXPECT_EQ(localWon, c.won);
    EXPECT_EQ(Queued(MSG_MATCH_RESULT), (Frames{{c.code}}));
    EXPECT_EQ(calls.uploads, c.uploads);
    if (c.uploads == 1) {
      // The queued result must leave before the upload starts, so the order counts as well as the
      // number of calls.
      EXPECT_EQ(calls.order, (std::vector<std::string>{"flush 4", "upload"}));
    }
    EXPECT_EQ(playerSetups[2].goldLimit, -1);  // barred from gold in this match
    EXPECT_EQ(playerSetups[1].goldLimit, 7);

    RunMatchEndTest();  // decided once
    EXPECT_EQ(Queued(MSG_MATCH_RESULT).size(), 1u);
    // The goal hook is not asked again once matchOver is set.
    EXPECT_EQ(calls.goalTests, 1);
  }
}

TEST_F(MatchFlowTest, TheGoalIsNotTestedOnceAClientHasWonOrOutsideAMatch) {
  calls.goalReached = 1;
  // No match has been set up yet, so the goal must not be tested although the hook would report it
  // reached.
  RunMatchEndTest();
  EXPECT_EQ(calls.goalTests, 0);
  Match(true);
  playerWon[3] = 1;
  RunMatchEndTest();
  EXPECT_EQ(calls.goalTests, 0);
  EXPECT_EQ(matchOver, 0);
}

TEST_F(MatchFlowTest, TheHostDeclaresTheLastPlayerStanding) {
  struct Case {
    const char* what;
    bool eliminated[4];
    bool connected[4];  // of slots 1-3; slot 0 is the host
    int hostAlive;
    int cooperative;
    Frames codes;
    std::vector<int> winners;  // playerWon entries set
    int won;
  };
  // A slot is named when the three others are eliminated. The host is code 0 and a connected
  // client is 10 plus its slot, so slot 3 gives 13. Clients are tested before the host, which is
  // why the case with two clients queues 12, 13 and then 0. Cooperative matches name nobody.
  const Case cases[] = {
      {"the client of a match of two is out", {false, true, true, true}, {true, true, false, false}, 1, 0,
       {{0}}, {}, 1},
      {"the host is out", {true, false, true, true}, {true, true, false, false}, 0, 0, {{11}}, {1}, 0},
      {"slot 3 stands alone", {true, true, true, false}, {true, true, true, true}, 0, 0, {{13}}, {3}, 0},
      {"everyone is out", {true, true, true, true}, {true, false, false, false}, 0, 0, {{0}}, {}, 0},
      // Each test is made on its own: a connected slot whose partners are
      // out is named too.
      {"everyone is out, two clients connected", {true, true, true, true}, {true, false, true, true}, 0, 0,
       {{12}, {13}, {0}}, {2, 3}, 0},
      {"everyone is out, cooperative", {true, true, true, true}, {true, false, false, false}, 0, 1, {}, {}, 0},
      {"two are still in", {false, false, true, true}, {true, true, false, false}, 1, 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Match(true);
    playerSetups[0].cooperative = c.cooperative;
    // Logged in, so that the missing upload checked below cannot be put down to the login.
    loggedIn = 1;
    for (int p = 0; p < 4; ++p) {
      players[p].eliminated = c.eliminated[p] ? 1 : 0;
      // Slot 0 is left unconnected whatever the table holds, since the host is tested separately
      // from the clients.
      players[p].connected = p > 0 && c.connected[p] ? 1 : 0;
    }
    // When the host is named, localWon follows this state: code 0 is also sent with everyone out,
    // but a dead host has not won.
    players[0].state = c.hostAlive;
    RunMatchEndTest();
    EXPECT_EQ(Queued(MSG_MATCH_RESULT), c.codes);
    EXPECT_EQ(matchOver, c.codes.empty() ? 0 : 1);
    EXPECT_EQ(localWon, c.won);
    for (int k = 0; k < 4; ++k) {
      const bool winner = std::find(c.winners.begin(), c.winners.end(), k) != c.winners.end();
      EXPECT_EQ(playerWon[k], winner ? 1 : 0) << k;
    }
    EXPECT_EQ(calls.uploads, 0);  // a last player standing uploads nothing here
  }
}

TEST_F(MatchFlowTest, AClientNeverDeclaresALastPlayerStanding) {
  Match(false);
  players[0].eliminated = 1;
  players[2].eliminated = 1;
  players[3].eliminated = 1;
  // On a host this same state would name slot 1 with code 11.
  players[1].connected = 1;
  RunMatchEndTest();
  EXPECT_EQ(matchOver, 0);
  EXPECT_EQ(sendQueueLength, 0);
}

// ---- the result boxes ----------------------------------------------------------

TEST_F(MatchFlowTest, TheResultBoxShowsButOnlyTheHostsClicksAct) {
  Match(false);
  playerWon[0] = 1;
  matchOver = 1;
  RunMatchResultPhase();
  EXPECT_EQ(Back(159, 199), kGreen);  // the frame around (160,200)-(480,280)
  EXPECT_EQ(Back(379, 259), kBlue);   // Rematch!
  EXPECT_EQ(Back(161, 259), kBlue);   // New Match!
  // Both buttons are clicked in turn, and the checks below must find the result, the menu and the
  // queue as they were. In the cooperative death box a client's click does act.
  ClickField(400, 265);
  RunMatchResultPhase();
  ClickField(200, 265);
  RunMatchResultPhase();
  EXPECT_EQ(matchOver, 1);
  EXPECT_EQ(playerWon[0], 1);
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(MatchFlowTest, RematchLoadsTheLevelWithTheHostsStartingStock) {
  for (int cooperative : {0, 1}) {
    SCOPED_TRACE(cooperative);
    ResetWorld();
    // Fixes the time for this round, so that the start time can be compared exactly.
    testSupport::ScopedTestClock clock(5000);
    Match(true);
    playerSetups[0].cooperative = cooperative;
    playerSetups[0].lives = 3;
    // The two bomb counts differ, so a rematch that mixed up the kinds would be noticed.
    playerSetups[0].horizontalBombs = 4;
    playerSetups[0].verticalBombs = 5;
    playerSetups[0].ropes = 2;
    playerSetups[0].gasCans = 1;
    localWon = 1;
    matchOver = 1;
    matchStats[1].playerKills = 6;
    // Set apart from the clock's 5000 to show that the rematch writes it.
    matchStartTime = 0;
    ClickField(400, 265);
    RunMatchResultPhase();
    EXPECT_EQ(matchOver, 0);
    EXPECT_EQ(localWon, 0);
    EXPECT_EQ(matchStats[1].playerKills, 0);
    EXPECT_EQ(playMode, 3);
    const ActorRecord& host = players[0];
    const int stock = cooperative == 1 ? 0 : 1;  // a cooperative match starts empty-handed
    // With stock 0 the products are zero, which is the cooperative case: the host's settings are
    // not handed out.
    EXPECT_EQ(host.lives, 3 * stock);
    EXPECT_EQ(host.horizontalBombs, 4 * stock);
    EXPECT_EQ(host.verticalBombs, 5 * stock);
    EXPECT_EQ(host.ropes, 2 * stock);
    EXPECT_EQ(host.gasCans, 1 * stock);
    EXPECT_EQ(matchStartTime, 5000u);  // the time played counts from the rematch
    EXPECT_EQ(Queued(MSG_GAME_PHASE), (Frames{{1}}));
  }
}

TEST_F(MatchFlowTest, NewMatchFromTheResultBoxOpensTheLobbyForEditing) {
  Match(true);
  // A win alone brings up the box, without matchOver. Leaving for the lobby must clear the flag
  // again.
  localWon = 1;
  ClickField(200, 265);
  RunMatchResultPhase();
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(inLobby, 1);
  EXPECT_EQ(settingsEditable, 1);
  EXPECT_EQ(calls.presetListings, 1);
  EXPECT_EQ(localWon, 0);
  EXPECT_EQ(Queued(MSG_GAME_PHASE), (Frames{{3}}));
}

TEST_F(MatchFlowTest, TabShowsTheScoreboardInAMatch) {
  // The key stays down across the first two calls, so entering the match is what brings up the
  // scoreboard. After the release the count must stay at 1.
  host::SetKeyHeld(VK_TAB, true);
  RunMatchResultPhase();
  EXPECT_EQ(calls.scoreboards, 0);
  Match(false);
  RunMatchResultPhase();
  EXPECT_EQ(calls.scoreboards, 1);
  host::SetKeyHeld(VK_TAB, false);
  RunMatchResultPhase();
  EXPECT_EQ(calls.scoreboards, 1);
}

// Entry 0 is the shared win and entry 1 the player's own. From 2 on the entry names the winner as
// its index minus one, so entry 5 is player 4.
TEST(MatchResultTextTest, EachFlagHasItsText) {
  EXPECT_STREQ(MATCH_RESULT_TEXTS[0], "Congratulations, you two have won!");
  EXPECT_STREQ(MATCH_RESULT_TEXTS[1], "You have won!");
  EXPECT_STREQ(MATCH_RESULT_TEXTS[2], "Unfortunately, you have lost... Player 1 Won... (ha ha, get it?)");
  EXPECT_STREQ(MATCH_RESULT_TEXTS[5], "Unfortunately, you have lost... Player 4 Won...");
}

}  // namespace
