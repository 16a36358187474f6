// The transport on real loopback connections: the game's side runs through
// its window procedure, fed by the host layer's socket events; the other
// side is a peer driven straight through the WinSock calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/winMain.h"
#include "common/modes.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "host/testing/winsock.h"
#include "host/timer.h"
#include "host/window.h"
#include "multiplayer/chat.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/multiplayer/netTestSupport.h"

namespace {

using netTest::Bytes;
using netTest::Concat;
using netTest::Counting;
using netTest::Frame;
using netTest::PumpFor;
using netTest::PumpUntil;
using netTest::RawPeer;
using netTest::Seen;

bool AllZero(const BYTE* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

void Queue(const Bytes& frame) {
  QueueNetMessage(frame[0], frame.data() + 5, static_cast<DWORD>(frame.size() - 5));
}

class HostSessionTest : public netTest::NetFixture {
 protected:
  void StartHosting() {
    netIsHost = 1;
    ASSERT_EQ(StartHost(), 0);
    ASSERT_NE(mainSocket, INVALID_SOCKET);
  }
  // Connects a peer and pumps until the host has taken it into `slot`.
  void Join(RawPeer& peer, int slot) {
    const SOCKET before = clientSockets[slot];
    peer.Connect();
    ASSERT_TRUE(PumpUntil([&] { return clientSockets[slot] != before; })) << "slot " << slot;
  }
};

TEST_F(HostSessionTest, StartingAHostListensAndNamesThisComputer) {
  StartHosting();
  EXPECT_STRNE(hostName, "");
  EXPECT_STRNE(hostAddressText, "");
  EXPECT_NE(inet_addr(hostAddressText), INADDR_NONE);
  EXPECT_NE(host::ActualPort(NET_PORT), NET_PORT);  // the test's own port stands in
}

TEST_F(HostSessionTest, ClientsAreAcceptedIntoSlotsOneToThreeInTurnAndAFourthIsRefused) {
  StartHosting();
  RawPeer a, b, c, d;
  Join(a, 1);
  // No lobby shown: the client waits in its slot to be welcomed.
  EXPECT_EQ(playerWaitsInLobby[1], 1);
  Join(b, 2);
  Join(c, 3);
  EXPECT_EQ(playerWaitsInLobby[2], 1);
  EXPECT_EQ(playerWaitsInLobby[3], 1);
  EXPECT_NE(clientSockets[1], clientSockets[2]);
  EXPECT_NE(clientSockets[2], clientSockets[3]);
  EXPECT_EQ(clientSockets[0], INVALID_SOCKET);
  const SOCKET taken[4] = {clientSockets[0], clientSockets[1], clientSockets[2], clientSockets[3]};

  // Every slot is taken: the fourth is accepted only to be closed.
  d.Connect();
  EXPECT_TRUE(d.SeesClosed());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(clientSockets[k], taken[k]);
  EXPECT_EQ(playerWaitsInLobby[0], 0);

  // The three accepted connections are live, each with its own buffer.
  a.Send(Frame(9, {1, 0, 0, 0}));
  c.Send(Frame(9, {3, 0, 0, 0}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 2; }));
  EXPECT_EQ(Seen()[0].connection, 1);
  EXPECT_EQ(Seen()[1].connection, 3);
}

TEST_F(HostSessionTest, ConnectedPlayersHoldTheirSlotsAndAFreedSlotIsTakenAgain) {
  StartHosting();
  players[1].connected = players[2].connected = players[3].connected = 1;
  RawPeer refused;
  refused.Connect();
  EXPECT_TRUE(refused.SeesClosed());
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(clientSockets[k], INVALID_SOCKET);

  // Slot 2's player left: the next client takes it.
  players[2].connected = 0;
  RawPeer first;
  Join(first, 2);
  EXPECT_EQ(playerWaitsInLobby[2], 1);
  // A client that waits to be welcomed keeps its slot against a newcomer.
  RawPeer second;
  second.Connect();
  EXPECT_TRUE(second.SeesClosed());
  first.Send(Frame(9, {2, 0, 0, 0}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 1; }));
  EXPECT_EQ(Seen()[0].connection, 2);

  // Once that client has left the slot too, the slot's old socket is closed
  // when the next client takes it.
  playerWaitsInLobby[2] = 0;
  RawPeer third;
  Join(third, 2);
  EXPECT_TRUE(first.SeesClosed());
}

TEST_F(HostSessionTest, FlushesGoToEveryConnectedClientToOneSlotAloneOrNowhere) {
  StartHosting();
  RawPeer a, b, c;
  Join(a, 1);
  Join(b, 2);
  Join(c, 3);
  players[1].connected = 1;
  players[3].connected = 1;

  const Bytes move = Frame(2, Counting(20));
  const Bytes phase = Frame(9, {0, 0, 0, 0});
  Queue(move);
  Queue(phase);
  EXPECT_EQ(FlushNetQueue(FLUSH_ALL_CLIENTS), 0);
  EXPECT_EQ(sendQueueLength, 0);
  EXPECT_TRUE(AllZero(sendQueue, NET_SEND_QUEUE_SIZE));
  const Bytes both = Concat({move, phase});
  EXPECT_EQ(a.Receive(both.size()), both);
  EXPECT_EQ(c.Receive(both.size()), both);
  PumpFor(20);
  EXPECT_TRUE(b.ReceiveNow().empty());  // slot 2 is not connected

  // A flush to one slot sends everything queued to that slot alone,
  // connected or not.
  const Bytes text = Frame(20, Counting(84));
  Queue(text);
  Queue(phase);
  FlushNetQueue(2);
  EXPECT_EQ(sendQueueLength, 0);
  EXPECT_EQ(b.Receive(text.size() + phase.size()), Concat({text, phase}));
  PumpFor(20);
  EXPECT_TRUE(a.ReceiveNow().empty());
  EXPECT_TRUE(c.ReceiveNow().empty());

  // Target 0, or one out of range, on a host: nothing goes, the queue is
  // emptied all the same.
  for (const int target : {0, 5, -1, 1000000}) {
    Queue(phase);
    FlushNetQueue(target);
    EXPECT_EQ(sendQueueLength, 0) << target;
  }
  // An empty queue sends nothing.
  FlushNetQueue(FLUSH_ALL_CLIENTS);
  FlushNetQueue(1);
  PumpFor(20);
  EXPECT_TRUE(a.ReceiveNow().empty());
  EXPECT_TRUE(b.ReceiveNow().empty());
  EXPECT_TRUE(c.ReceiveNow().empty());

  // The frame loop's own flush: every connected client.
  Queue(move);
  FlushPassQueue();
  EXPECT_EQ(a.Receive(move.size()), move);
  EXPECT_EQ(c.Receive(move.size()), move);
  PumpFor(20);
  EXPECT_TRUE(b.ReceiveNow().empty());
}

TEST_F(HostSessionTest, AHostKeepsItsQueueUntilAClientIsConnectedThenSendsAllOfIt) {
  StartHosting();
  RawPeer a;
  Join(a, 1);
  const Bytes first = Frame(28, Counting(16));
  const Bytes second = Frame(29, Counting(12));
  Queue(first);
  FlushPassQueue();  // no client connected yet
  Queue(second);
  FlushPassQueue();
  EXPECT_EQ(sendQueueLength, static_cast<int>(first.size() + second.size()));
  PumpFor(20);
  EXPECT_TRUE(a.ReceiveNow().empty());

  players[1].connected = 1;  // as the welcome marks it
  FlushPassQueue();
  EXPECT_EQ(a.Receive(first.size() + second.size()), Concat({first, second}));
}

TEST_F(HostSessionTest, AFullQueueIsSentBeforeTheFrameThatDoesNotFit) {
  StartHosting();
  RawPeer a;
  Join(a, 1);
  players[1].connected = 1;
  const Bytes text = Frame(20, Counting(84));  // 89 bytes
  Bytes expected;
  for (int i = 0; i < 23; ++i) {  // 22 fit in 2000 bytes
    Queue(text);
    expected.insert(expected.end(), text.begin(), text.end());
  }
  EXPECT_EQ(sendQueueLength, static_cast<int>(text.size()));
  FlushPassQueue();
  EXPECT_EQ(a.Receive(expected.size()), expected);
}

TEST_F(HostSessionTest, FramesFromClientsArriveThroughTheWindowMessagesAndTheHostAnswers) {
  StartHosting();
  RawPeer a, b;
  Join(a, 1);
  Join(b, 2);
  players[1].connected = players[2].connected = 1;

  const Bytes move = Frame(2, Counting(20));
  const Bytes dig = Frame(5, Counting(16, 50));
  const Bytes text = Frame(20, Counting(84, 7));
  a.Send(Concat({move, dig, Bytes(text.begin(), text.begin() + 30)}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 2; }));
  b.Send(Frame(9, {1, 0, 0, 0}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 3; }));
  EXPECT_EQ(Seen()[0].connection, 1);
  EXPECT_EQ(Seen()[0].kind, 2);
  EXPECT_EQ(Seen()[0].payload, Counting(20));
  EXPECT_EQ(Seen()[1].kind, 5);
  EXPECT_EQ(Seen()[1].payload, Counting(16, 50));
  EXPECT_EQ(Seen()[2].connection, 2);
  EXPECT_EQ(Seen()[2].kind, 9);
  EXPECT_EQ(recvLength[1], 30);  // the split frame waits for its rest

  a.Send(Bytes(text.begin() + 30, text.end()));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 4; }));
  EXPECT_EQ(Seen()[3].connection, 1);
  EXPECT_EQ(Seen()[3].kind, 20);
  EXPECT_EQ(Seen()[3].payload, Counting(84, 7));
  EXPECT_EQ(recvLength[1], 0);

  const Bytes kill = Frame(11, Counting(12));
  Queue(kill);
  FlushPassQueue();
  EXPECT_EQ(a.Receive(kill.size()), kill);
  EXPECT_EQ(b.Receive(kill.size()), kill);

  // A peer that goes away frees its slot alone; the others are told.
  b.Close();
  ASSERT_TRUE(PumpUntil([] { return clientSockets[2] == INVALID_SOCKET; }));
  EXPECT_EQ(players[2].connected, 0);
  EXPECT_EQ(players[1].connected, 1);
  EXPECT_STREQ(chatLogLines[0], "Player 3 quit the game.");
  Queue(kill);
  FlushPassQueue();
  const Bytes quit = Frame(20, [] {
    Bytes record(84, 0);
    std::memcpy(record.data(), "/quit 2", 7);
    return record;
  }());
  EXPECT_EQ(a.Receive(quit.size() + kill.size()), Concat({quit, kill}));

  CloseNetSession();
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  EXPECT_TRUE(a.SeesClosed());
}

TEST_F(HostSessionTest, AClientWhoseFrameCanNeverFitIsCutOffAndTheOthersGoOn) {
  StartHosting();
  RawPeer bad, good;
  Join(bad, 1);
  Join(good, 2);
  // A header that declares nearly 2^32 bytes, and more bytes than a
  // receive buffer holds.
  bad.Send(Concat({Frame(2, {}, 0xFFFFFFF0u), Bytes(NET_RECV_BUFFER_SIZE + 5000, 0xEE)}));
  EXPECT_TRUE(bad.SeesClosed());
  EXPECT_EQ(clientSockets[1], INVALID_SOCKET);
  EXPECT_EQ(recvLength[1], 0);
  EXPECT_TRUE(Seen().empty());

  good.Send(Frame(9, {2, 0, 0, 0}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 1; }));
  EXPECT_EQ(Seen()[0].connection, 2);
}

TEST_F(HostSessionTest, TheWindowProcedureActsOnlyOnTheSessionsOwnSockets) {
  StartHosting();
  {
    RawPeer a;
    Join(a, 1);
    // Events of a socket the session does not hold: a late connect, a late
    // error.
    PostMessageA(mainWindow, WM_NET_EVENT, 0x7777, WSAMAKESELECTREPLY(FD_CONNECT, 0));
    PostMessageA(mainWindow, WM_NET_EVENT, 0x7777, WSAMAKESELECTREPLY(FD_CLOSE, WSAECONNRESET));
    PumpFor(10);
    EXPECT_EQ(netInGame, 0);
    EXPECT_EQ(inLobby, 0);
    a.Send(Frame(9, {1, 0, 0, 0}));
    ASSERT_TRUE(PumpUntil([] { return Seen().size() == 1; }));  // still up
  }  // the peer, and its own WinSock start, are gone

  // An error on a client's socket ends that connection alone: the slot is
  // free again, the listener and the other clients stay.
  RawPeer b;
  Join(b, 2);
  const SOCKET listener = mainSocket;
  const SOCKET second = clientSockets[2];
  EXPECT_EQ(GameWindowProc(mainWindow, WM_NET_EVENT, clientSockets[1],
                           WSAMAKESELECTREPLY(FD_CLOSE, WSAECONNRESET)),
            0);
  EXPECT_EQ(clientSockets[1], INVALID_SOCKET);
  EXPECT_EQ(playerWaitsInLobby[1], 0);
  EXPECT_EQ(mainSocket, listener);
  EXPECT_EQ(clientSockets[2], second);
  EXPECT_EQ(netIsHost, 1);
  b.Send(Frame(9, {2, 0, 0, 0}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 2; }));
  EXPECT_EQ(Seen()[1].connection, 2);
  RawPeer c;
  Join(c, 1);  // the freed slot takes the next client
}

class ClientSessionTest : public netTest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    unsetenv("OREVAULT_LAN_ADDRESS");
  }
};

TEST_F(ClientSessionTest, ACompletedConnectionOpensTheLobbyAndFramesFlowBothWays) {
  RawPeer hostPeer;
  hostPeer.Listen();
  char address[120] = "";
  ASSERT_EQ(StartClient(address, sizeof(address)), 0);
  EXPECT_STREQ(address, "127.0.0.1");  // the default is left in the caller's field
  EXPECT_EQ(connecting, 1);
  EXPECT_EQ(netInGame, 0);

  ASSERT_TRUE(PumpUntil([] { return netInGame == 1; }));
  EXPECT_EQ(inLobby, 1);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_LOBBY);
  EXPECT_EQ(connecting, 1);  // the host's welcome clears it

  ASSERT_TRUE(hostPeer.AcceptOne());
  const Bytes welcome = Frame(30, {0});
  const Bytes text = Frame(20, Counting(84));
  hostPeer.Send(Concat({welcome, text}));
  ASSERT_TRUE(PumpUntil([] { return Seen().size() == 2; }));
  EXPECT_EQ(Seen()[0].connection, 0);
  EXPECT_EQ(Seen()[0].kind, 30);
  EXPECT_EQ(Seen()[1].payload, Counting(84));

  // A client sends to the host whatever target it names.
  const Bytes move = Frame(2, Counting(20));
  Queue(move);
  FlushNetQueue(3);
  EXPECT_EQ(hostPeer.Receive(move.size()), move);
  Queue(move);
  FlushPassQueue();
  EXPECT_EQ(hostPeer.Receive(move.size()), move);
}

TEST_F(ClientSessionTest, TheDefaultLanAddressIsASetting) {
  char address[120] = "";
  setenv("OREVAULT_LAN_ADDRESS", "10.0.0.7", 1);
  DefaultLanAddress(address, sizeof(address));
  EXPECT_STREQ(address, "10.0.0.7");
  setenv("OREVAULT_LAN_ADDRESS", "games.example", 1);  // not a dotted address
  DefaultLanAddress(address, sizeof(address));
  EXPECT_STREQ(address, "127.0.0.1");
  char tiny[4];
  DefaultLanAddress(tiny, sizeof(tiny));
  EXPECT_STREQ(tiny, "127");
  unsetenv("OREVAULT_LAN_ADDRESS");
}

TEST_F(ClientSessionTest, ARefusedConnectEndsWinSockAndChangesNoFlag) {
  {
    RawPeer gone;  // a port that was listened on and is no longer
    gone.Listen();
  }
  char address[120] = "127.0.0.1";
  StartClient(address, sizeof(address));
  const SOCKET attempt = mainSocket;
  ASSERT_TRUE(PumpUntil([attempt] {
    char byte;
    return recv(attempt, &byte, 1, 0) == SOCKET_ERROR && WSAGetLastError() == WSANOTINITIALISED;
  }));
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(inLobby, 0);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  EXPECT_EQ(connecting, 1);  // only the countdown gives up
  EXPECT_EQ(host::OpenSocketCount(), 0);
}

// The connect countdown of the main menu gives up on ESC or after 10 s
// (issue 7): the abandoned attempt must be closed, so that it can neither
// complete later nor have news of its completion open the lobby.
class CancelledConnectTest : public ClientSessionTest {
 protected:
  void SetUp() override {
    ClientSessionTest::SetUp();
    menuBackgroundImage = CreateImageSurface(400, 304);
    menuButtonsImage = CreateImageSurface(200, 384);
    menuButtonsLitImage = CreateImageSurface(200, 384);
    cursorImage = CreateImageSurface(16, 16);
    InitInput();
    menuMode = 1;
    menuPage = MENU_JOIN;
  }
  void TearDown() override {
    host::ReleaseAllKeys();
    ClientSessionTest::TearDown();
  }
  // Whether an FD_CONNECT waits in the message queue, not yet taken.
  static bool ConnectNewsQueued() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_NET_EVENT, WM_NET_EVENT, PM_NOREMOVE) &&
           WSAGETSELECTEVENT(msg.lParam) == FD_CONNECT;
  }
};

TEST_F(CancelledConnectTest, EscClosesTheAttemptAndItsLateCompletionOpensNoLobby) {
  RawPeer hostPeer;
  hostPeer.Listen();
  char address[120] = "127.0.0.1";
  StartClient(address, sizeof(address));
  const SOCKET attempt = mainSocket;
  // The connection is made and its news posted, but not yet taken.
  bool queued = false;
  for (int i = 0; i < 3000 && !queued; ++i) {
    queued = ConnectNewsQueued();
    if (!queued) Sleep(1);
  }
  ASSERT_TRUE(queued);

  host::SetKeyHeld(VK_ESCAPE, true);
  RunMainMenu();
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(connecting, 0);
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  char byte;
  EXPECT_EQ(recv(attempt, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

  PumpFor(50);  // the late FD_CONNECT is taken
  EXPECT_FALSE(ConnectNewsQueued());
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(inLobby, 0);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  EXPECT_EQ(menuPage, MENU_JOIN);

  // The host's end sees the connection closed.
  ASSERT_TRUE(hostPeer.AcceptOne());
  EXPECT_TRUE(hostPeer.SeesClosed());
  EXPECT_EQ(host::OpenSocketCount(), 2);  // the peer's listener and its end
}

TEST_F(CancelledConnectTest, ATimedOutAttemptIsClosedAndNeverCompletes) {
  RawPeer hostPeer;
  hostPeer.Listen();
  char address[120] = "127.0.0.1";
  StartClient(address, sizeof(address));
  connectStartTime = timeGetTime() - 10001;
  RunMainMenu();
  EXPECT_EQ(connecting, 0);
  EXPECT_EQ(mainSocket, INVALID_SOCKET);

  PumpFor(100);
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(inLobby, 0);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  ASSERT_TRUE(hostPeer.AcceptOne());
  EXPECT_TRUE(hostPeer.SeesClosed());

  // A new attempt afterwards goes through as usual.
  char again[120] = "127.0.0.1";
  StartClient(again, sizeof(again));
  ASSERT_TRUE(PumpUntil([] { return netInGame == 1; }));
  EXPECT_EQ(inLobby, 1);
}

}  // namespace
