// The session over real loopback connections against scripted peers that
// speak raw bytes: the welcome byte for byte, acknowledged sends with their
// resends, give-up and ESC, the level-file transfer, the host's relays and
// identity checks, quit notices, lost connections, and a client receiving
// its setups and its level file. The acknowledged sends wait on a fake
// clock whose sleeps let the peers answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/presenter.h"
#include "host/testing/ddraw.h"
#include "host/testing/keyboard.h"
#include "host/testing/winsock.h"
#include "levels/level.h"
#include "multiplayer/chat.h"
#include "multiplayer/messages.h"
#include "multiplayer/session.h"
#include "multiplayer/slashCommands.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "platform/display.h"
#include "tests/multiplayer/netTestSupport.h"
#include "tests/testSupport.h"

namespace {

using netTest::AnswerLikeAClient;
using netTest::Bytes;
using netTest::Concat;
using netTest::FakeAckClock;
using netTest::Frame;
using netTest::IntFrame;
using netTest::Ints;
using netTest::PumpFor;
using netTest::PumpUntil;
using netTest::ScriptedPeer;
using netTest::TextFrame;
using netTest::WireFrame;

WireFrame Text(const std::string& text, int sender) {
  return {MSG_TEXT, netTest::TextRecord(text, sender)};
}
WireFrame IntsFrame(BYTE kind, const std::vector<std::int32_t>& values) { return {kind, Ints(values)}; }
WireFrame SetupFrame(int s) {
  Bytes payload(PLAYER_SETUP_BYTES);
  EncodePlayerSetup(playerSetups[s - 1], payload.data());
  const Bytes slot = Ints({s});
  payload.insert(payload.end(), slot.begin(), slot.end());
  return {MSG_PLAYER_SETUP, payload};
}
WireFrame MapName(const std::string& name) {
  Bytes payload(name.begin(), name.end());
  payload.push_back(0);
  return {MSG_MAP_NAME, payload};
}
WireFrame MapLine(const std::string& line) {
  Bytes payload(line.begin(), line.end());
  payload.push_back(0);
  return {MSG_MAP_LINE, payload};
}
Bytes Wire(const WireFrame& f) { return Frame(f.kind, f.payload); }

std::vector<WireFrame> OfKind(const std::vector<WireFrame>& frames, BYTE kind) {
  std::vector<WireFrame> out;
  for (const WireFrame& f : frames) {
    if (f.kind == kind) out.push_back(f);
  }
  return out;
}

bool ChatHas(const std::string& text) {
  for (const auto& line : chatLogLines) {
    if (text == line) return true;
  }
  return false;
}

class SessionWireTest : public netTest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    netTest::StopWatching();  // frames go to the real dispatcher
    // Nothing reaches the desktop: a wait's box is drawn on the front
    // surface, and counted, without the cost of showing it.
    host::DetachPresenter();
    ResetMatchRecords();
    ResetActors();
    ResetLevel();
    levelSource = CUSTOM;
    host::ReleaseAllKeys();
  }
  void TearDown() override {
    host::ReleaseAllKeys();
    CloseNetSession();
    ResetMatchRecords();
    ResetActors();
    ResetLevel();
    NetFixture::TearDown();
  }
  void StartHosting() {
    netIsHost = 1;
    players[0].connected = 1;
    ASSERT_EQ(StartHost(), 0);
    netInGame = 1;
  }
  // Connects a peer and pumps until the host has taken it into `slot`.
  void Join(ScriptedPeer& peer, int slot, bool welcomed = true) {
    const SOCKET before = clientSockets[slot];
    peer.Connect();
    ASSERT_TRUE(PumpUntil([&] { return clientSockets[slot] != before; })) << "slot " << slot;
    ASSERT_TRUE(peer.WaitConnected());
    if (welcomed) {
      players[slot].connected = 1;
      playerWaitsInLobby[slot] = 0;
    }
  }
  testSupport::ScopedWorkDir dir_;
};

TEST_F(SessionWireTest, TheWelcomeOfANewClientGoesOutByteForByteAndMarksTheSlot) {
  FakeAckClock clock;
  StartHosting();
  inLobby = 1;
  std::strcpy(level.name, "Arena");
  players[0].colour = 3;
  for (int s = 0; s < 4; ++s) {
    playerSetups[s].playerKillLimit = 10 + s;
    playerSetups[s].lives = 20 + s;
  }
  turboMode = 2;
  ScriptedPeer peer;
  peer.onFrame = AnswerLikeAClient;
  clock.Serve(peer);
  // Accepted while the lobby is shown: welcomed at once.
  Join(peer, 1, false);
  ASSERT_TRUE(PumpUntil([] { return players[1].connected == 1; }));
  peer.Service();

  const std::vector<WireFrame> want = {
      Text("/mi 1", 0),     Text("/re 1", 0),        Text("/se 1", 0),
      Text("/turbo 2", 0),  Text("/rope 0", 0),      Text("/dark 0", 0),
      SetupFrame(1),             SetupFrame(2),                SetupFrame(3),
      SetupFrame(4),             MapName("Arena"),        Text("/color 0 is 3", 0),
      Text("/na 0 is Player 1", 0), Text("/whom 1", 0), WireFrame{MSG_WELCOME, Bytes{0}},
  };
  EXPECT_EQ(peer.frames, want);
  Bytes stream;
  for (const WireFrame& f : want) {
    const Bytes w = Wire(f);
    stream.insert(stream.end(), w.begin(), w.end());
  }
  EXPECT_EQ(peer.raw, stream);
  EXPECT_EQ(playerWaitsInLobby[1], 0);
  EXPECT_EQ(chatPanelOn, 1);
  EXPECT_TRUE(ChatHas("A user has connected via WinSock."));
  EXPECT_TRUE(ChatHas("Player 2 has joined the game!"));
  EXPECT_EQ(netInGame, 1);
}

TEST_F(SessionWireTest, AWelcomeNamesTheOtherConnectedPlayersToTheNewcomerOnly) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer one, two, three;
  Join(one, 1);
  Join(two, 2, false);  // waits for its welcome, keeping its slot
  Join(three, 3);
  players[1].colour = 5;
  players[3].colour = 9;
  std::strcpy(playerNames[1], "Ann");
  std::strcpy(playerNames[3], "Cy");
  loggedIn = 1;
  std::strcpy(loginName, "Boss");
  two.onFrame = AnswerLikeAClient;
  clock.Serve(two);
  // Something queued for everyone goes to everyone connected first, never
  // to the newcomer alone.
  SendTextMessage("old news");
  WelcomeNewClient(2);
  two.Service();
  const std::vector<WireFrame> texts = OfKind(two.frames, MSG_TEXT);
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts.front(), Text("/mi 1", 0));
  const std::vector<WireFrame> want = {
      Text("/color 0 is 0", 0), Text("/color 1 is 5", 0), Text("/color 3 is 9", 0),
      Text("/na 0 is Boss", 0), Text("/na 1 is Ann", 0),  Text("/na 3 is Cy", 0),
      Text("/whom 2", 0),
  };
  EXPECT_EQ(std::vector<WireFrame>(texts.end() - 7, texts.end()), want);
  ASSERT_TRUE(one.AwaitFrames(1));
  ASSERT_TRUE(three.AwaitFrames(1));
  EXPECT_EQ(one.frames, std::vector<WireFrame>{Text("old news", 0)});
  EXPECT_EQ(three.frames, std::vector<WireFrame>{Text("old news", 0)});
  EXPECT_EQ(players[2].connected, 1);
}

TEST_F(SessionWireTest, ASilentPeerGetsNineResendsAndTheSendGivesUpAfterTenSeconds) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer peer;
  Join(peer, 1);
  clock.Serve(peer);
  const DWORD start = FakeAckClock::Slept();
  SendWelcomeAndWait(1);
  peer.Service();
  EXPECT_EQ(peer.frames.size(), 10u);
  for (const WireFrame& f : peer.frames) EXPECT_EQ(f, (WireFrame{MSG_WELCOME, Bytes{0}}));
  EXPECT_GE(FakeAckClock::Slept() - start, 10000u);
  EXPECT_LE(FakeAckClock::Slept() - start, 10300u);
  EXPECT_EQ(netInGame, 0);  // the give-up closes the session, silently
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  EXPECT_STREQ(chatLogLines[0], "");
  EXPECT_TRUE(peer.SeesClosed());
}

TEST_F(SessionWireTest, AnAcknowledgementAfterAResendStillEndsTheWait) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer peer;
  Join(peer, 1);
  peer.onFrame = [](ScriptedPeer& p, const WireFrame&) {
    if (p.frames.size() == 3) p.Ack(1);
  };
  clock.Serve(peer);
  const DWORD start = FakeAckClock::Slept();
  SendMapNameAndWait(1);
  EXPECT_EQ(peer.frames.size(), 3u);
  EXPECT_EQ(netInGame, 1);
  EXPECT_GT(FakeAckClock::Slept() - start, 2000u);
  EXPECT_LT(FakeAckClock::Slept() - start, 3100u);
}

TEST_F(SessionWireTest, AMapLineIsNeverResentAndWaitsOnlyForItsOwnNumber) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer peer;
  Join(peer, 1);
  // A wrong number keeps the line waiting; the right one ends it.
  peer.onFrame = [](ScriptedPeer& p, const WireFrame&) {
    p.Ack(1);
    p.Ack(104);
    p.Ack(105);
  };
  clock.Serve(peer);
  SendMapLineAndWait("0 1 0 1", 105, 1);
  EXPECT_EQ(peer.frames, std::vector<WireFrame>{MapLine("0 1 0 1")});
  EXPECT_EQ(netInGame, 1);

  // Unanswered, it goes once and the wait still gives up at ten seconds.
  peer.onFrame = nullptr;
  peer.frames.clear();
  const DWORD before = FakeAckClock::Slept();
  SendMapLineAndWait("END", 106, 1);
  peer.Service();
  EXPECT_EQ(peer.frames, std::vector<WireFrame>{MapLine("END")});
  EXPECT_GE(FakeAckClock::Slept() - before, 10000u);
  EXPECT_EQ(netInGame, 0);
}

TEST_F(SessionWireTest, ASendOnAClosedConnectionEndsAtOnce) {
  FakeAckClock clock;
  StartHosting();
  const DWORD start = FakeAckClock::Slept();
  SendWelcomeAndWait(2);  // no client in slot 2
  SendQuitNoticeAndWait(3);
  CloseNetSession();
  WelcomeNewClient(1);  // every step ends at once
  EXPECT_EQ(FakeAckClock::Slept(), start);
  EXPECT_EQ(players[1].connected, 1);  // the welcome still marks the slot
  EXPECT_EQ(sendQueueLength, 0);
}

TEST_F(SessionWireTest, EveryPollShowsTheWaitingBoxOnTheScreenAtOnce) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer peer;
  Join(peer, 1);
  ClearSurface(frontSurface, 0);
  ClearSurface(backSurface, 0);
  const int presents = host::PresentCount();
  const DWORD start = FakeAckClock::Slept();
  netAckValue = 0;
  EXPECT_EQ(WaitForResponse(1, 1), 1);
  EXPECT_EQ(host::PresentCount(), presents + 1);
  EXPECT_EQ(FakeAckClock::Slept() - start, 15u);
  const auto pixel = [](int x, int y) { return testSupport::CutPixels(frontSurface, RECT{x, y, x + 1, y + 1})[0]; };
  EXPECT_EQ(pixel(219, 229), 0x1FE0);  // the green frame
  EXPECT_EQ(pixel(420, 250), 0x1FE0);
  EXPECT_EQ(pixel(218, 229), 0);
  // Any value ends a wait for 1; a line waits for its own number.
  peer.Ack(7);
  ASSERT_TRUE(PumpUntil([] { return WaitForResponse(1, 1) == 0; }));
  netAckValue = 0;
  peer.Ack(7);
  PumpFor(5);
  EXPECT_EQ(WaitForResponse(8, 1), 1);
  peer.Ack(8);
  ASSERT_TRUE(PumpUntil([] { return WaitForResponse(8, 1) == 0; }));
}

TEST_F(SessionWireTest, EscAbortsEachStepOfAWelcomeWithItsOwnLine) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer peer;
  Join(peer, 1, false);
  clock.Serve(peer);
  host::SetKeyHeld(VK_ESCAPE, true);
  playerWaitsInLobby[1] = 1;
  const DWORD start = FakeAckClock::Slept();
  WelcomeNewClient(1);
  host::SetKeyHeld(VK_ESCAPE, false);
  // Four setups, the name, the join line, the welcome: the log keeps five.
  EXPECT_STREQ(chatLogLines[0], "Connection Aborted!");
  EXPECT_STREQ(chatLogLines[1], "Connection Aborted!");
  EXPECT_STREQ(chatLogLines[2], "Connection aborted!");
  EXPECT_STREQ(chatLogLines[3], "Player 2 has joined the game!");
  EXPECT_STREQ(chatLogLines[4], "Connection Aborted!");
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(players[1].connected, 1);
  EXPECT_EQ(playerWaitsInLobby[1], 0);
  EXPECT_LT(FakeAckClock::Slept() - start, 100u);
}

TEST_F(SessionWireTest, TheLevelFileGoesLineByLineToEachClientInSlotOrder) {
  FakeAckClock clock;
  std::filesystem::create_directory("myLevels");
  // A long line continues as the next; the line ends (CR LF) are not sent,
  // nor the empty line a reader would find after the last line end.
  const std::string longLine(300, '7');
  testSupport::WriteFile("myLevels/Arena.txt", "0 1 0 1\r\n" + longLine + "\r\nWORLD 2\r\nEND\r\n");
  std::strcpy(level.name, "Arena");
  StartHosting();
  ScriptedPeer a, b;
  Join(a, 1);
  Join(b, 2);
  std::vector<std::string> order;
  static std::vector<std::string>* log = nullptr;
  log = &order;
  const auto answer = [](ScriptedPeer& p, const WireFrame& f) {
    log->push_back(std::to_string(p.socket()) + ":" + reinterpret_cast<const char*>(f.payload.data()));
    AnswerLikeAClient(p, f);
  };
  a.onFrame = answer;
  b.onFrame = answer;
  clock.Serve(a);
  clock.Serve(b);
  SendLevelFileToClients(level);

  const std::vector<std::string> lines = {"0 1 0 1", longLine.substr(0, 239), longLine.substr(239),
                                          "WORLD 2", "END"};
  std::vector<std::string> want;
  for (const std::string& line : lines) {
    want.push_back(std::to_string(a.socket()) + ":" + line);
    want.push_back(std::to_string(b.socket()) + ":" + line);
  }
  EXPECT_EQ(order, want);
  EXPECT_EQ(mapLineCount, 0);
  EXPECT_EQ(netInGame, 1);
  log = nullptr;
}

TEST_F(SessionWireTest, TheTransferShowsTwoLinesACellGreenThenBlueAndStopsAtCell31) {
  FakeAckClock clock;
  std::filesystem::create_directory("myLevels");
  std::string file;
  for (int i = 0; i < 130; ++i) file += "1 1\r\n";
  testSupport::WriteFile("myLevels/Long.txt", file + "END");
  std::strcpy(level.name, "Long");
  StartHosting();
  ScriptedPeer a;
  Join(a, 1);
  a.onFrame = AnswerLikeAClient;
  clock.Serve(a);
  ClearSurface(frontSurface, 0);
  SendLevelFileToClients(level);
  const auto pixel = [](int x, int y) { return testSupport::CutPixels(frontSurface, RECT{x, y, x + 1, y + 1})[0]; };
  EXPECT_EQ(pixel(101 + 16 * 19 + 5, 430), 0x1FE0);  // lines 39-40
  EXPECT_EQ(pixel(101 + 16 * 20 + 5, 430), 0x00FF);  // lines 41-42
  EXPECT_EQ(pixel(101 + 16 * 31 + 5, 430), 0x00FF);  // the last cell, x 597-611
  EXPECT_EQ(pixel(101 + 16 * 31 - 1, 423), 0xFFFF);  // outlined around
  EXPECT_EQ(pixel(101 + 16 * 32 + 5, 430), 0);       // never past it
  EXPECT_EQ(OfKind(a.frames, MSG_MAP_LINE).size(), 131u);
}

TEST_F(SessionWireTest, TheHostRelaysAClientsOwnEventsToTheOthersAndRefusesImpostors) {
  StartHosting();
  ScriptedPeer a, b, c;
  Join(a, 1);
  Join(b, 2);
  Join(c, 3);
  level.tileType[3][4] = SOLID;
  // A dig of player index 1, sent by its own client one byte at a time.
  const Bytes dig = IntFrame(MSG_HOLE_DUG, {32, 48, 1, 1});
  for (const BYTE byte : dig) {
    a.Send(Bytes{byte});
    PumpFor(2);
  }
  ASSERT_TRUE(b.AwaitFrames(1));
  ASSERT_TRUE(c.AwaitFrames(1));
  EXPECT_EQ(b.raw, dig);
  EXPECT_EQ(c.raw, dig);
  EXPECT_EQ(level.tileType[3][4], EMPTY);
  EXPECT_EQ(level.holeTimer[3][4], 1000);

  // Chat and a kill of the sender's own player go on the same way.
  a.Send(Concat({TextFrame("Player 2: hi", 1), IntFrame(MSG_KILL, {-1, KILL_SELF, 0})}));
  ASSERT_TRUE(b.AwaitFrames(3));
  ASSERT_TRUE(c.AwaitFrames(3));
  EXPECT_EQ(b.frames[1], Text("Player 2: hi", 1));
  EXPECT_EQ(b.frames[2], IntsFrame(MSG_KILL, {-1, KILL_SELF, 0}));
  EXPECT_TRUE(ChatHas("Player 2: hi"));

  // Frames naming another player, or off the field, are dropped and not
  // relayed; frames the host keeps to itself are not relayed either.
  a.Send(Concat({IntFrame(MSG_MOVE_TARGET, {16, 16, 16, 16, 2}), TextFrame("Player 2: I am 3", 2),
                 IntFrame(MSG_HOLE_DUG, {32, 999, 1, 1}), IntFrame(MSG_GAME_PHASE, {2})}));
  PumpFor(40);
  b.Service();
  c.Service();
  EXPECT_EQ(b.frames.size(), 3u);
  EXPECT_EQ(c.frames.size(), 3u);
  EXPECT_FALSE(ChatHas("Player 2: I am 3"));
  a.Service();
  EXPECT_TRUE(a.frames.empty());  // nothing ever comes back to its sender
}

TEST_F(SessionWireTest, AQuitNoticeFreesTheSlotItCameOnAndTheLastOneSendsTheHostToTheLobby) {
  StartHosting();
  ScriptedPeer a, b;
  Join(a, 1);
  Join(b, 2);
  menuMode = 0;
  b.Send(IntFrame(MSG_QUIT_NOTICE, {1, 2}));
  ASSERT_TRUE(b.AwaitFrames(1));
  EXPECT_EQ(b.frames[0], IntsFrame(MSG_ACK, {1}));
  EXPECT_EQ(players[2].connected, 0);
  EXPECT_EQ(menuMode, 0);  // slot 1 still plays
  EXPECT_TRUE(ChatHas("Player 3 quit the game."));
  EXPECT_TRUE(ChatHas("You are still connected!"));
  FlushPassQueue();
  ASSERT_TRUE(a.AwaitFrames(1));
  EXPECT_EQ(a.frames[0], Text("/quit 2", 0));

  // A notice naming no player at all is ignored.
  a.Send(IntFrame(MSG_QUIT_NOTICE, {1, 4}));
  PumpFor(20);
  a.Service();
  EXPECT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(players[1].connected, 1);

  // A client that was never told its slot names itself 0, the host: the
  // notice still means its own slot, never the host's session.
  a.Send(IntFrame(MSG_QUIT_NOTICE, {1, 0}));
  ASSERT_TRUE(a.AwaitFrames(2));
  EXPECT_EQ(a.frames[1], IntsFrame(MSG_ACK, {1}));
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_EQ(netInGame, 1);
  EXPECT_NE(mainSocket, INVALID_SOCKET);
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(inLobby, 1);

  // The departing clients close their ends: their slots are free and
  // nothing more is said.
  char before[5][80];
  std::memcpy(before, chatLogLines, sizeof(before));
  a.Close();
  b.Close();
  ASSERT_TRUE(PumpUntil([] { return clientSockets[1] == INVALID_SOCKET && clientSockets[2] == INVALID_SOCKET; }));
  EXPECT_EQ(std::memcmp(before, chatLogLines, sizeof(before)), 0);
}

TEST_F(SessionWireTest, AResetClientConnectionEndsThatClientAloneAndTheOthersAreTold) {
  StartHosting();
  ScriptedPeer a, b;
  Join(a, 1);
  Join(b, 2);
  // A client that closes with data unread resets the connection.
  a.Send(Bytes{2, 20, 0});  // an incomplete header for the host to hold
  ASSERT_TRUE(PumpUntil([] { return recvLength[1] == 3; }));
  SendTextMessage("unread");
  FlushNetQueue(1);
  PumpFor(5);
  a.Close();
  ASSERT_TRUE(PumpUntil([] { return clientSockets[1] == INVALID_SOCKET; }));
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_EQ(netInGame, 1);
  EXPECT_NE(mainSocket, INVALID_SOCKET);
  EXPECT_EQ(recvLength[1], 0);
  FlushPassQueue();
  ASSERT_TRUE(b.AwaitFrames(1));
  EXPECT_EQ(b.frames[0], Text("/quit 1", 0));
  // The slot takes the next client.
  ScriptedPeer again;
  Join(again, 1);
}

TEST_F(SessionWireTest, AClientThatStopsReadingGetsWholeFramesLaterOrIsCutOff) {
  StartHosting();
  ScriptedPeer slow;
  Join(slow, 1);
  // Flush until the connection has no room and bytes wait in its buffer.
  const Bytes frame = TextFrame(std::string(79, 'q'), 0);  // 89 bytes
  int flushed = 0;
  while (pendingSendLength[1] == 0 && flushed < 200000) {
    for (int i = 0; i < 20; ++i) QueueNetMessage(MSG_TEXT, frame.data() + 5, 84);
    FlushNetQueue(1);
    flushed += 20;
  }
  ASSERT_GT(pendingSendLength[1], 0);
  ASSERT_NE(clientSockets[1], INVALID_SOCKET);
  // Reading again, the client gets every frame, whole and in order.
  Bytes got;
  ASSERT_TRUE(PumpUntil(
      [&] {
        const Bytes more = slow.ReceiveNow();
        got.insert(got.end(), more.begin(), more.end());
        FlushNetQueue(1);
        return got.size() >= static_cast<std::size_t>(flushed) * frame.size();
      },
      100000));
  EXPECT_EQ(got.size(), static_cast<std::size_t>(flushed) * frame.size());
  EXPECT_EQ(netTest::CutFrames(got).size(), static_cast<std::size_t>(flushed));
  EXPECT_EQ(pendingSendLength[1], 0);

  // A client that never reads again is cut off once its buffer is full,
  // and its slot is free.
  for (int i = 0; i < 200000 && clientSockets[1] != INVALID_SOCKET; ++i) {
    QueueNetMessage(MSG_TEXT, frame.data() + 5, 84);
    FlushNetQueue(1);
  }
  EXPECT_EQ(clientSockets[1], INVALID_SOCKET);
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_EQ(pendingSendLength[1], 0);
  EXPECT_TRUE(ChatHas("Player 2 quit the game."));
}

TEST_F(SessionWireTest, HostingAgainClosesTheSessionStillOpen) {
  StartHosting();
  ScriptedPeer first;
  Join(first, 1);
  const SOCKET oldListener = mainSocket;
  ASSERT_EQ(StartHost(), 0);
  EXPECT_NE(mainSocket, oldListener);
  EXPECT_TRUE(first.SeesClosed());
  EXPECT_EQ(clientSockets[1], INVALID_SOCKET);
  players[1].connected = 0;
  ScriptedPeer second;
  Join(second, 1);  // the new listener takes clients
  CloseNetSession();
  EXPECT_EQ(host::OpenSocketCount(), 2);  // the peers' own ends only
}

class ClientWireTest : public SessionWireTest {
 protected:
  void Connect(ScriptedPeer& hostPeer) {
    hostPeer.Listen();
    char address[32] = "127.0.0.1";
    ASSERT_EQ(StartClient(address, sizeof(address)), 0);
    ASSERT_TRUE(PumpUntil([] { return netInGame == 1; }));
    ASSERT_TRUE(hostPeer.AcceptOne());
  }
};

TEST_F(ClientWireTest, TheWelcomeGivesTheSlotAndTheClientNamesItselfBeforeItsAcknowledgement) {
  ScriptedPeer hostPeer;
  Connect(hostPeer);
  hostPeer.Send(Concat({TextFrame("/whom 2", 0), Frame(MSG_WELCOME, {0})}));
  ASSERT_TRUE(hostPeer.AwaitFrames(2));
  EXPECT_EQ(hostPeer.frames[0], Text("/na 2 is Player 3", 2));
  EXPECT_EQ(hostPeer.frames[1], IntsFrame(MSG_ACK, {1}));
  EXPECT_EQ(localPlayerIndex, 2);
  EXPECT_EQ(connecting, 0);
  EXPECT_EQ(inLobby, 1);
  EXPECT_TRUE(ChatHas("You have connected with WinSock."));
}

TEST_F(ClientWireTest, SetupsAndTheLevelFileArriveAndAreAcknowledged) {
  ScriptedPeer hostPeer;
  Connect(hostPeer);
  Bytes setup(PLAYER_SETUP_BYTES);
  PlayerSetupRecord record{};
  record.goldLimit = 12;
  record.lives = 3;
  EncodePlayerSetup(record, setup.data());
  const Bytes slot3 = Ints({3});
  setup.insert(setup.end(), slot3.begin(), slot3.end());
  hostPeer.Send(Frame(MSG_PLAYER_SETUP, setup));
  ASSERT_TRUE(hostPeer.AwaitFrames(1));
  EXPECT_EQ(hostPeer.frames[0], IntsFrame(MSG_ACK, {1}));
  EXPECT_EQ(playerSetups[2].goldLimit, 12);
  EXPECT_EQ(playerSetups[2].lives, 3);
  // A setup slot out of range is acknowledged and stored nowhere.
  std::memcpy(setup.data() + PLAYER_SETUP_BYTES, Ints({5}).data(), 4);
  hostPeer.Send(Frame(MSG_PLAYER_SETUP, setup));
  ASSERT_TRUE(hostPeer.AwaitFrames(2));
  EXPECT_EQ(hostPeer.frames[1], IntsFrame(MSG_ACK, {1}));

  hostPeer.Send(Concat({Wire(MapName("Arena")), Wire(MapLine("0 1 0 1")), Wire(MapLine("WORLD 2")),
                        Wire(MapLine("END"))}));
  ASSERT_TRUE(hostPeer.AwaitFrames(6));
  EXPECT_EQ(hostPeer.frames[2], IntsFrame(MSG_ACK, {1}));
  EXPECT_EQ(hostPeer.frames[3], IntsFrame(MSG_ACK, {101}));
  EXPECT_EQ(hostPeer.frames[4], IntsFrame(MSG_ACK, {102}));
  EXPECT_EQ(hostPeer.frames[5], IntsFrame(MSG_ACK, {103}));
  EXPECT_STREQ(level.name, "Arena");
  EXPECT_EQ(testSupport::ReadFile("Arena.txt"), "0 1 0 1\r\nWORLD 2\r\nEND\r\n");
  EXPECT_EQ(mapLineCount, 0);

  // A second transfer starts its count again at 101.
  hostPeer.Send(Concat({Wire(MapName("Arena")), Wire(MapLine("1 1"))}));
  ASSERT_TRUE(hostPeer.AwaitFrames(8));
  EXPECT_EQ(hostPeer.frames[7], IntsFrame(MSG_ACK, {101}));
}

TEST_F(ClientWireTest, ARefusedMapNameIsAcknowledgedAndItsLinesAreNeverWritten) {
  ScriptedPeer hostPeer;
  Connect(hostPeer);
  std::strcpy(level.name, "Mine");
  std::filesystem::create_directory("sub");
  testSupport::WriteFile("serverLocation.txt", "http://example/\r\n");
  for (const char* name : {"../x", "sub/x", "serverLocation"}) {
    hostPeer.frames.clear();
    hostPeer.Send(Concat({Wire(MapName(name)), Wire(MapLine("evil")), Wire(MapLine("END"))}));
    ASSERT_TRUE(hostPeer.AwaitFrames(3)) << name;
    EXPECT_EQ(hostPeer.frames[0], IntsFrame(MSG_ACK, {1})) << name;
    EXPECT_EQ(hostPeer.frames[1], IntsFrame(MSG_ACK, {101})) << name;
    EXPECT_EQ(hostPeer.frames[2], IntsFrame(MSG_ACK, {102})) << name;
    EXPECT_STREQ(level.name, "Mine");
  }
  EXPECT_FALSE(std::filesystem::exists("../x.txt"));
  EXPECT_FALSE(std::filesystem::exists("sub/x.txt"));
  EXPECT_FALSE(std::filesystem::exists("Mine.txt"));
  EXPECT_EQ(testSupport::ReadFile("serverLocation.txt"), "http://example/\r\n");
}

TEST_F(ClientWireTest, TheHostsQuitNoticeIsAcknowledgedBeforeTheSessionCloses) {
  ScriptedPeer hostPeer;
  Connect(hostPeer);
  players[0].connected = players[2].connected = 1;
  hostPeer.Send(IntFrame(MSG_QUIT_NOTICE, {1, 0}));
  ASSERT_TRUE(hostPeer.AwaitFrames(1));
  EXPECT_EQ(hostPeer.frames[0], IntsFrame(MSG_ACK, {1}));
  EXPECT_TRUE(hostPeer.SeesClosed());
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  EXPECT_EQ(players[0].connected + players[2].connected, 0);
  EXPECT_TRUE(ChatHas("SERVER has quit the session."));
  EXPECT_TRUE(ChatHas("---> You have been disconnected."));
}

TEST_F(ClientWireTest, ALostHostEndsTheSessionAndSaysSo) {
  ScriptedPeer hostPeer;
  Connect(hostPeer);
  players[1].connected = 1;
  hostPeer.Close();
  ASSERT_TRUE(PumpUntil([] { return netInGame == 0; }));
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_TRUE(ChatHas("The connection to the SERVER was lost."));
  EXPECT_EQ(host::OpenSocketCount(), 0);
}

}  // namespace
