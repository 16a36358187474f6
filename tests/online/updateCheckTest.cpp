/*
 * Checks how the game learns of updates: it downloads a list from the server named in
 * serverLocation.txt, counts two lines for each download, and offers an update when that count is
 * above the number in currentversion.txt. The first tests read these files alone in a scratch
 * directory; the fixture then runs the whole check against a loopback server, and the menu test
 * goes from the check to the request to download. The last test starts a small shell script under
 * the updater's name to see when it is launched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/modes.h"
#include "frontend/mainMenu.h"
#include "host/dinput.h"
#include "host/shell.h"
#include "host/testing/dinput.h"
#include "host/testing/shell.h"
#include "host/window.h"
#include "online/updates.h"
#include "platform/input.h"
#include "tests/online/webFixture.h"
#include "tests/testSupport.h"

namespace {

using testSupport::ReadFile;
using testSupport::WriteFile;

std::string Lines(int n, const char* end = "\n") {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line" + std::to_string(i) + end;
  return text;
}

TEST(UpdateFiles, DownloadsAreCountedTwoLinesEach) {
  testSupport::ScopedWorkDir dir;
  struct Case {
    std::string list;
    int offered;
  } cases[] = {
      {"", 0},
      {Lines(8), 4},
      {Lines(6), 3},
      {Lines(7), 3},
      {Lines(7).substr(0, Lines(7).size() - 1), 3},
      {Lines(6, "\r\n"), 3},
      {Lines(4).substr(0, Lines(4).size() - 1), 2},
      {std::string(600, 'x') + "\nsecond\n", 1},  // a long line is one line
      {"\n", 0},
  };
  // A half pair does not count: 7 lines give 3. The last line counts even without its line feed,
  // so 4 lines cut short by one character still give 2.
  for (const Case& c : cases) {
    WriteFile("newDownloads.txt", c.list);
    EXPECT_EQ(CountNewDownloads(), c.offered) << c.list;
  }
  std::filesystem::remove("newDownloads.txt");
  EXPECT_EQ(CountNewDownloads(), 0);
  EXPECT_TRUE(std::filesystem::exists("newDownloads.txt"));
}

TEST(UpdateFiles, InstalledCountIsTheFirstNumberOrNothing) {
  testSupport::ScopedWorkDir dir;
  EXPECT_EQ(ReadCurrentVersion(), 0);
  EXPECT_TRUE(std::filesystem::exists("currentversion.txt"));
  struct Case {
    const char* content;
    int installed;
  } cases[] = {{"3", 3}, {"  12\r\nrest\r\n", 12}, {"", 0}, {"none", 0}, {"7 8", 7}};
  for (const Case& c : cases) {
    WriteFile("currentversion.txt", c.content);
    EXPECT_EQ(ReadCurrentVersion(), c.installed) << c.content;
  }
}

TEST(UpdateFiles, ServerLocationIsTheFirstLine) {
  testSupport::ScopedWorkDir dir;
  WriteFile("serverLocation.txt", "http://a.example/\r\nmore");
  ReadServerLocation();
  EXPECT_STREQ(serverBase, "http://a.example/");
  std::filesystem::remove("serverLocation.txt");
  ReadServerLocation();
  EXPECT_STREQ(serverBase, "");
}

class UpdateCheckTest : public webTest::WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    WriteFile("serverLocation.txt", webServerBase);
    ResetUpdates();
  }
  void TearDown() override {
    ResetUpdates();
    WebFixture::TearDown();
  }
};

TEST_F(UpdateCheckTest, MoreDownloadsThanInstalledOffersTheUpdateSilently) {
  WriteFile("currentversion.txt", "3\n");
  // 8 lines are 4 downloads, one more than the 3 installed.
  server.AddReply(Lines(8));
  CheckForUpdates();
  EXPECT_EQ(updateAvailable, 1);
  EXPECT_EQ(BoxesDrawn(), 2);  // the download's boxes (start, one chunk), no "No updates" box
  EXPECT_EQ(ReadFile("newDownloads.txt"), Lines(8, "\r\n"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/newDownloadsServer.txt");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Quenmarl");
}

TEST_F(UpdateCheckTest, NoNewerListWithdrawsTheOfferBehindItsNotice) {
  WriteFile("currentversion.txt", "3\n");
  updateAvailable = 1;
  // 6 lines are 3 downloads, the same number as installed, so the earlier offer is taken back.
  server.AddReply(Lines(6));
  CheckForUpdates();
  EXPECT_EQ(updateAvailable, 0);
  EXPECT_EQ(BoxesDrawn(), 3);  // the download's two boxes, then "No updates available..."
}

TEST_F(UpdateCheckTest, AnErrorPageOffersNothingAndLeavesNoListForTheUpdater) {
  WriteFile("currentversion.txt", "0\n");
  // An old list worth 1 download, more than the 0 installed: if it survived the failed request, an
  // update would be offered.
  WriteFile("newDownloads.txt", Lines(2));
  updateAvailable = 1;
  server.AddStatusReply(500, Lines(8));
  CheckForUpdates();
  EXPECT_EQ(updateAvailable, 0);
  EXPECT_EQ(ReadFile("newDownloads.txt"), "");
}

TEST_F(UpdateCheckTest, UnreachableServerOffersNothing) {
  WriteFile("currentversion.txt", "0\n");
  PointAt(webTest::DeadServer());
  // The file was written in SetUp with the live address, so it has to be written again after
  // PointAt.
  WriteFile("serverLocation.txt", webServerBase);
  updateAvailable = 1;
  CheckForUpdates();
  EXPECT_EQ(updateAvailable, 0);
  EXPECT_EQ(BoxesDrawn(), 2);  // the download's starting box, then "No updates available..."
  EXPECT_TRUE(BoxOnScreen());
}

TEST_F(UpdateCheckTest, MenuOffersDownloadNowAfterACheckThatFoundOne) {
  menuBackgroundImage = CreateImageSurface(400, 304);
  menuButtonsImage = CreateImageSurface(200, 384);
  menuButtonsLitImage = CreateImageSurface(200, 384);
  cursorImage = CreateImageSurface(16, 16);
  InitInput();
  menuMode = 1;
  menuPage = MENU_TOP;
  frameParity = 1;
  updateRequested = 0;
  WriteFile("currentversion.txt", "1\n");
  server.AddReply(Lines(4));

  cursorX = 10;
  cursorY = 210;  // "Check Updates"
  host::SetMouseButton(0, true);
  RunMainMenu();
  EXPECT_EQ(updateAvailable, 1);
  EXPECT_EQ(server.Requests().size(), 1u);

  // The button is still down from the first click, so this second frame counts as a click on the
  // item that the check made available.
  cursorX = 10;
  cursorY = 226;  // "Download Now!"
  RunMainMenu();
  host::SetMouseButton(0, false);
  EXPECT_EQ(updateRequested, 1);
  // The menu ends the program through a quit message; PM_NOREMOVE looks at it without taking it
  // from the queue.
  MSG msg{};
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT);
  updateRequested = 0;
}

TEST(Updater, StartedFromTheWorkingDirectoryOnlyWhenRunnable) {
  testSupport::ScopedWorkDir dir;
  // ShellExecuteA reports success with a value above 32, so 32 or less means that nothing was
  // started.
  EXPECT_LE(reinterpret_cast<std::intptr_t>(
                ShellExecuteA(nullptr, "open", "Freshgate.exe", nullptr, ".", SW_SHOWNORMAL)),
            32);  // missing
  // The script writes the number of its arguments, so started.txt tells both that it ran and how
  // it was called. It is written without the execute permission, which is granted further down.
  WriteFile("Freshgate.exe", "#!/bin/sh\necho \"$#\" > started.txt\n");
  LaunchUpdater();  // not runnable: nothing starts
  EXPECT_EQ(host::WaitForLaunchedProgram(), -1);
  EXPECT_FALSE(std::filesystem::exists("started.txt"));

  std::filesystem::permissions("Freshgate.exe", std::filesystem::perms::owner_all);
  LaunchUpdater();
  EXPECT_EQ(host::WaitForLaunchedProgram(), 0);
  EXPECT_EQ(ReadFile("started.txt"), "0\n");  // run with no arguments

  // Parameters are never passed on.
  EXPECT_LE(reinterpret_cast<std::intptr_t>(
                ShellExecuteA(nullptr, "open", "Freshgate.exe", "x; y", ".", SW_SHOWNORMAL)),
            32);
  EXPECT_EQ(host::WaitForLaunchedProgram(), -1);
}

}  // namespace
