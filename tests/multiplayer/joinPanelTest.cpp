// The join panel: which hosted games each page lists and which page bars it
// offers, a click that connects to a listed game, "Check for Games" against
// a loopback web server, and the typing of the Direct Connect address.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/modes.h"
#include "common/session.h"
#include "host/keyboard.h"
#include "host/presenter.h"
#include "host/testing/httpTestServer.h"
#include "host/testing/keyboard.h"
#include "multiplayer/joinPanel.h"
#include "multiplayer/transport.h"
#include "online/webClient.h"
#include "online/webServices.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/multiplayer/netTestSupport.h"
#include "tests/testSupport.h"

namespace {

constexpr int PANEL_X = 250;
constexpr int PANEL_Y = 210;

POINT Row(int r) { return {PANEL_X + 150, PANEL_Y + 25 + 20 * r}; }
constexpr POINT NEXT_BAR{PANEL_X + 305, PANEL_Y + 70};
constexpr POINT PREVIOUS_BAR{PANEL_X - 8, PANEL_Y + 70};
constexpr POINT CHECK_FOR_GAMES{PANEL_X + 150, PANEL_Y + 127};

class JoinPanelTest : public netTest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    host::DetachPresenter();
    ResetJoinPanel();
    ResetWebServices();
    ClearKeyLatches();
    std::memset(&mouseState, 0, sizeof(mouseState));
    host::ReleaseAllKeys();
    frameParity = 1;
  }
  void TearDown() override {
    std::memset(&mouseState, 0, sizeof(mouseState));
    host::ReleaseAllKeys();
    CloseNetSession();
    connecting = 0;
    ResetJoinPanel();
    ResetWebServices();
    NetFixture::TearDown();
  }

  static void Frame() {
    ClearSurface(backSurface, 0);
    DrawJoinGamePanel(PANEL_X, PANEL_Y);
  }
  static void Click(POINT p) {
    cursorX = p.x;
    cursorY = p.y;
    mouseState.rgbButtons[0] = 0x80;
    Frame();
    mouseState.rgbButtons[0] = 0;
  }
  static void Press(int key, int frames = 1) {
    host::SetKeyHeld(key, true);
    for (int i = 0; i < frames; ++i) Frame();
    host::SetKeyHeld(key, false);
    Frame();
  }
  // The listed games "host0".."hostN-1" at documentation addresses that
  // nothing answers.
  static void ListGames(int count) {
    hostedGames = new HostedGameEntry[count]();
    hostedGameCount = count;
    for (int i = 0; i < count; ++i) {
      std::snprintf(hostedGames[i].name, sizeof(hostedGames[i].name), "host%d", i);
      std::snprintf(hostedGames[i].address, sizeof(hostedGames[i].address), "192.0.2.%d", i + 1);
    }
  }
  // Clicks row r; the address it connected to, or "" when it did not.
  static std::string ConnectThroughRow(int r) {
    std::memset(directIpText, 0, sizeof(directIpText));
    connecting = 0;
    Click(Row(r));
    const std::string address = connecting == 1 ? directIpText : "";
    CloseNetSession();
    connecting = 0;
    return address;
  }

  testSupport::ScopedWorkDir dir_;
};

TEST_F(JoinPanelTest, TwelveGamesMakeThreePagesWithTheirBarsAndRowsConnectToTheirGame) {
  testSupport::ScopedTestClock clock;
  ListGames(12);
  struct Page {
    std::vector<std::string> rows;  // what each of the five rows connects to
    bool next, previous;
  } pages[] = {
      {{"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4", "192.0.2.5"}, true, false},
      {{"192.0.2.6", "192.0.2.7", "192.0.2.8", "192.0.2.9", "192.0.2.10"}, true, true},
      {{"192.0.2.11", "192.0.2.12", "", "", ""}, false, true},
  };
  for (int p = 0; p < 3; ++p) {
    hostedGamesPage = p;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(ConnectThroughRow(r), pages[p].rows[r]) << p << "/" << r;

    // The frame of a click draws the whole page, its page bars included.
    hostedGamesPage = p;
    ConnectThroughRow(0);
    EXPECT_EQ(backSurface->Row(PANEL_Y - 1)[PANEL_X + 308] == 0xF800, pages[p].next) << p;
    EXPECT_EQ(backSurface->Row(PANEL_Y - 1)[PANEL_X - 8] == 0xF800, pages[p].previous) << p;

    hostedGamesPage = p;
    Click(NEXT_BAR);
    EXPECT_EQ(hostedGamesPage, pages[p].next ? p + 1 : p) << p;
    hostedGamesPage = p;
    Click(PREVIOUS_BAR);
    EXPECT_EQ(hostedGamesPage, pages[p].previous ? p - 1 : p) << p;
  }
}

TEST_F(JoinPanelTest, AListedGameReplacesTheTypedAddressAndItsTextsStayBounded) {
  ListGames(2);
  // An entry whose fields hold no NUL at all.
  std::memset(hostedGames[1].name, 'n', sizeof(hostedGames[1].name));
  std::memset(hostedGames[1].address, '7', sizeof(hostedGames[1].address));
  std::strcpy(directIpText, "10.1.1.1");
  Click(Row(1));
  EXPECT_EQ(connecting, 1);
  EXPECT_EQ(std::string(directIpText), std::string(79, '7'));
}

TEST_F(JoinPanelTest, CheckForGamesFetchesTheListOnlyInFramesOfPositiveParity) {
  host::HttpTestServer server;
  ASSERT_NE(server.port(), 0);
  std::snprintf(webServerHost, sizeof(webServerHost), "%s", server.HostAndPort().c_str());
  std::snprintf(webServerBase, sizeof(webServerBase), "http://%s/", webServerHost);
  server.AddReply("Games: SERVERLOCAL hut 192.0.2.5 SERVERLOCAL den 192.0.2.7\n");

  frameParity = -1;
  Click(CHECK_FOR_GAMES);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(hostedGames, nullptr);

  frameParity = 1;
  Click(CHECK_FOR_GAMES);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/getGames.php");
  ASSERT_EQ(hostedGameCount, 2);
  EXPECT_EQ(ConnectThroughRow(1), "192.0.2.7");
}

TEST_F(JoinPanelTest, TheAddressTakesOneCharacterAPressUpToSixteenAndBackspaceRepeats) {
  testSupport::ScopedTestClock clock;
  Press('1', 5);  // held: one digit
  Press('2');
  Press(VK_NUMPAD0 + 7);
  // The period and the keypad's decimal key share one latch: a second key
  // down while the first is held types nothing.
  host::SetKeyHeld(VK_OEM_PERIOD, true);
  Frame();
  host::SetKeyHeld(VK_DECIMAL, true);
  Frame();
  host::SetKeyHeld(VK_OEM_PERIOD, false);
  Frame();
  host::SetKeyHeld(VK_DECIMAL, false);
  Frame();
  Press(VK_DECIMAL);
  EXPECT_STREQ(directIpText, "127..");

  for (int i = 0; i < 20; ++i) Press('0' + i % 10);
  EXPECT_EQ(std::strlen(directIpText), 16u);
  EXPECT_STREQ(directIpText, "127..01234567890");
  Press(VK_NUMPAD0);
  Press(VK_OEM_PERIOD);
  EXPECT_EQ(std::strlen(directIpText), 16u);

  // Backspace deletes every frame it is held, pausing 100 ms each time.
  const DWORD before = clock.slept();
  host::SetKeyHeld(VK_BACK, true);
  for (int i = 0; i < 3; ++i) Frame();
  host::SetKeyHeld(VK_BACK, false);
  Frame();
  EXPECT_STREQ(directIpText, "127..01234567");
  EXPECT_EQ(clock.slept() - before, 300u);
}

TEST_F(JoinPanelTest, GoConnectsToTheTypedAddress) {
  std::strcpy(directIpText, "192.0.2.9");
  Click(POINT{PANEL_X + 275, PANEL_Y + 143});
  EXPECT_EQ(connecting, 1);
  EXPECT_NE(mainSocket, INVALID_SOCKET);
  EXPECT_STREQ(directIpText, "192.0.2.9");
}

}  // namespace
