/*
 * Tests how the game recognises a running updater and waits for it to end. Small process
 * directories in a scratch folder take the place of /proc, so each test decides which processes
 * exist and in what state. IsUpdaterProcess judges one id, IsUpdaterRunning goes through the list,
 * and WaitForUpdater returns when the updater is gone or Escape is held.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/keyboard.h"
#include "host/process.h"
#include "host/testing/keyboard.h"
#include "host/testing/process.h"
#include "online/updates.h"
#include "tests/testSupport.h"

namespace {

// A process directory as the kernel shows it: the command line's words, the
// command name and the state letter.
void MakeProcess(const std::filesystem::path& root, int id, const std::vector<std::string>& argv,
                 const std::string& comm, char state = 'S') {
  auto dir = root / std::to_string(id);
  std::filesystem::create_directories(dir);
  std::string cmdline;
  // Each word ends with a zero byte, as in /proc. An empty argv gives an empty file, as for a
  // process that has ended but is not reaped.
  for (const std::string& word : argv) cmdline += word + std::string(1, '\0');
  testSupport::WriteFile(dir / "cmdline", cmdline);
  testSupport::WriteFile(dir / "comm", comm + "\n");
  // The name stands in brackets and may hold brackets itself, as a) Z (b does. The state has to be
  // looked for after the last closing one, or that process would seem to be ended.
  testSupport::WriteFile(dir / "stat", std::to_string(id) + " (" + comm + ") " + state + " 1 1 1\n");
}

class UpdaterProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "proc";
    std::filesystem::create_directories(root_);
    host::SetProcessRoot(root_.c_str());
    host::ReleaseAllKeys();
  }
  void TearDown() override {
    // The root outlives the test as a setting of the host layer, so the real one is put back.
    host::SetProcessRoot("/proc");
    host::ReleaseAllKeys();
  }
  testSupport::ScopedWorkDir dir_;
  std::filesystem::path root_;
};

TEST_F(UpdaterProcessTest, FoundByExactNameAmongTheProcesses) {
  MakeProcess(root_, 10, {"/usr/bin/bash", "--flag"}, "bash");
  MakeProcess(root_, 11, {"C:\\games\\freshgate.exe", "--flag"}, "freshgate.exe");  // case differs
  EXPECT_EQ(IsUpdaterRunning(), 0);
  MakeProcess(root_, 12, {"/opt/updater/Freshgate.exe", "--flag"}, "Freshgate.exe");
  EXPECT_EQ(IsUpdaterRunning(), 1);
  EXPECT_EQ(IsUpdaterProcess(12), 1);
  EXPECT_EQ(IsUpdaterProcess(99), 0);  // cannot be opened: "<unknown>"
  // The list cannot be read: treated as running.
  host::SetProcessRoot((dir_.path() / "nowhere").c_str());
  EXPECT_EQ(IsUpdaterRunning(), 1);
}

TEST_F(UpdaterProcessTest, AScriptCountsByItsFirstArgumentAndAnEndedOneNot) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    std::string comm;
    char state;
    int updater;
  };
  const Case cases[] = {
      {"a script run by its shell", {"/bin/sh", "./Freshgate.exe"}, "Freshgate.exe", 'S', 1},
      {"a script run by an interpreter", {"python3", "/opt/up/Freshgate.exe", "-q"}, "python3", 'R', 1},
      {"another file of that name in lower case", {"/bin/sh", "./freshgate.exe"}, "sh", 'S', 0},
      {"only a later argument", {"/usr/bin/vi", "notes.txt", "Freshgate.exe"}, "vi", 'S', 0},
      {"ended, not yet reaped", {}, "Freshgate.exe", 'Z', 0},
      {"ended, going", {"/opt/Freshgate.exe"}, "Freshgate.exe", 'X', 0},
      {"a name with brackets and a Z in it", {"/opt/Freshgate.exe"}, "a) Z (b", 'S', 1},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new id for each case, so no case reads the files of another.
    MakeProcess(root_, ++id, c.argv, c.comm, c.state);
    EXPECT_EQ(IsUpdaterProcess(static_cast<unsigned>(id)), c.updater);
  }
}

double ThreadCpuMs() {
  timespec now{};
  // Counts the processor time of the calling thread alone, so neither sleeping nor the helper
  // thread adds to it.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

TEST_F(UpdaterProcessTest, TheWaitEndsWithTheUpdaterAndRestsBetweenChecks) {
  MakeProcess(root_, 12, {"/opt/updater/Freshgate.exe"}, "Freshgate.exe");
  // The updater ends a little later, seen from the process list alone.
  std::thread updater([dir = root_ / "12"] {
    // The delay is four times the CPU limit checked below, so a wait that never rested would
    // exceed it clearly.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::filesystem::remove_all(dir);
  });
  const double cpuBefore = ThreadCpuMs();
  WaitForUpdater();
  const double cpuUsed = ThreadCpuMs() - cpuBefore;
  updater.join();
  EXPECT_EQ(IsUpdaterRunning(), 0);
  // Checking all the while would have kept this thread busy for the whole
  // wait; resting between checks costs next to nothing.
  EXPECT_LT(cpuUsed, 100.0);
}

TEST_F(UpdaterProcessTest, EscapeEndsTheWaitAtOnce) {
  MakeProcess(root_, 12, {"/opt/updater/Freshgate.exe"}, "Freshgate.exe");
  host::SetKeyHeld(VK_ESCAPE, true);
  WaitForUpdater();
  // The updater is still there, so it was the key that ended the wait.
  EXPECT_EQ(IsUpdaterRunning(), 1);
}

}  // namespace
