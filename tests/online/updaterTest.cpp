#include <gtest/gtest.h>

#include <filesystem>

#include "host/process.h"
#include "online/updates.h"
#include "tests/testSupport.h"

namespace {

void MakeProcess(const std::filesystem::path& root, int id, const std::string& argv0,
                 const std::string& comm) {
  auto dir = root / std::to_string(id);
  std::filesystem::create_directories(dir);
  testSupport::WriteFile(dir / "cmdline", argv0 + std::string(1, '\0') + "--flag" + std::string(1, '\0'));
  testSupport::WriteFile(dir / "comm", comm + "\n");
}

TEST(Updater, FoundByExactNameAmongTheProcesses) {
  testSupport::ScopedWorkDir dir;
  auto root = dir.path() / "proc";
  MakeProcess(root, 10, "/usr/bin/bash", "bash");
  MakeProcess(root, 11, "C:\\games\\freshgate.exe", "freshgate.exe");  // case differs
  host::SetProcessRoot(root.c_str());
  EXPECT_EQ(IsUpdaterRunning(), 0);
  MakeProcess(root, 12, "/opt/updater/Freshgate.exe", "Freshgate.exe");
  EXPECT_EQ(IsUpdaterRunning(), 1);
  EXPECT_EQ(IsUpdaterProcess(12), 1);
  EXPECT_EQ(IsUpdaterProcess(99), 0);  // cannot be opened: "<unknown>"
  // The list cannot be read: treated as running.
  host::SetProcessRoot((dir.path() / "nowhere").c_str());
  EXPECT_EQ(IsUpdaterRunning(), 1);
  host::SetProcessRoot("/proc");
}

}  // namespace
