// The message kinds without sockets: what each sender queues, byte for
// byte, and what the dispatcher does with a received frame, including the
// frames it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/hooks.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/bombs.h"
#include "game/messageLog.h"
#include "game/pickups.h"
#include "game/playFrame.h"
#include "levels/level.h"
#include "multiplayer/hills.h"
#include "multiplayer/messages.h"
#include "multiplayer/transport.h"
#include "tests/multiplayer/netTestSupport.h"
#include "tests/testSupport.h"

namespace {

using netTest::Bytes;
using netTest::Frame;
using netTest::IntFrame;
using netTest::Ints;
using netTest::TextRecord;

// The tables the receivers write, back to their start.
void ResetTables() {
  // Every table a received frame can change is put back, since the dispatcher writes straight into
  // globals.
  ResetActors();
  ResetBombs();
  ResetPickups();
  ResetHills();
  ResetLevel();
  ResetMessageLog();
  ResetPlayFrame();
  ResetMatchRecords();
  // The last value is the carrier; -1 means that nobody holds the flag, as 0 is the host's own
  // slot.
  matchFlag = FlagRecord{0, 0, 0, -1};
  playMode = 1;
  menuMode = 0;
}

// At namespace scope because the hook is a plain function pointer, and a lambda stored in one
// cannot capture a counter.
int uploads = 0;

// Calls the dispatcher directly and reads the send queue in place of a socket, so a test sees
// exactly which bytes a frame leads to. AsHost and AsClient only set the session's globals; no
// connection is made.
class MessagesTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    netTest::ResetNetState();
    ResetTables();
    uploads = 0;
    // The real hook is kept and put back in TearDown, so that no upload leaves the test and other
    // tests find the hook unchanged.
    savedUpload_ = gameHooks.UploadMatchStats;
    gameHooks.UploadMatchStats = [] {
      ++uploads;
      return 1;
    };
  }
  void TearDown() override {
    gameHooks.UploadMatchStats = savedUpload_;
    ResetTables();
    netTest::ResetNetState();
    DisplayFixture::TearDown();
  }

  // The slot is the connection that the frame came in on. It matters on a host, which compares it
  // with the player named in the frame; the client tests leave it at 0.
  static void Handle(BYTE kind, const Bytes& payload, int slot = 0) {
    HandleNetMessage(kind, payload.data(), static_cast<DWORD>(payload.size()), slot);
  }
  static void HandleInts(BYTE kind, const std::vector<std::int32_t>& values, int slot = 0) {
    Handle(kind, Ints(values), slot);
  }
  static Bytes Queued() { return Bytes(sendQueue, sendQueue + sendQueueLength); }
  void AsHost() {
    netIsHost = 1;
    netInGame = 1;
    localPlayerIndex = 0;
  }
  void AsClient(int index) {
    netIsHost = 0;
    netInGame = 1;
    localPlayerIndex = index;
  }

 private:
  int (*savedUpload_)() = nullptr;
  testSupport::ScopedWorkDir dir_;
};

// The values are all different where they can be, so two swapped fields in a frame would be
// noticed.
TEST_F(MessagesTest, EverySenderQueuesItsKindWithItsFixedLittleEndianPayload) {
  players[2].x = 48;
  players[2].y = 64;
  players[2].targetX = 1000;
  players[2].targetY = -1;
  players[2].facing = FACING_BAR_RIGHT;
  enemies[5].x = 320;
  enemies[5].y = 16;
  enemies[5].targetX = -1;
  enemies[5].targetY = 32;
  enemies[5].carriesGold = 10;
  // The frame puts the owner, the last field here, first: 2, 200, 96, 1.
  hatchets[3] = Hatchet{1, 200, 96, 1, 0, 0, 2};
  hills[1].x = 128;
  hills[1].y = 256;
  matchFlag.x = 80;
  matchFlag.y = -8;
  netIsHost = 1;

  struct Case {
    const char* name;
    // A function pointer is enough for these lambdas, as they use only globals and constants.
    void (*send)();
    Bytes frame;
  };
  const Case cases[] = {
      {"move", [] { SendMoveTarget(players[2]); }, IntFrame(2, {1000, -1, 48, 64, 2})},
      {"jump", [] { SendPositionJump(players[2]); }, IntFrame(17, {1000, -1, 48, 64, 2})},
      {"dig", [] { SendDigHole(players[2]); }, IntFrame(5, {48, 64, 3, 2})},
      {"bomb", [] { SendBombLit(players[2], 7, 9, 1, 4); }, IntFrame(3, {7, 9, 1, 4, 2})},
      {"rope", [] { SendRopeAttach(players[2]); }, IntFrame(6, {48, 64, -1, 2})},
      {"powerup", [] { SendPowerupEvent(100, 3, 160, 0); }, IntFrame(31, {100, 3, 160, 0})},
      {"kill", [] { SendKillEvent(-2, KILL_BY_BOMB, 1); }, IntFrame(11, {-2, 5, 1})},
      {"ignite", [] { SendBombIgnite(95); }, IntFrame(12, {95})},
      {"hatchet", [] { SendHatchetThrown(3); }, IntFrame(32, {2, 200, 96, 1})},
      {"gold", [] { SendGoldEvent(32, 48, 4); }, IntFrame(26, {4, 32, 48})},
      {"fell", [] { SendEnemyFell(enemies[5]); }, IntFrame(18, {-1, 32, 320, 16, 5, 10})},
      {"enemy", [] { SendEnemyState(enemies[5]); }, IntFrame(10, {-1, 32, 320, 16, 5, 10})},
      {"phase", [] { SendGamePhase(3); }, IntFrame(9, {3})},
      {"result", [] { SendRoundResult(12); }, IntFrame(15, {12})},
      {"hill", [] { SendHillState(1, 11); }, IntFrame(28, {1, 11, 128, 256})},
      {"flag", [] { SendFlagState(6); }, IntFrame(29, {6, 80, -8})},
      {"ack", [] { SendAcknowledgement(105, 1); }, IntFrame(23, {105})},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the queue holds one frame and can be compared whole.
    ResetSendQueue();
    c.send();
    // The acknowledgement does not wait in the queue as the others do, so only its absence from
    // there can be checked.
    if (std::string(c.name) == "ack") {
      EXPECT_EQ(sendQueueLength, 0) << "an acknowledgement is flushed at once";
      continue;
    }
    EXPECT_EQ(Queued(), c.frame) << c.name;
  }

  // Only a host tells enemy states.
  ResetSendQueue();
  netIsHost = 0;
  // The same call as in the table above, now without the host flag, must leave the queue empty.
  SendEnemyState(enemies[5]);
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(MessagesTest, ATextIsCutTo79CharactersZeroFilledAndCarriesTheLocalIndex) {
  localPlayerIndex = 3;
  const std::string longText(100, 'x');
  SendTextMessage(longText.c_str());
  // 79 characters and a closing zero make 80 bytes, and the local index adds four: 84, the length
  // below which a received text is refused.
  EXPECT_EQ(Queued(), Frame(20, TextRecord(std::string(79, 'x'), 3)));
  ResetSendQueue();
  SendTextMessage("hi");
  EXPECT_EQ(Queued(), Frame(20, TextRecord("hi", 3)));
}

TEST_F(MessagesTest, ADugHoleEmptiesTheCellBesideTheDiggerWithItsTimer) {
  AsClient(2);
  struct Case {
    // Column and row are the cell expected to open: the one below the digger's row and to the left
    // for side 0, to the right for any other side. At x 32, y 48 that is column 1 or 3 in row 4.
    int side, x, y, player, column, row, facingBefore, facingAfter;
  };
  const Case cases[] = {
      {0, 32, 48, 0, 1, 4, FACING_RIGHT, FACING_LEFT},
      {1, 32, 48, 1, 3, 4, FACING_LEFT, FACING_RIGHT},
      {0, 0, 0, 3, 0, 1, FACING_CLIMB, FACING_LEFT},  // (0 - 1) / 16 rounds toward zero
      {7, 96, 16, 1, 7, 2, FACING_BAR_LEFT, FACING_BAR_RIGHT},
      {0, 96, 16, 1, 5, 2, FACING_BAR_RIGHT, FACING_BAR_LEFT},
  };
  for (const Case& c : cases) {
    // Made solid first, so that EMPTY afterwards can only come from the dig.
    level.tileType[c.column][c.row] = SOLID;
    players[c.player].facing = c.facingBefore;
    HandleInts(MSG_HOLE_DUG, {c.x, c.y, c.side, c.player});
    EXPECT_EQ(level.tileType[c.column][c.row], EMPTY) << c.column;
    // The timer depends on the digger as well: 500 for slot 0 and up to 2000 for slot 3.
    EXPECT_EQ(level.holeTimer[c.column][c.row], 500 * (c.player + 1)) << c.column;
    const ActorRecord& p = players[c.player];
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.targetX, c.x);
    EXPECT_EQ(p.targetY, c.y);
    // The digger turns toward the hole but stays in its pose: a player hanging on a bar gets the
    // bar facing of the new side.
    EXPECT_EQ(p.facing, c.facingAfter) << c.column;
    EXPECT_EQ(p.digCountdown, 25);
    EXPECT_EQ(p.animFrame, 3);
  }
}

TEST_F(MessagesTest, AReceivedBombIsLitAtOnceAndAnEnemysBombIsOwnedByNoPlayer) {
  AsClient(1);
  // The payload is x, y, type, reach and owner. Type 3 is the enemy's bomb: it is stored as not
  // vertical and with owner 15, which matches no player slot, although the frame says owner 0.
  HandleInts(MSG_BOMB_DROPPED, {64, 32, 3, 2, 0});
  EXPECT_EQ(bombs[0].state, 1);
  EXPECT_EQ(bombs[0].fuse, 80);
  EXPECT_EQ(bombs[0].vertical, 0);
  EXPECT_EQ(bombs[0].owner, 15);
  EXPECT_EQ(bombs[0].reach, 2);
  // A reach of 40 is still taken; the table of refused frames below starts at 41.
  HandleInts(MSG_BOMB_DROPPED, {80, 32, 1, 40, 3});
  EXPECT_EQ(bombs[1].vertical, 1);
  EXPECT_EQ(bombs[1].owner, 3);
  // Any other type is stored as it came, as the sender's own table holds it.
  HandleInts(MSG_BOMB_DROPPED, {96, 32, 2, 1, 2});
  EXPECT_EQ(bombs[2].state, 1);
  EXPECT_EQ(bombs[2].vertical, 2);
  EXPECT_EQ(bombs[2].owner, 2);

  // A full table takes no bomb.
  for (Bomb& b : bombs) b.state = 1;
  // The last entry is compared byte for byte, since a write into a full table would most likely
  // land there.
  const Bomb last = bombs[95];
  HandleInts(MSG_BOMB_DROPPED, {96, 32, 0, 1, 2});
  EXPECT_EQ(std::memcmp(&bombs[95], &last, sizeof(Bomb)), 0);

  // The fuse of an unlit bomb is lit by its slot.
  bombs[7] = Bomb{};
  bombs[7].state = 1;
  HandleInts(MSG_BOMB_IGNITE, {7});
  EXPECT_EQ(bombs[7].fuse, 80);
  // A fuse that is already burning must keep its count: lighting it again would put it back to 80
  // and delay the blast.
  bombs[7].fuse = 12;
  HandleInts(MSG_BOMB_IGNITE, {7});
  EXPECT_EQ(bombs[7].fuse, 12);
}

TEST_F(MessagesTest, KillsCountTheirStatisticByCause) {
  AsClient(1);
  struct Case {
    const char* name;
    // Victim, cause and killer. A victim above zero is enemy number victim - 1, so 5 means
    // enemies[4]; zero or less is the player -victim, so 0 is the host's player and -3 is
    // players[3].
    std::vector<std::int32_t> payload;
    int MatchStats::* field;
    // The credit goes to the killer for digs, player kills and ice, but to the victim for a
    // suicide or a death by an enemy, where the killer field of 0 is ignored.
    int statPlayer;
    int deadPlayer;  // -1: an enemy died
  };
  const Case cases[] = {
      {"left dig of enemy 4", {5, KILL_BY_LEFT_DIG, 2}, &MatchStats::enemyKills, 2, -1},
      {"enemy by player", {1, KILL_BY_PLAYER, 3}, &MatchStats::enemyKills, 3, -1},
      {"host's player by player", {0, KILL_BY_PLAYER, 2}, &MatchStats::playerKills, 2, 0},
      {"self", {-3, KILL_SELF, 0}, &MatchStats::selfKills, 3, 3},
      {"by enemy", {-2, KILL_BY_ENEMY, 0}, &MatchStats::deathsByEnemies, 2, 2},
      {"by ice", {-2, KILL_BY_ICE_BLOCK, 3}, &MatchStats::playerKills, 3, 2},
  };
  for (const Case& c : cases) {
    ResetMatchStats();
    // All players and enemies are alive before each case. Death leaves a player in state 0 and an
    // enemy in state 2.
    for (ActorRecord& p : players) p.state = 1;
    for (EnemyRecord& e : enemies) e.state = 1;
    HandleInts(MSG_KILL, c.payload);
    EXPECT_EQ(matchStats[c.statPlayer].*c.field, 1) << c.name;
    if (c.deadPlayer >= 0) {
      EXPECT_EQ(players[c.deadPlayer].state, 0) << c.name;
    } else {
      EXPECT_EQ(enemies[c.payload[0] - 1].state, 2) << c.name;
    }
  }
  // A bomb counts a bomb kill and a player kill for its owner.
  ResetMatchStats();
  // One event raises two counters, so a match limited by bomb kills and one limited by player
  // kills both see it.
  HandleInts(MSG_KILL, {-2, KILL_BY_BOMB, 1});
  EXPECT_EQ(matchStats[1].bombKills, 1);
  EXPECT_EQ(matchStats[1].playerKills, 1);
  EXPECT_EQ(statPopup.value, 1);  // the local player's kill shows at once
}

TEST_F(MessagesTest, MatchResultsFollowTheHostsAnswer) {
  AsHost();
  // The host has already won, so a client's later claim must neither be recorded nor answered.
  localWon = 1;
  HandleInts(MSG_MATCH_RESULT, {6}, 2);
  EXPECT_EQ(playerWon[2], 0);
  EXPECT_EQ(sendQueueLength, 0);
  localWon = 0;
  HandleInts(MSG_MATCH_RESULT, {6}, 2);
  EXPECT_EQ(playerWon[2], 1);
  // A client claims with 4 plus its slot, and the host confirms with 10 plus that slot: 6 comes in
  // and 12 goes out.
  EXPECT_EQ(Queued(), IntFrame(15, {12}));

  ResetMatchStats();
  AsClient(2);
  HandleInts(MSG_MATCH_RESULT, {12});
  // A client that finds its own slot in the answer sets localWon and leaves playerWon alone; for
  // another client the same frame sets playerWon[2].
  EXPECT_EQ(localWon, 1);
  EXPECT_EQ(playerWon[2], 0);
  ResetMatchStats();
  AsClient(1);
  HandleInts(MSG_MATCH_RESULT, {12});
  EXPECT_EQ(localWon, 0);
  EXPECT_EQ(playerWon[2], 1);
  // A plain 0 says that the host itself has won.
  HandleInts(MSG_MATCH_RESULT, {0});
  EXPECT_EQ(playerWon[0], 1);

  // A cooperative match is won by any result.
  ResetMatchStats();
  playerSetups[0].cooperative = 1;
  // 99 names no slot at all, which shows that the value is not looked at in this mode.
  HandleInts(MSG_MATCH_RESULT, {99});
  EXPECT_EQ(localWon, 1);
}

TEST_F(MessagesTest, StatisticsAreUploadedOncePerMatchHoweverManyResultsArrive) {
  AsClient(1);
  loggedIn = 1;
  // 11 is this client's own win, repeated, and the 0 after it reports the host's. All six frames
  // belong to one match, so they lead to one upload.
  for (int i = 0; i < 5; ++i) HandleInts(MSG_MATCH_RESULT, {11});
  HandleInts(MSG_MATCH_RESULT, {0});
  EXPECT_EQ(uploads, 1);
  // The next match uploads again.
  ResetMatchStats();
  // ResetMatchStats has opened a new match. 13 is another player's win, so losing clients upload
  // as well.
  HandleInts(MSG_MATCH_RESULT, {13});
  EXPECT_EQ(uploads, 2);
  // Not logged in: no upload.
  ResetMatchStats();
  loggedIn = 0;
  HandleInts(MSG_MATCH_RESULT, {13});
  EXPECT_EQ(uploads, 2);
}

TEST_F(MessagesTest, GoldEventsMatchTheFirstPieceAndCreditTheCollector) {
  AsClient(2);
  // State 1 is a piece lying in the level, 2 a piece being carried and 0 one that is gone.
  goldPieces[3] = GoldPiece{1, 0, 0, 32, 48};
  goldPieces[5] = GoldPiece{1, 0, 0, 64, 48};
  // Pieces are found by exact position: 33 instead of 32 matches none.
  HandleInts(MSG_GOLD_EVENT, {0, 33, 48});  // nothing lies exactly there
  EXPECT_EQ(goldPieces[3].state, 1);
  HandleInts(MSG_GOLD_EVENT, {0, 32, 48});  // an enemy took it
  EXPECT_EQ(goldPieces[3].state, 2);
  // A drop looks for a carried piece and moves it to the new place, so piece 3 is used again and
  // no new entry is made.
  HandleInts(MSG_GOLD_EVENT, {1, 100, 200});  // and dropped it elsewhere
  EXPECT_EQ(goldPieces[3].state, 1);
  EXPECT_EQ(goldPieces[3].x, 100);
  EXPECT_EQ(goldPieces[3].y, 200);
  HandleInts(MSG_GOLD_EVENT, {4, 64, 48});  // player index 2 collected it
  EXPECT_EQ(goldPieces[5].state, 0);
  EXPECT_EQ(matchStats[2].goldFound, 1);
  EXPECT_EQ(statPopup.icon, STAT_ICON_GOLD_FOUND);
  goldPieces[5] = GoldPiece{1, 0, 0, 64, 48};
  // Codes 4 and 3 credit slots 2 and 0, so the code is not simply the slot plus a constant.
  HandleInts(MSG_GOLD_EVENT, {3, 64, 48});  // player index 0
  EXPECT_EQ(matchStats[0].goldFound, 1);
}

TEST_F(MessagesTest, ClaimsOfAnOwnedHillOrACarriedFlagAreIgnored) {
  AsHost();
  players[1].connected = 1;
  hills[0] = HillZone{1, 0, 0, 0, 0, 0};
  HandleInts(MSG_HILL_STATE, {0, 2, 160, 96}, 2);
  // Hill owners are stored as slot + 1, because 0 means free. A claim carries the bare slot, 2,
  // and the host's news carries 10 plus it, 12.
  EXPECT_EQ(hills[0].owner, 3);
  EXPECT_EQ(hills[0].x, 160);
  EXPECT_EQ(Queued(), IntFrame(28, {0, 12, 160, 96}));
  ResetSendQueue();
  // First come, first served: the second claim changes nothing and gets no answer.
  HandleInts(MSG_HILL_STATE, {0, 1, 160, 96}, 1);  // owned already
  EXPECT_EQ(hills[0].owner, 3);
  EXPECT_EQ(sendQueueLength, 0);

  HandleInts(MSG_FLAG_STATE, {6, 40, 50}, 2);
  // The carrier is the bare slot, unlike a hill's owner, because -1 stands for nobody. The flag's
  // claim is 4 plus the slot, so slot 2 sends 6.
  EXPECT_EQ(matchFlag.carrier, 2);
  EXPECT_EQ(Queued(), IntFrame(29, {12, 40, 50}));
  ResetSendQueue();
  HandleInts(MSG_FLAG_STATE, {5, 40, 50}, 1);  // carried already
  EXPECT_EQ(matchFlag.carrier, 2);
  EXPECT_EQ(sendQueueLength, 0);

  // Freed and dropped: the host repeats the news to everyone.
  HandleInts(MSG_HILL_STATE, {0, 0, 200, 100}, 1);
  HandleInts(MSG_FLAG_STATE, {0, 10, 20}, 1);
  EXPECT_EQ(hills[0].owner, 0);
  EXPECT_EQ(matchFlag.carrier, -1);
  EXPECT_EQ(Queued(), netTest::Concat({IntFrame(28, {0, 0, 200, 100}), IntFrame(29, {0, 10, 20})}));

  // On a client the host's word decides.
  ResetSendQueue();
  AsClient(1);
  messageLog.lineY = 0;
  // 10 + 3 gives slot 3 the hill, stored as owner 4. The hill was not active on this client
  // before; the frame switches it on as well.
  HandleInts(MSG_HILL_STATE, {1, 13, 32, 32});
  EXPECT_EQ(hills[1].owner, 4);
  EXPECT_GT(messageLog.lineY, 0);
  EXPECT_LT(messageLog.lineY, LOG_ANNOUNCE_MIN_Y);  // news, not a kill: no jump
  EXPECT_EQ(hills[1].active, 1);
  HandleInts(MSG_FLAG_STATE, {11, 32, 32});
  EXPECT_EQ(matchFlag.carrier, 1);
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(MessagesTest, EnemyStatesKeepOnlyTheVerticalTargetAndMarkBombers) {
  AsClient(1);
  // The payload is both targets, the position, the enemy's slot and its gold. When both targets
  // are set, only the vertical one is kept, so 5 and 7 become -1 and 7.
  HandleInts(MSG_ENEMY_STATE, {5, 7, 16, 32, 3, 10});
  EXPECT_EQ(enemies[3].state, 1);
  EXPECT_EQ(enemies[3].targetX, -1);
  EXPECT_EQ(enemies[3].targetY, 7);
  // A gold value of 10 is no load: it marks a bomber and leaves carriesGold at 0.
  EXPECT_EQ(enemies[3].bomber, 1);
  EXPECT_EQ(enemies[3].carriesGold, 0);
  HandleInts(MSG_ENEMY_STATE, {-1, 7, 16, 32, 4, 1});
  EXPECT_EQ(enemies[4].targetX, -1);
  EXPECT_EQ(enemies[4].bomber, 0);
  HandleInts(MSG_ENEMY_STATE, {48, -1, 16, 32, 4, 0});
  // With no vertical target the horizontal one is kept, so an enemy still walks sideways.
  EXPECT_EQ(enemies[4].targetX, 48);

  // A fall uses the same layout but also starts the enemy's time in the hole, 320 ticks.
  HandleInts(MSG_ENEMY_FELL, {16, 48, 16, 32, 6, 1});
  EXPECT_EQ(enemies[6].holeTicks, 320);
  EXPECT_EQ(enemies[6].carriesGold, 1);
  EXPECT_EQ(enemies[6].targetX, -1);
  EXPECT_EQ(enemies[6].targetY, 48);
}

TEST_F(MessagesTest, PowerupsPlaceTheItemOrGiveItToAPlayer) {
  AsClient(1);
  // A first value of 100 puts an item on the field, with its kind and place; a smaller one is the
  // slot of the player who gets the power-up.
  HandleInts(MSG_POWERUP, {100, 4, 160, 0});
  EXPECT_EQ(powerupItem.active, 1);
  EXPECT_EQ(powerupItem.kind, 4);
  EXPECT_EQ(powerupItem.x, 160);
  const int lineBefore = messageLog.lineY;
  HandleInts(MSG_POWERUP, {1, 5, 0, 0});
  EXPECT_EQ(players[1].powerup, 5);
  EXPECT_EQ(players[1].powerupTimer, 1000);
  // Kind 5 also puts a hatchet in the player's hands, and whatever lay on the field is taken.
  EXPECT_EQ(players[1].hatchetHeld, 1);
  EXPECT_EQ(powerupItem.active, 0);
  EXPECT_GE(messageLog.lineY, LOG_ANNOUNCE_MIN_Y);  // an empty line added
  EXPECT_GT(messageLog.lineY, lineBefore);

  // A type without an announcement is still the player's, with an empty
  // line, and the item on the field is taken all the same.
  powerupItem.active = 1;
  const int lineThen = messageLog.lineY;
  HandleInts(MSG_POWERUP, {1, 7, 0, 0});
  EXPECT_EQ(players[1].powerup, 7);
  EXPECT_EQ(players[1].powerupTimer, 1000);
  EXPECT_EQ(powerupItem.active, 0);
  EXPECT_GT(messageLog.lineY, lineThen);
}

TEST_F(MessagesTest, GamePhasesStartPlayOrGoBackToTheLobby) {
  AsClient(1);
  playMode = 3;
  levelTimerFrames = 99;
  // Phase 0 starts play and resets the level timer, phase 3 opens the lobby. Phase 2 in between
  // must leave both modes as they are.
  HandleInts(MSG_GAME_PHASE, {0});
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(levelTimerFrames, 0);
  HandleInts(MSG_GAME_PHASE, {2});
  EXPECT_EQ(playMode, 1);
  EXPECT_EQ(menuMode, 0);
  HandleInts(MSG_GAME_PHASE, {3});
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(inLobby, 1);
}

// The load phase on a client: the received level, a fresh match and the
// local player's own starting stock, none at all in a cooperative match.
TEST_F(MessagesTest, TheLoadPhaseStartsAFreshMatchWithTheLocalPlayersStock) {
  testSupport::WriteFile("Arena.txt", "WORLD 2\r\nEND\r\n");
  // Everything the load is meant to clear or set is dirtied again in each round, so the second
  // round cannot pass on what the first one left.
  for (const int cooperative : {0, 1}) {
    AsClient(2);
    std::strcpy(level.name, "Arena");
    menuMode = 1;
    inLobby = 1;
    playMode = 1;
    playerSetups[0].cooperative = cooperative;
    playerSetups[2].lives = 3;
    playerSetups[2].horizontalBombs = 4;
    playerSetups[2].verticalBombs = 5;
    playerSetups[2].ropes = 2;
    playerSetups[2].gasCans = 1;
    // Slot 1 has 9 in its setup and 7 in its record, so filling every player's stock would be seen
    // as a changed 7.
    playerSetups[1].lives = 9;
    players[1].lives = 7;
    matchStats[1].goldFound = 6;
    localWon = 1;
    HandleInts(MSG_GAME_PHASE, {1});
    EXPECT_EQ(menuMode, 0) << cooperative;
    EXPECT_EQ(inLobby, 0) << cooperative;
    EXPECT_EQ(playMode, 3) << cooperative;
    EXPECT_EQ(matchStats[1].goldFound, 0) << cooperative;
    EXPECT_EQ(localWon, 0) << cooperative;
    const ActorRecord& local = players[2];
    // Multiplying by 1 or 0 lets one set of checks serve both modes.
    const int stock = cooperative == 0 ? 1 : 0;
    EXPECT_EQ(local.lives, 3 * stock) << cooperative;
    EXPECT_EQ(local.horizontalBombs, 4 * stock) << cooperative;
    EXPECT_EQ(local.verticalBombs, 5 * stock) << cooperative;
    EXPECT_EQ(local.ropes, 2 * stock) << cooperative;
    EXPECT_EQ(local.gasCans, 1 * stock) << cooperative;
    EXPECT_EQ(players[1].lives, 7) << cooperative;  // only the local player's
  }
  ResetModes();
  ResetGameState();
}

TEST_F(MessagesTest, MovesAndJumpsPlaceThePlayerAndTheWiresNoTargetIsMinusOne) {
  AsClient(2);
  // The sender writes 1000 for a missing horizontal target, and here it is turned back into -1.
  // The other target is kept.
  HandleInts(MSG_MOVE_TARGET, {1000, 64, 48, 32, 1});
  EXPECT_EQ(players[1].connected, 1);
  EXPECT_EQ(players[1].targetX, -1);
  EXPECT_EQ(players[1].targetY, 64);
  EXPECT_EQ(players[1].x, 48);
  EXPECT_EQ(players[1].state, 1);
  HandleInts(MSG_POSITION_JUMP, {16, 1000, 16, 16, 3});
  EXPECT_EQ(players[3].connected, 0);  // a jump does not mark the slot
  EXPECT_EQ(players[3].targetY, -1);
  EXPECT_EQ(players[3].x, 16);
  players[0].ropes = 2;
  // The payload is position, vertical target and slot. Hanging on the rope clears the horizontal
  // target and uses up one rope, 2 to 1.
  HandleInts(MSG_ROPE_CAUGHT, {32, 64, 16, 0});
  EXPECT_EQ(players[0].onRope, 1);
  EXPECT_EQ(players[0].targetX, -1);
  EXPECT_EQ(players[0].targetY, 16);
  EXPECT_EQ(players[0].ropes, 1);
  HandleInts(MSG_HATCHET_THROWN, {3, 100, 96, 0});
  EXPECT_EQ(hatchets[0].active, 1);
  EXPECT_EQ(hatchets[0].owner, 3);
  EXPECT_EQ(hatchets[0].x, 100);
  EXPECT_EQ(hatchets[0].dirRight, 0);
}

// Frames a peer could send that must change nothing: short, out of range,
// off the field.
TEST_F(MessagesTest, FramesOutOfRangeShortOrOffTheFieldChangeNothing) {
  AsClient(1);
  struct Case {
    const char* name;
    BYTE kind;
    Bytes payload;
  };
  // Lengths are one byte short where that is the point: a move needs 20 bytes, a setup 92 and a
  // text 84. Indices lie just outside their tables on either side, and positions just past or far
  // beyond the accepted area, so each check is met on its own.
  const std::vector<Case> cases = {
      {"short move", MSG_MOVE_TARGET, Bytes(19, 1)},
      {"move of player 4", MSG_MOVE_TARGET, Ints({10, 10, 10, 10, 4})},
      {"move of player -1", MSG_MOVE_TARGET, Ints({10, 10, 10, 10, -1})},
      {"move far left", MSG_MOVE_TARGET, Ints({10, 10, -33, 10, 1})},
      {"move far down", MSG_MOVE_TARGET, Ints({10, 10, 10, 512, 1})},
      {"target far right", MSG_MOVE_TARGET, Ints({672, 10, 10, 10, 1})},
      {"jump to 1000", MSG_POSITION_JUMP, Ints({10, 10, 1000, 10, 1})},
      {"dig off the grid", MSG_HOLE_DUG, Ints({640, 16, 1, 1})},
      {"dig below the floor", MSG_HOLE_DUG, Ints({32, 496, 1, 1})},
      {"dig of player 9", MSG_HOLE_DUG, Ints({32, 48, 1, 9})},
      {"bomb reach 41", MSG_BOMB_DROPPED, Ints({32, 32, 0, 41, 1})},
      {"bomb reach -1", MSG_BOMB_DROPPED, Ints({32, 32, 0, -1, 1})},
      {"bomb off the field", MSG_BOMB_DROPPED, Ints({32, -100, 0, 1, 1})},
      {"ignite slot 96", MSG_BOMB_IGNITE, Ints({96})},
      {"ignite slot -1", MSG_BOMB_IGNITE, Ints({-1})},
      {"enemy 8", MSG_ENEMY_STATE, Ints({1, 1, 1, 1, 8, 0})},
      {"enemy -1", MSG_ENEMY_FELL, Ints({1, 1, 1, 1, -1, 0})},
      {"enemy far off", MSG_ENEMY_STATE, Ints({1, 1, 9999, 1, 2, 0})},
      {"kill of player -4", MSG_KILL, Ints({-4, KILL_SELF, 0})},
      {"kill of enemy 9", MSG_KILL, Ints({9, KILL_BY_PLAYER, 0})},
      {"killer 4", MSG_KILL, Ints({-1, KILL_BY_PLAYER, 4})},
      {"enemy killer -1", MSG_KILL, Ints({2, KILL_BY_LEFT_DIG, -1})},
      {"hill 2", MSG_HILL_STATE, Ints({2, 0, 32, 32})},
      {"hill far off", MSG_HILL_STATE, Ints({0, 0, 32, 800})},
      {"flag far off", MSG_FLAG_STATE, Ints({0, -500, 32})},
      {"gold far off", MSG_GOLD_EVENT, Ints({1, 2000, 32})},
      {"item kind 5", MSG_POWERUP, Ints({100, 5, 32, 32})},
      {"item kind -1", MSG_POWERUP, Ints({100, -1, 32, 32})},
      {"item off the field", MSG_POWERUP, Ints({100, 1, 32, 700})},
      {"power-up for player 4", MSG_POWERUP, Ints({4, 1, 0, 0})},
      {"rope target far off", MSG_ROPE_CAUGHT, Ints({32, 32, -100, 1})},
      {"short kill", MSG_KILL, Ints({-1, 2})},
      {"short setup", MSG_PLAYER_SETUP, Bytes(91, 0)},
      {"short text", MSG_TEXT, Bytes(83, 'a')},
      {"short quit", MSG_QUIT_NOTICE, Ints({1})},
      {"empty welcome", MSG_WELCOME, Bytes{}},
      {"empty name", MSG_MAP_NAME, Bytes{}},
      {"unknown kind", 33, Ints({1, 2, 3, 4, 5, 6})},
      {"kind 0", 0, Ints({1, 2, 3, 4, 5, 6})},
  };
  // Something different from every table's start, so any write shows.
  for (ActorRecord& p : players) p.state = 7;
  for (EnemyRecord& e : enemies) e.state = 7;
  goldPieces[0] = GoldPiece{2, 0, 0, 1, 1};
  // Copies the tables as raw bytes into one block, so a single comparison covers every field in
  // them. Of each enemy only the first sizeof(ActorRecord) bytes are taken.
  const auto snapshot = [] {
    Bytes all;
    const auto add = [&all](const void* p, std::size_t n) {
      all.insert(all.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    };
    add(players, sizeof(players));
    for (const EnemyRecord& e : enemies) add(&e, sizeof(ActorRecord));
    add(bombs, sizeof(bombs));
    add(goldPieces, sizeof(goldPieces));
    add(&powerupItem, sizeof(powerupItem));
    add(hills, sizeof(hills));
    add(&matchFlag, sizeof(matchFlag));
    add(level.tileType, sizeof(level.tileType));
    add(matchStats, sizeof(matchStats));
    return all;
  };
  const Bytes before = snapshot();
  for (const Case& c : cases) {
    Handle(c.kind, c.payload);
    // An ASSERT, because after one unwanted write all later cases would differ from the same first
    // snapshot and hide which frame did it.
    ASSERT_EQ(snapshot(), before) << c.name;
    EXPECT_EQ(sendQueueLength, 0) << c.name;
  }
}

TEST_F(MessagesTest, TheHostTakesFromAClientOnlyFramesNamingThatClientsOwnPlayer) {
  AsHost();
  players[1].connected = players[2].connected = 1;
  struct Case {
    const char* name;
    BYTE kind;
    std::vector<std::int32_t> values;
  };
  // Each frame names player index 2 but comes on slot 1.
  const Case cases[] = {
      {"move", MSG_MOVE_TARGET, {16, 16, 16, 16, 2}},
      {"jump", MSG_POSITION_JUMP, {16, 16, 16, 16, 2}},
      {"dig", MSG_HOLE_DUG, {32, 48, 1, 2}},
      {"rope", MSG_ROPE_CAUGHT, {32, 48, 16, 2}},
      {"bomb", MSG_BOMB_DROPPED, {32, 48, 0, 1, 2}},
      {"hatchet", MSG_HATCHET_THROWN, {2, 32, 48, 1}},
      {"kill of player 2", MSG_KILL, {-2, KILL_SELF, 0}},
      {"hill claim of slot 2", MSG_HILL_STATE, {0, 2, 32, 32}},
      {"flag claim of slot 2", MSG_FLAG_STATE, {6, 32, 32}},
      {"goal of slot 2", MSG_MATCH_RESULT, {6}},
      {"power-up of player 2", MSG_POWERUP, {2, 1, 0, 0}},
  };
  // The cell that the dig from (32, 48) to the right would open; the same frame on the right slot
  // does open it at the end.
  level.tileType[3][4] = SOLID;
  players[2].state = 1;
  for (const Case& c : cases) {
    // All frames arrive on slot 1. The claims hide the slot in their codes, 2 for the hill and 6
    // for the flag and the goal, and those must be compared with the connection as well.
    HandleInts(c.kind, c.values, 1);
    EXPECT_EQ(players[2].x, 0) << c.name;
    EXPECT_EQ(players[2].state, 1) << c.name;
    EXPECT_EQ(players[2].powerup, 0) << c.name;
  }
  EXPECT_EQ(level.tileType[3][4], SOLID);
  EXPECT_EQ(bombs[0].state, 0);
  EXPECT_EQ(hills[0].owner, 0);
  EXPECT_EQ(matchFlag.carrier, -1);
  EXPECT_EQ(playerWon[2], 0);
  // Nothing queued means that the host has not passed any of these frames on to the other clients
  // either.
  EXPECT_EQ(sendQueueLength, 0);

  // From its own slot the same dig is taken.
  HandleInts(MSG_HOLE_DUG, {32, 48, 1, 2}, 2);
  EXPECT_EQ(level.tileType[3][4], EMPTY);
}

TEST_F(MessagesTest, AHostIgnoresWhatOnlyAHostSends) {
  AsHost();
  playerSetups[1].lives = 4;
  std::strcpy(level.name, "Mine");
  Bytes setup(92, 0x11);
  // The setup record's last field starts at byte 84, so the record ends at 88 and one more integer
  // makes up the 92 bytes.
  std::memcpy(setup.data() + 88, Ints({2}).data(), 4);
  Handle(MSG_PLAYER_SETUP, setup, 1);
  Handle(MSG_MAP_NAME, Bytes{'E', 'v', 'i', 'l', 0}, 1);
  Handle(MSG_MAP_LINE, Bytes{'E', 'N', 'D', 0}, 1);
  Handle(MSG_WELCOME, Bytes{0}, 1);
  EXPECT_EQ(playerSetups[1].lives, 4);
  EXPECT_STREQ(level.name, "Mine");
  // The checks before this one cover the setup and the map name; this one covers the welcome,
  // which must not move a host into the lobby.
  EXPECT_EQ(inLobby, 0);
  EXPECT_EQ(sendQueueLength, 0);  // nothing acknowledged either
}

// Whatever bytes a peer sends, the dispatcher stays within its tables (the
// sanitizers watch this run).
TEST_F(MessagesTest, RandomFramesNeverReachOutsideTheTables) {
  unsigned int seed = 777;
  // A small generator with a fixed seed, so a failing run can be repeated exactly. The shift drops
  // the low bits, which repeat quickly in such a generator, and the mask keeps the result positive
  // for the remainders taken from it.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) & 0x7FFFFF);
  };
  static constexpr BYTE kinds[] = {2, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16, 17, 18,
                                   19, 20, 21, 23, 26, 28, 29, 30, 31, 32};
  for (int round = 0; round < 4000; ++round) {
    netIsHost = round % 2;
    netInGame = 1;
    localPlayerIndex = next() % 4;
    const BYTE kind = kinds[next() % static_cast<int>(sizeof(kinds))];
    // 0 to 99 bytes, so many payloads are too short for their kind or end in the middle of an
    // integer.
    Bytes payload(static_cast<std::size_t>(next() % 100));
    // Every fourth byte is the low byte of an integer and gets a small number, -20 to 39, where a
    // negative one is stored as 236 or more. The other bytes are zero about seven times in eight,
    // which keeps most integers small.
    for (std::size_t i = 0; i < payload.size(); ++i) {
      // Mostly small numbers, so that frames pass the checks and act.
      payload[i] = static_cast<BYTE>(i % 4 == 0 ? next() % 40 - (next() % 2 ? 0 : 20) : (next() % 8 == 0 ? next() : 0));
    }
    if (kind == MSG_GAME_PHASE) continue;  // a level load is the level's own test
    // Slots run from 0 to 4, so one of them lies past the four players.
    Handle(kind, payload, next() % 5);
  }
  // There is nothing to compare; the test passes by reaching this point without a crash or a
  // sanitizer report.
  SUCCEED();
}

}  // namespace
