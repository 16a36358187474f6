// The lobby frame by frame: the spin box's and the check box's click
// timing, the wrap rules of the setups, Launch Host with and without a port,
// the order of Begin Game's and Accept Changes' sends against scripted
// clients, Disconnect, the colour pick and a client's boxes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/controlsPanel.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/presenter.h"
#include "host/testing/httpTestServer.h"
#include "host/testing/keyboard.h"
#include "host/testing/winsock.h"
#include "levels/level.h"
#include "multiplayer/lobby.h"
#include "multiplayer/session.h"
#include "multiplayer/transport.h"
#include "online/webClient.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/multiplayer/netTestSupport.h"
#include "tests/testSupport.h"

namespace {

using netTest::AnswerLikeAClient;
using netTest::FakeAckClock;
using netTest::PumpUntil;
using netTest::ScriptedPeer;
using netTest::WireFrame;

// Screen points of the lobby's controls.
constexpr int SPIN_DOWN_Y = 18;  // below a spin box's top
// Rows are 30 pixels apart and columns 45, counted from (120, 240), and an arrow is hit 37 pixels
// right of its cell's left edge. The up arrow of row 2, column 0 is therefore (120 + 37, 240 + 60
// + 5) = (157, 305), and its down arrow is 13 pixels lower, at y 318.
POINT TableSpin(int row, int column, bool up) {
  return {120 + 45 * column + 32 + 5, 240 + 30 * row + (up ? 5 : SPIN_DOWN_Y)};
}
constexpr POINT TURBO_ROW0{685, 250};
constexpr POINT LAUNCH_BUTTON{554, 420};
constexpr POINT BEGIN_BUTTON{718, 420};
constexpr POINT DISCONNECT_BUTTON{400, 190};

// Reads up to the first zero byte, so the payload must hold one; what follows it, such as the
// sender's index in a text frame, is left out.
std::string TextOf(const WireFrame& f) { return reinterpret_cast<const char*>(f.payload.data()); }

// The texts waiting in the send queue, in order.
std::vector<std::string> QueuedTexts() {
  // Works on a copy of the queue, so looking at the texts neither sends nor removes them.
  std::vector<std::string> texts;
  for (const WireFrame& f : netTest::CutFrames(netTest::Bytes(sendQueue, sendQueue + sendQueueLength))) {
    if (f.kind == MSG_TEXT) texts.push_back(TextOf(f));
  }
  return texts;
}

// The lobby keeps its state in globals, so nearly the same resets run before and after each test.
// The helpers reach the controls as a player does, through the cursor, the mouse buttons and whole
// lobby frames.
class LobbyTest : public netTest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    netTest::StopWatching();
    host::DetachPresenter();
    ResetMatchRecords();
    ResetActors();
    ResetLevel();
    ResetLobby();
    ResetSendQueue();
    // A global that outlives the fixture; cleared here and in TearDown so that one test's held
    // button cannot shift the frame numbers another test expects.
    lobbyClickDelay = 0;
    levelSource = CUSTOM;
    menuMode = 1;
    // Tests start with the setups unlocked; StartHosting or the test itself locks them.
    settingsEditable = 1;
    frameParity = 1;
    std::memset(&mouseState, 0, sizeof(mouseState));
    host::ReleaseAllKeys();
  }
  void TearDown() override {
    std::memset(&mouseState, 0, sizeof(mouseState));
    host::ReleaseAllKeys();
    CloseNetSession();
    ResetMatchRecords();
    ResetActors();
    ResetLevel();
    ResetLobby();
    ResetSendQueue();
    lobbyClickDelay = 0;
    // What Begin Game's level load and mode changes left.
    ResetGameState();
    ResetModes();
    NetFixture::TearDown();
  }

  static void PointAt(POINT p) {
    cursorX = p.x;
    cursorY = p.y;
  }
  // 0x80 is the high bit, which DirectInput sets in a button's byte while the button is down.
  // Button 0 is the left one and button 1 the right one.
  static void Hold(bool held, int button = 0) { mouseState.rgbButtons[button] = held ? 0x80 : 0; }
  // One lobby frame on a cleared picture, as the menu runs it.
  static void Frame() {
    // Without the clear, a pixel check could find what an earlier frame had drawn.
    ClearSurface(backSurface, 0);
    RunMatchLobbyScreen();
  }
  // One frame with a button held at `p`, then one with it let go.
  static void ClickOnce(POINT p, int button = 0) {
    // The second frame, with the button up, is what makes the next click count as a new press and
    // not as a continued hold. A test that must look at the state right after the press runs a
    // single Frame instead.
    PointAt(p);
    Hold(true, button);
    Frame();
    Hold(false, button);
    Frame();
  }

  // Brings up a hosted session without the Launch Host button, so no web request is made. The
  // state matches what that button leaves: player 0 connected, a game running and the settings
  // locked. A failed ASSERT returns only from this helper, not from the calling test.
  void StartHosting() {
    netIsHost = 1;
    players[0].connected = 1;
    ASSERT_EQ(StartHost(), 0);
    netInGame = 1;
    settingsEditable = 0;
  }
  void Join(ScriptedPeer& peer, int slot) {
    // The host's accept is seen by the slot's socket changing, so `slot` must be the one the host
    // fills next: tests join slot 1 first and then slot 2.
    const SOCKET before = clientSockets[slot];
    peer.Connect();
    ASSERT_TRUE(PumpUntil([&] { return clientSockets[slot] != before; })) << "slot " << slot;
    ASSERT_TRUE(peer.WaitConnected());
    // Set directly, since the scripted peer does not play through the messages that would
    // otherwise bring a player into the lobby.
    players[slot].connected = 1;
    playerWaitsInLobby[slot] = 0;
  }
  // Points the web service at a loopback server for the test.
  void UseWebServer(host::HttpTestServer& server) {
    // The base address is built from the host buffer, so the host has to be written first.
    std::snprintf(webServerHost, sizeof(webServerHost), "%s", server.HostAndPort().c_str());
    std::snprintf(webServerBase, sizeof(webServerBase), "http://%s/", webServerHost);
  }

  // As a fixture member it is built before SetUp and destroyed after TearDown, so it covers the
  // whole life of a test, including the relative paths used in it.
  testSupport::ScopedWorkDir dir_;
};

TEST_F(LobbyTest, HoldingASpinArrowStepsAtOnceAfter49FramesThenEvery11AndNeverWhileLocked) {
  PointAt(TableSpin(0, 0, true));
  Hold(true);
  std::vector<int> steps;
  for (int frame = 0; frame < 80; ++frame) {
    // Comparing around each frame records the frame in which a step happened, not just how many
    // there were.
    const int before = playerSetups[0].playerKillLimit;
    Frame();
    if (playerSetups[0].playerKillLimit != before) steps.push_back(frame);
  }
  // The first repeat comes 49 frames after the press and later ones 11 apart: 49, 60, 71. The next
  // would be frame 82, past the 80 frames run, so the limit stands at 4 here and the new press
  // below makes it 5.
  EXPECT_EQ(steps, (std::vector<int>{0, 49, 60, 71}));

  // Let go and press again: a step at once.
  Hold(false);
  Frame();
  Hold(true);
  Frame();
  EXPECT_EQ(playerSetups[0].playerKillLimit, 5);

  Hold(false);
  Frame();
  settingsEditable = 0;
  Hold(true);
  // 120 frames are well past the first repeat at 49, so a lock that held back only the first press
  // would show.
  for (int frame = 0; frame < 120; ++frame) Frame();
  EXPECT_EQ(playerSetups[0].playerKillLimit, 5);
}

TEST_F(LobbyTest, HoldingACheckBoxTogglesAtThePressAndEvery50FramesAndNeverWhileLocked) {
  PointAt(TURBO_ROW0);
  Hold(true);
  std::vector<int> toggles;
  for (int frame = 0; frame < 120; ++frame) {
    const int before = playerSetups[0].turbo;
    Frame();
    if (playerSetups[0].turbo != before) toggles.push_back(frame);
  }
  // The box repeats every 50 frames with no shorter interval later on. Three toggles starting from
  // 0 leave it at 1.
  EXPECT_EQ(toggles, (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(playerSetups[0].turbo, 1);

  // Any value but 0 counts as set and clears.
  Hold(false);
  Frame();
  playerSetups[0].turbo = 7;
  ClickOnce(TURBO_ROW0);
  EXPECT_EQ(playerSetups[0].turbo, 0);

  settingsEditable = 0;
  PointAt(TURBO_ROW0);
  Hold(true);
  for (int frame = 0; frame < 120; ++frame) Frame();
  EXPECT_EQ(playerSetups[0].turbo, 0);
}

TEST_F(LobbyTest, TheWrapRulesKeepEachFieldInItsRange) {
  using Field = std::int32_t PlayerSetupRecord::*;
  // A pointer to member picks the field, so one loop can check rules that differ by field. Most
  // counts run from 0 to 100, ropes to 3, gas cans and extra enemies to 4; one past either end
  // lands on the other end.
  struct Case {
    Field field;
    int in;
    int out;
  } cases[] = {
      {&PlayerSetupRecord::playerKillLimit, 101, 0},
      {&PlayerSetupRecord::playerKillLimit, -1, 100},
      {&PlayerSetupRecord::totalKillLimit, 100, 100},
      {&PlayerSetupRecord::goldLimit, -1, 100},  // left by a match that barred the player
      {&PlayerSetupRecord::verticalBombs, INT_MAX, 0},
      {&PlayerSetupRecord::lives, INT_MIN, 100},
      {&PlayerSetupRecord::ropes, 4, 0},
      {&PlayerSetupRecord::ropes, -1, 3},
      {&PlayerSetupRecord::gasCans, 5, 0},
      {&PlayerSetupRecord::gasCans, -1, 4},
      {&PlayerSetupRecord::extraEnemies, 5, 0},
      {&PlayerSetupRecord::extraEnemies, -1, 4},
      // The flag time: whole minutes of 4500 ticks, 0-100 minutes, never
      // wrapping.
      {&PlayerSetupRecord::flagTimeLimit, 4499, 0},
      {&PlayerSetupRecord::flagTimeLimit, 6000, 4500},
      {&PlayerSetupRecord::flagTimeLimit, 100 * 4500 + 4499, 100 * 4500},
      {&PlayerSetupRecord::flagTimeLimit, 101 * 4500, 0},
      {&PlayerSetupRecord::flagTimeLimit, -4500, 0},
      {&PlayerSetupRecord::flagTimeLimit, INT_MAX, 0},
      {&PlayerSetupRecord::flagTimeLimit, INT_MIN, 0},
      // No widget: kept as presets or the network left them.
      {&PlayerSetupRecord::enemyDeathLimit, 500, 500},
      {&PlayerSetupRecord::bombKillLimit, -3, -3},
  };
  for (const Case& c : cases) {
    PlayerSetupRecord setup{};
    setup.*c.field = c.in;
    // For the flag time the value is cut to whole minutes first: 6000 / 4500 = 1 gives 4500, and
    // 454499 still counts as 100 minutes. At 101 minutes or below zero the result is 0, not the
    // opposite end.
    WrapSetupValues(setup);
    EXPECT_EQ(setup.*c.field, c.out) << c.in;
  }
}

TEST_F(LobbyTest, ArrowsWrapInTheSameFrameAndFlagMinutesAtZeroStayZero) {
  playerSetups[2].playerKillLimit = 100;
  // The arrow takes 100 to 101, which wraps to 0; the down arrow then takes 0 to -1, which wraps
  // back to 100.
  ClickOnce(TableSpin(2, 0, true));
  EXPECT_EQ(playerSetups[2].playerKillLimit, 0);
  ClickOnce(TableSpin(2, 0, false));
  EXPECT_EQ(playerSetups[2].playerKillLimit, 100);

  ClickOnce(TableSpin(1, 10, false));  // ropes
  EXPECT_EQ(playerSetups[1].ropes, 3);
  ClickOnce(TableSpin(1, 11, false));  // gas cans
  EXPECT_EQ(playerSetups[1].gasCans, 4);

  // One step down from 0 gives -4500, which becomes 0, unlike the counts above that go to their
  // maximum. Stepping up from 100 minutes also ends at 0.
  ClickOnce(TableSpin(3, 6, false));  // flag minutes
  EXPECT_EQ(playerSetups[3].flagTimeLimit, 0);
  ClickOnce(TableSpin(3, 6, true));
  EXPECT_EQ(playerSetups[3].flagTimeLimit, 4500);
  playerSetups[3].flagTimeLimit = 100 * 4500;
  ClickOnce(TableSpin(3, 6, true));
  EXPECT_EQ(playerSetups[3].flagTimeLimit, 0);
}

TEST_F(LobbyTest, CooperativeModeShowsNoTableAndNoWrapButTheOptionsRowStepsSafely) {
  // The flag is read from slot 0's record and governs the whole match. The 150 set next is out of
  // range on purpose: it must survive while the table is hidden and be wrapped once the table is
  // back.
  playerSetups[0].cooperative = 1;
  playerSetups[1].playerKillLimit = 150;
  playerSetups[0].extraEnemies = INT_MAX;
  // The options row's spin box for the normal enemies, its up arrow.
  ClickOnce(POINT{40 + 32 + 5, 365});
  // One more step would overflow a signed integer, so the value has to stay where it is.
  EXPECT_EQ(playerSetups[0].extraEnemies, INT_MAX);
  EXPECT_EQ(playerSetups[1].playerKillLimit, 150);
  // The explanation box's white frame, where the table would be.
  EXPECT_EQ(backSurface->Row(239)[199], 0xFFFF);

  // The options row works in both modes: CoOp Mode clears.
  ClickOnce(POINT{522, 370});
  EXPECT_EQ(playerSetups[0].cooperative, 0);
  // With the table shown again the wrap rules run, and 150, being above 100, becomes 0.
  Frame();
  EXPECT_EQ(playerSetups[1].playerKillLimit, 0);
}

TEST_F(LobbyTest, LaunchHostListensRegistersAndLocksTheSettingsAsPlayerOne) {
  testSupport::ScopedTestClock clock;
  host::HttpTestServer server;
  ASSERT_NE(server.port(), 0);
  UseWebServer(server);
  localPlayerIndex = 2;  // left from a session as a client
  players[2].connected = 1;

  // Only one lobby frame runs, so the checks see the state that the launching frame itself leaves.
  PointAt(LAUNCH_BUTTON);
  Hold(true);
  Frame();
  Hold(false);

  EXPECT_EQ(netIsHost, 1);
  EXPECT_EQ(netInGame, 1);
  EXPECT_EQ(settingsEditable, 0);
  EXPECT_EQ(localPlayerIndex, 0);
  EXPECT_EQ(players[0].connected, 1);
  EXPECT_EQ(players[2].connected, 0);
  EXPECT_NE(mainSocket, INVALID_SOCKET);
  const std::vector<host::HttpTestRequest> requests = server.Requests();
  // Exactly one request is expected, and the assertion also guards the index into the list on the
  // next line.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/p_ip.php");
  EXPECT_EQ(hostStartFailed, 0);
}

TEST_F(LobbyTest, LaunchHostOnATakenPortSaysSoAndRegistersNothing) {
  testSupport::ScopedTestClock clock;
  host::HttpTestServer server;
  UseWebServer(server);
  // Something else holds the game's port: the listen cannot be made.
  host::SetPortVirtualisation(false);
  // The test opens its own socket directly, so it needs its own Winsock start, paired with the
  // WSACleanup at its end.
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  const SOCKET holder = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(NET_PORT);
  any.sin_addr.s_addr = INADDR_ANY;
  // When this bind fails, something outside the test holds the port: the
  // same case.
  if (::bind(holder, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) == 0) ::listen(holder, 5);

  PointAt(LAUNCH_BUTTON);
  Hold(true);
  Frame();
  Hold(false);
  // Frame clears the picture, so the red line checked below was drawn by this second frame, after
  // the failed launch.
  Frame();

  // These checks are EXPECT and not ASSERT, so a failure still reaches the lines that close the
  // socket and switch port virtualisation back on for later tests.
  EXPECT_EQ(hostStartFailed, 1);
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(netIsHost, 0);
  // An empty list shows that the listen is tried before the web service is told of the game.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(settingsEditable, 1);
  // The lobby's red-framed line says so.
  EXPECT_EQ(backSurface->Row(174)[150], 0xF800);
  ::closesocket(holder);
  WSACleanup();
  host::SetPortVirtualisation(true);
}

TEST_F(LobbyTest, BeginGameSendsNamesThenSettingsThenTheFileThenThePhaseAndStartsAFreshMatch) {
  FakeAckClock clock;
  std::filesystem::create_directory("myLevels");
  // Three lines of map text, which become the three rounds of line frames in the expected order
  // below.
  testSupport::WriteFile("myLevels/Arena.txt", "0 1 0 1\r\nWORLD 2\r\nEND\r\n");
  std::strcpy(level.name, "Arena");
  StartHosting();
  ScriptedPeer a, b;
  Join(a, 1);
  Join(b, 2);
  // Static pointers let the lambda reach this test's locals without capturing them. They point
  // into this stack frame, so they are set back to null once the order has been checked.
  static std::vector<std::string>* log = nullptr;
  static const ScriptedPeer* first = nullptr;
  std::vector<std::string> order;
  log = &order;
  first = &a;
  const auto answer = [](ScriptedPeer& p, const WireFrame& f) {
    log->push_back(std::string(&p == first ? "a" : "b") + ":" + std::to_string(f.kind));
    AnswerLikeAClient(p, f);
  };
  a.onFrame = answer;
  b.onFrame = answer;
  clock.Serve(a);
  clock.Serve(b);
  playerSetups[0].lives = 4;
  playerSetups[0].ropes = 2;
  // Leftovers of an earlier match; all of them must be gone once the new one begins.
  matchStats[0].playerKills = 5;
  matchStats[2].goldFound = 9;
  localWon = 1;
  playerWon[2] = 1;
  matchOver = 1;

  // A single frame, because the click leaves the lobby: ClickOnce would run the lobby screen again
  // after the match had started.
  PointAt(BEGIN_BUTTON);
  Hold(true);
  Frame();
  Hold(false);
  // Read right after the frame, since the match start time must equal the clock after the waits of
  // all the sends, not the time of the click.
  const DWORD begun = FakeAckClock::Now();
  FlushPassQueue();  // the game phase leaves with the pass
  ASSERT_TRUE(PumpUntil([&] {
    a.Service();
    b.Service();
    // The phase goes to b last, so its arrival there means that the whole sequence is in.
    return !order.empty() && order.back() == "b:9";
  }));

  // Names go to both clients first. Then a gets all its settings, six texts and four setups,
  // before b gets any. Map lines alternate between the clients, and so does the phase: 2 + 20 + 6
  // + 2 = 30 frames.
  std::vector<std::string> want = {"a:16", "b:16"};
  for (const char* who : {"a", "b"}) {
    for (int i = 0; i < 6; ++i) want.push_back(std::string(who) + ":20");
    for (int i = 0; i < 4; ++i) want.push_back(std::string(who) + ":13");
  }
  for (int line = 0; line < 3; ++line) {
    want.push_back("a:19");
    want.push_back("b:19");
  }
  want.push_back("a:9");
  want.push_back("b:9");
  EXPECT_EQ(order, want);
  log = nullptr;
  first = nullptr;

  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(inLobby, 0);
  EXPECT_EQ(playMode, 3);
  EXPECT_EQ(players[0].lives, 4);
  EXPECT_EQ(players[0].ropes, 2);
  EXPECT_EQ(matchStats[0].playerKills, 0);
  EXPECT_EQ(matchStats[2].goldFound, 0);
  EXPECT_EQ(localWon, 0);
  EXPECT_EQ(playerWon[2], 0);
  EXPECT_EQ(matchOver, 0);
  EXPECT_EQ(matchStartTime, begun);
  EXPECT_EQ(netInGame, 1);
}

TEST_F(LobbyTest, BeginGameWaitsForAClientAndForLockedSettings) {
  testSupport::ScopedTestClock clock;
  StartHosting();
  ClickOnce(BEGIN_BUTTON);
  EXPECT_EQ(menuMode, 1);
  EXPECT_EQ(sendQueueLength, 0);

  // Only the flag is set, with no socket behind it, so the unlocked settings are the one thing
  // left that holds the button back.
  players[1].connected = 1;
  settingsEditable = 1;  // changing settings
  ClickOnce(BEGIN_BUTTON);
  EXPECT_EQ(menuMode, 1);
}

TEST_F(LobbyTest, AcceptChangesSendsTheSettingsToEachClientThenAwaitsTheMapName) {
  FakeAckClock clock;
  std::strcpy(level.name, "Arena");
  StartHosting();
  ScriptedPeer a;
  Join(a, 1);
  a.onFrame = AnswerLikeAClient;
  clock.Serve(a);

  // Change Game Setup unlocks; nothing is sent.
  ClickOnce(LAUNCH_BUTTON);
  EXPECT_EQ(settingsEditable, 1);
  // Reads whatever may have arrived, so that the empty list really means nothing was sent.
  a.Service();
  EXPECT_TRUE(a.frames.empty());

  // Moved off its start value of 1, so the first text, "/mi 0", proves that the current setting is
  // sent.
  loadMapItems = 0;
  frameParity = 1;
  ClickOnce(LAUNCH_BUTTON);
  EXPECT_EQ(settingsEditable, 0);
  ASSERT_TRUE(a.AwaitFrames(11));
  std::vector<int> kinds;
  for (const WireFrame& f : a.frames) kinds.push_back(f.kind);
  // Six texts, four setups and then the map name, 11 frames in all. The name comes last here,
  // while Begin Game sends it first.
  EXPECT_EQ(kinds, (std::vector<int>{20, 20, 20, 20, 20, 20, 13, 13, 13, 13, 16}));
  EXPECT_EQ(TextOf(a.frames[0]), "/mi 0");
  EXPECT_EQ(TextOf(a.frames[10]), "Arena");
}

TEST_F(LobbyTest, TheHostsDisconnectTellsEveryClientBeforeItCloses) {
  FakeAckClock clock;
  StartHosting();
  ScriptedPeer a, b;
  Join(a, 1);
  Join(b, 2);
  a.onFrame = AnswerLikeAClient;
  b.onFrame = AnswerLikeAClient;
  clock.Serve(a);
  clock.Serve(b);

  ClickOnce(DISCONNECT_BUTTON);
  // The second integer is the leaving player's slot: 0 for the host here, 2 for the client in the
  // next test.
  const WireFrame quit{MSG_QUIT_NOTICE, netTest::Ints({1, 0})};
  // No Service call stands between the click and this check: the peers registered with the clock
  // are served while the disconnect runs.
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.frames[0], quit);
  ASSERT_EQ(b.frames.size(), 1u);
  EXPECT_EQ(b.frames[0], quit);
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(mainSocket, INVALID_SOCKET);
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_EQ(players[2].connected, 0);
  EXPECT_TRUE(a.SeesClosed());
}

TEST_F(LobbyTest, AClientsDisconnectTellsTheHostAndForgetsItsSlot) {
  FakeAckClock clock;
  ScriptedPeer hostPeer;
  // The peer has to listen before StartClient tries to connect to it.
  hostPeer.Listen();
  char address[32] = "127.0.0.1";
  ASSERT_EQ(StartClient(address, sizeof(address)), 0);
  ASSERT_TRUE(PumpUntil([] { return netInGame == 1; }));
  ASSERT_TRUE(hostPeer.AcceptOne());
  hostPeer.Send(netTest::TextFrame("/whom 2", 0));
  ASSERT_TRUE(PumpUntil([] { return localPlayerIndex == 2; }));
  hostPeer.onFrame = AnswerLikeAClient;
  clock.Serve(hostPeer);

  ClickOnce(DISCONNECT_BUTTON);
  // Only the last frame is compared, so the client may have sent others before its quit notice.
  ASSERT_FALSE(hostPeer.frames.empty());
  EXPECT_EQ(hostPeer.frames.back(), (WireFrame{MSG_QUIT_NOTICE, netTest::Ints({1, 2})}));
  EXPECT_EQ(netInGame, 0);
  EXPECT_EQ(localPlayerIndex, 0);
}

TEST_F(LobbyTest, TheOwnSpriteStepsThroughTheSixteenColoursAndTellsTheSession) {
  testSupport::ScopedTestClock clock;
  const POINT sprite{105, 250};
  players[0].colour = 15;
  // The left button steps up, 15 to 0, and the right button steps down, 0 to 15. The two clicks
  // together sleep 500 on the test clock.
  ClickOnce(sprite);
  EXPECT_EQ(players[0].colour, 0);
  ClickOnce(sprite, 1);
  EXPECT_EQ(players[0].colour, 15);
  EXPECT_EQ(clock.slept(), 500u);
  EXPECT_TRUE(QueuedTexts().empty());  // no session

  // A client in slot 2 picks its own colour, on its own row.
  netInGame = 1;
  localPlayerIndex = 2;
  players[2].colour = 4;
  // This point is on row 0, which is not the local player's row any more, so nothing changes. Slot
  // 2's sprite is two rows of 30 pixels lower.
  ClickOnce(sprite);
  EXPECT_EQ(players[0].colour, 15);
  ClickOnce(POINT{105, 250 + 60});
  EXPECT_EQ(players[2].colour, 5);
  EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"/color 2 is 5"}));
  // No real session was opened, so the flag is taken back by hand before TearDown closes the
  // session.
  netInGame = 0;
}

TEST_F(LobbyTest, AClientWithoutASlotSeesTheWaitBoxAndTheTransferInTwoColours) {
  netInGame = 1;
  netIsHost = 0;
  localPlayerIndex = 0;
  mapLineCount = 45;
  Frame();
  EXPECT_EQ(backSurface->Row(174)[150], 0xF800);  // the box's red frame
  EXPECT_EQ(backSurface->Row(430)[101 + 16 * 19 + 5], 0x1FE0);  // lines 39 and 40
  EXPECT_EQ(backSurface->Row(430)[101 + 16 * 20 + 5], 0x00FF);  // lines 41 and 42
  EXPECT_EQ(backSurface->Row(423)[101 + 16 * 22 + 5], 0xFFFF);  // line 45's cell
  EXPECT_NE(backSurface->Row(423)[101 + 16 * 23 + 5], 0xFFFF);

  // With its slot the box goes.
  localPlayerIndex = 1;
  mapLineCount = 0;
  Frame();
  EXPECT_NE(backSurface->Row(174)[150], 0xF800);
  netInGame = 0;
}

}  // namespace
