// Two copies of the game, each a process of its own in its own working
// directory, meet on loopback the way two players would: the first hosts
// from the menus (a map picked in the level browser, the map's enemies left
// out), the second joins "127.0.0.1" from the join panel, the host begins
// the game, and each walks while it watches the other. Each copy runs the
// real frame loop (WinMain) with the mouse and keys played between passes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/winMain.h"
#include "common/match.h"
#include "common/modes.h"
#include "common/session.h"
#include "frontend/levelBrowser.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/testing/window.h"
#include "host/testing/winsock.h"
#include "levels/level.h"
#include "levels/levelList.h"
#include "platform/input.h"
#include "tests/testSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* MAP = "Crossfire";
constexpr int ROLE_HOST = 0;
constexpr int ROLE_CLIENT = 1;

// One pass's worth of the player's hands.
struct Action {
  int x = -1;  // the cursor goes there, when set
  int y = -1;
  int button = -1;  // the left button: 1 down, 0 up
  int key = 0;      // a key, down or up
  bool keyDown = false;
};

// What one copy does, a step at a time, between the passes of its frame
// loop; and what it saw.
struct Player {
  int role = ROLE_HOST;
  int stage = 0;
  std::deque<Action> hands;
  Clock::time_point started = Clock::now();
  Clock::time_point satisfied{};
  int walkKey = 0;
  int walkPasses = 0;
  int otherMinX = 1 << 30;
  int otherMaxX = -(1 << 30);
  bool reachedPlay = false;
  bool quitting = false;
  std::string playedLevel;
};

Player script;

void Click(int x, int y, int holdPasses = 1) {
  script.hands.push_back({x, y, 1, 0, false});
  for (int i = 1; i < holdPasses; ++i) script.hands.push_back({});
  script.hands.push_back({-1, -1, 0, 0, false});
  script.hands.push_back({});
}

void Type(int key) {
  script.hands.push_back({-1, -1, -1, key, true});
  script.hands.push_back({-1, -1, -1, key, false});
}

bool MenuIdleOn(int page) {
  return menuMode == 1 && levelBrowserOpen == 0 && menuSlideState == MENU_SLIDE_NONE && menuPage == page;
}

void Finish() {
  std::ofstream out("result.txt");
  out << "level=" << script.playedLevel << "\n"
      << "play=" << (script.reachedPlay ? 1 : 0) << "\n"
      << "sawOther=" << (script.otherMaxX - script.otherMinX >= 16 ? 1 : 0) << "\n"
      << "local=" << localPlayerIndex << "\n"
      << "stage=" << script.stage << "\n"
      << "otherX=" << script.otherMinX << ".." << script.otherMaxX << "\n"
      << "netInGame=" << netInGame << " menuMode=" << menuMode << " playMode=" << playMode
      << " menuPage=" << menuPage << " inLobby=" << inLobby << "\n";
  out.close();
  if (script.walkKey != 0) host::SetKeyHeld(script.walkKey, false);
  script.quitting = true;
  PostQuitMessage(0);
}

// The host's way from the top page to a begun game.
void HostMenus() {
  switch (script.stage) {
    case 0:
      if (MenuIdleOn(MENU_TOP)) Click(400, 267), ++script.stage;  // Multiplayer
      break;
    case 1:
      if (MenuIdleOn(MENU_MULTIPLAYER)) Click(400, 267), ++script.stage;  // Host Game
      break;
    case 2:
      if (MenuIdleOn(MENU_LOBBY)) Click(60, 215), ++script.stage;  // the map
      break;
    case 3:
      if (levelBrowserOpen == 1 && levelList != nullptr) {
        for (int r = 0; r < levelListCount && r < BROWSER_ROWS; ++r) {
          if (std::string(levelList[r].name) != std::string(MAP) + ".txt") continue;
          const RECT row = BrowserRowRect(r);
          Click((row.left + row.right) / 2, (row.top + row.bottom) / 2);
          ++script.stage;
        }
      }
      break;
    case 4:
      // Back in the lobby with the map: the map's enemies left out.
      if (levelBrowserOpen == 0 && std::strcmp(level.name, MAP) == 0 && MenuIdleOn(MENU_LOBBY)) {
        Click(452, 370);
        ++script.stage;
      }
      break;
    case 5:
      if (loadMapEnemies == 0) Click(554, 420, 3), ++script.stage;  // Launch Host
      break;
    case 6:
      if (netInGame == 1) {
        std::ofstream("hostPort.txt") << host::ActualPort(2345) << "\n";
        ++script.stage;
      }
      break;
    case 7:
      if (players[1].connected == 1 && playerWaitsInLobby[1] == 0) Click(718, 420), ++script.stage;
      break;
    default:
      break;
  }
}

// The client's way from the top page into the host's lobby.
void ClientMenus() {
  switch (script.stage) {
    case 0:
      if (MenuIdleOn(MENU_TOP)) Click(400, 267), ++script.stage;  // Multiplayer
      break;
    case 1:
      if (MenuIdleOn(MENU_MULTIPLAYER)) Click(400, 297), ++script.stage;  // Join Game
      break;
    case 2:
      if (MenuIdleOn(MENU_JOIN)) {
        for (const char c : std::string("127.0.0.1")) Type(c == '.' ? VK_OEM_PERIOD : c);
        Click(525, 353);  // GO!
        ++script.stage;
      }
      break;
    case 3:
      if (inLobby == 1 && connecting == 0 && localPlayerIndex == 1) script.stage = 8;
      break;
    default:
      break;
  }
}

// In play: walk to and fro while watching the other player.
void Play() {
  const int own = script.role == ROLE_HOST ? 0 : 1;
  const ActorRecord& other = players[1 - own];
  if (script.stage == 8) {
    // The level's intro, or play already started by the other's first move.
    if (menuMode != 0 || (playMode != 3 && playMode != 1)) return;
    script.playedLevel = level.name;
    script.stage = 9;
  }
  if (playMode == 1) script.reachedPlay = true;
  if (script.reachedPlay) {
    if (other.x < script.otherMinX) script.otherMinX = other.x;
    if (other.x > script.otherMaxX) script.otherMaxX = other.x;
  }
  // Both face the middle of the map: the host walks right first.
  if (script.walkPasses <= 0) {
    if (script.walkKey != 0) host::SetKeyHeld(script.walkKey, false);
    const int first = script.role == ROLE_HOST ? VK_RIGHT : VK_LEFT;
    const int second = script.role == ROLE_HOST ? VK_LEFT : VK_RIGHT;
    script.walkKey = script.walkKey == first ? second : first;
    host::SetKeyHeld(script.walkKey, true);
    script.walkPasses = 40;
  }
  --script.walkPasses;
  if (script.otherMaxX - script.otherMinX >= 16 && script.satisfied == Clock::time_point{}) {
    script.satisfied = Clock::now();
  }
  // Once the other was seen moving, two more seconds of walking so that
  // it sees this copy move too.
  if (script.satisfied != Clock::time_point{} && Clock::now() - script.satisfied > std::chrono::seconds(2)) {
    Finish();
  }
}

void PlayOnePass() {
  if (script.quitting) return;
  if (Clock::now() - script.started > std::chrono::seconds(90)) {
    Finish();
    return;
  }
  if (!script.hands.empty()) {
    const Action a = script.hands.front();
    script.hands.pop_front();
    if (a.x >= 0) host::AddMouseMotion(a.x - cursorX, a.y - cursorY, 0);
    if (a.button >= 0) host::SetMouseButton(0, a.button == 1);
    if (a.key != 0) host::SetKeyHeld(a.key, a.keyDown);
    return;
  }
  if (script.stage < 8) {
    if (script.role == ROLE_HOST) {
      HostMenus();
    } else {
      ClientMenus();
    }
    return;
  }
  Play();
}

std::map<std::string, std::string> ReadResult(const fs::path& file) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The test binary again, running only the copy's part, in `dir`; its
// output goes to the directory's "out.txt".
std::string CopyCommand(const fs::path& dir, const char* role, const std::string& extra) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return "cd '" + dir.string() + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OREVAULT_NO_PACING=1 " +
         "OREVAULT_WEB_HOST=127.0.0.1:9 OREVAULT_TEST_COPY=" + role + " " + extra + " timeout 150 '" + self.string() +
         "' --gtest_also_run_disabled_tests --gtest_filter=TwoGameCopies.DISABLED_OneCopyPlaysItsPart > out.txt 2>&1";
}

}  // namespace

// One copy's part, run by the test below in a process of its own.
TEST(TwoGameCopies, DISABLED_OneCopyPlaysItsPart) {
  const char* role = std::getenv("OREVAULT_TEST_COPY");
  if (role == nullptr) GTEST_SKIP() << "run by TwoGameCopies.HostAndClientMeetThroughTheMenus";
  script = Player{};
  script.role = std::strcmp(role, "host") == 0 ? ROLE_HOST : ROLE_CLIENT;
  if (script.role == ROLE_HOST) {
    host::SetPortVirtualisation(true);
  } else {
    const char* port = std::getenv("OREVAULT_TEST_HOST_PORT");
    ASSERT_NE(port, nullptr);
    host::MapPort(2345, std::atoi(port));
  }
  host::SetMessagePumpHook(PlayOnePass);
  char commandLine[] = "";
  WinMain(nullptr, nullptr, commandLine, 0);
  host::SetMessagePumpHook(nullptr);
  EXPECT_TRUE(fs::exists("result.txt"));
}

TEST(TwoGameCopies, HostAndClientMeetThroughTheMenusAndSeeEachOthersMoves) {
  testSupport::ScopedWorkDir dir;
  const fs::path hostDir = dir.path() / "first";
  const fs::path clientDir = dir.path() / "second";
  for (const fs::path& copy : {hostDir, clientDir}) {
    fs::copy(testSupport::RunDir(), copy, fs::copy_options::recursive);
    fs::remove(copy / "result.txt");
  }

  FILE* hostRun = popen(CopyCommand(hostDir, "host", "").c_str(), "r");
  ASSERT_NE(hostRun, nullptr);
  // The client starts once the host listens.
  std::string port;
  for (int i = 0; i < 600 && port.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(hostDir / "hostPort.txt");
    std::getline(in, port);
  }
  FILE* clientRun = nullptr;
  if (!port.empty()) {
    clientRun = popen(CopyCommand(clientDir, "client", "OREVAULT_TEST_HOST_PORT=" + port).c_str(), "r");
  }
  const int clientStatus = clientRun != nullptr ? pclose(clientRun) : -1;
  const int hostStatus = pclose(hostRun);
  ASSERT_FALSE(port.empty()) << testSupport::ReadFile(hostDir / "out.txt");

  const auto host = ReadResult(hostDir / "result.txt");
  const auto client = ReadResult(clientDir / "result.txt");
  EXPECT_EQ(hostStatus, 0) << testSupport::ReadFile(hostDir / "out.txt");
  EXPECT_EQ(clientStatus, 0) << testSupport::ReadFile(clientDir / "out.txt");
  const std::string report = "the first copy:\n" + testSupport::ReadFile(hostDir / "result.txt") +
                             "the second copy:\n" + testSupport::ReadFile(clientDir / "result.txt");
  for (const auto* seen : {&host, &client}) {
    EXPECT_EQ(seen->count("level") ? seen->at("level") : "", MAP) << report;
    EXPECT_EQ(seen->count("play") ? seen->at("play") : "", "1") << report;
    EXPECT_EQ(seen->count("sawOther") ? seen->at("sawOther") : "", "1") << report;
  }
  EXPECT_EQ(host.count("local") ? host.at("local") : "", "0");
  EXPECT_EQ(client.count("local") ? client.at("local") : "", "1");
  // The client played the level file the host sent it, line for line
  // (line ends are each copy's own).
  const auto lines = [](std::string text) {
    std::erase(text, '\r');
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  EXPECT_EQ(lines(testSupport::ReadFile(clientDir / (std::string(MAP) + ".txt"))),
            lines(testSupport::ReadFile(hostDir / "myLevels" / (std::string(MAP) + ".txt"))));
}
