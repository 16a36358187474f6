// The statistics upload as the loopback web server receives it: the
// thirteen fields in order, the encoded names, the setup's twenty numbers
// and the match time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "levels/level.h"
#include "multiplayer/messages.h"
#include "online/login.h"
#include "online/webServices.h"
#include "tests/online/webFixture.h"
#include "tests/testSupport.h"

namespace {

// The upload reads global records, so they are cleared before a test, to upload only what it sets,
// and after it, to leave nothing for others.
class StatsUploadTest : public webTest::WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    ResetMatchRecords();
    ResetSession();
    ResetLogin();
    ResetLevel();
    ResetWebServices();
  }
  void TearDown() override {
    ResetMatchRecords();
    ResetSession();
    ResetLogin();
    ResetLevel();
    ResetWebServices();
    WebFixture::TearDown();
  }
  // Runs the upload and returns what the server got. With any number of requests but one the text
  // says so, for example (0 requests), and fails the comparison instead of reading past the list.
  // The server's list is not emptied here, so call this once in a test.
  std::string UploadedBody() {
    UploadMatchStats();
    const auto requests = server.Requests();
    if (requests.size() != 1) return "(" + std::to_string(requests.size()) + " requests)";
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/p_updateStats.php");
    return requests[0].body;
  }
};

TEST_F(StatsUploadTest, TheLocalPlayersResultGoesOutFieldByFieldWithTheOpponentsAndItsSetup) {
  testSupport::ScopedTestClock clock(500000);
  localPlayerIndex = 1;
  localWon = 1;
  std::strcpy(loginName, "Al&Bo");
  // Player 2 has a name but is not connected, and player 1 is the local one, so the opponents go
  // out as Ann and Zed Q.
  for (int p : {0, 1, 3}) players[p].connected = 1;
  std::strcpy(playerNames[0], "Ann");
  std::strcpy(playerNames[1], "Me");
  std::strcpy(playerNames[2], "Gone");
  std::strcpy(playerNames[3], "Zed Q");

  MatchStats& s = matchStats[1];
  s.playerKills = 3;
  s.enemyKills = 4;
  s.selfKills = 5;
  s.deathsByPlayers = 6;
  s.deathsByEnemies = 7;
  s.goldFound = 8;
  s.hillCaptures = 9;
  s.flagTicks = 149;  // one whole second
  s.bombKills = 99;   // counted, not uploaded
  // Another player's record, filled in so that an upload from the wrong index would show as pk=42.
  matchStats[0].playerKills = 42;

  PlayerSetupRecord& o = playerSetups[1];
  o.playerKillLimit = 1;
  o.enemyKillLimit = 2;
  o.selfKillLimit = 3;
  o.totalKillLimit = 4;
  o.enemyDeathLimit = 5;
  o.bombKillLimit = 6;
  o.goldLimit = 7;
  o.hillCaptureLimit = 8;
  // 9000 ticks go out as 120 seconds, 75 to the second. At that rate the 149 ticks above make 1,
  // with the rest dropped.
  o.flagTimeLimit = 9000;
  o.lives = 10;
  o.horizontalBombs = 11;
  o.verticalBombs = 12;
  o.ropes = 3;
  o.gasCans = 4;
  o.requireAllLimits = 1;
  o.turbo = 2;
  loadMapItems = 1;
  respawnItems = 0;
  infiniteRopes = 1;
  level.nightOn = 1;
  // 125.4 seconds have passed: the fraction is dropped and 125 becomes 2:05.
  matchStartTime = 500000 - 125400;

  EXPECT_EQ(UploadedBody(),
            "res=win&pk=3&pd=6&ek=4&ed=7&sk=5&ck=1&ik=9&gf=8&name=Al%26Bo&op=Ann,Zed%20Q,"
            "&set=1|2|3|4|5|6|7|8|120|10|11|12|3|4|1|1|0|1|1|1&tm=2:05");
  EXPECT_STREQ(matchTimeText, "2:05");
  EXPECT_TRUE(BoxOnScreen());  // "Updating Statistics..."
}

TEST_F(StatsUploadTest, ALossAloneWithTurboOneAndAClockThatWrapped) {
  // The millisecond clock wrapped since the match began: 61 s all the same.
  testSupport::ScopedTestClock clock(5000);
  // The start comes out as 4294911296, later than now; subtracting in 32 unsigned bits still gives
  // 61000 ms.
  matchStartTime = static_cast<DWORD>(5000u - 61000u);
  players[0].connected = 1;
  playerSetups[0].turbo = 1;
  EXPECT_EQ(UploadedBody(),
            "res=loss&pk=0&pd=0&ek=0&ed=0&sk=0&ck=0&ik=0&gf=0&name=&op="
            "&set=0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|0&tm=1:01");
}

TEST_F(StatsUploadTest, AClientCountsTheMatchTimeFromTheHostsStartOfTheMatch) {
  testSupport::ScopedTestClock clock(70000);
  netInGame = 1;
  localPlayerIndex = 1;
  matchStartTime = 1;  // left from an earlier match
  const unsigned char loadAndIntro[4] = {1, 0, 0, 0};
  HandleNetMessage(MSG_GAME_PHASE, loadAndIntro, sizeof(loadAndIntro), 0);
  // The message has to replace the old start. Counted from 1, the upload would say 130 seconds,
  // 2:10, and not 1:01.
  EXPECT_EQ(matchStartTime, 70000u);
  clock.Advance(61000);
  const std::string body = UploadedBody();
  EXPECT_EQ(body.substr(body.size() - 8), "&tm=1:01");
  // What the load of the level changed.
  ResetModes();
  ResetGameState();
}

TEST(MatchTimeText, MinutesAndTwoDigitSeconds) {
  struct Case {
    unsigned long seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {125, "2:05"}, {600, "10:00"}, {3599, "59:59"}};
  for (const Case& c : cases) {
    char text[20];
    FormatMatchTime(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
