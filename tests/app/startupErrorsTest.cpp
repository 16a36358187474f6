// The game program started where it cannot run says why and ends with a
// failure status: away from its files, and with no display to show on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/testSupport.h"

namespace {

struct GameRun {
  int status = -1;
  std::string output;
};

// Runs the game in the current directory with the environment changes
// given (as for env(1)), its output and errors together; at most 30 s.
GameRun RunGame(const std::string& environment) {
  const std::string command =
      "env " + environment + " timeout 30 '" + std::string(OREVAULT_GAME) + "' 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(StartupErrors, AFolderWithoutThePicturesIsNamedAndNothingIsWritten) {
  testSupport::ScopedWorkDir dir;
  const GameRun run = RunGame("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("\"mouse.bmp\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(dir.path().string()), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing is written where the game is not";
}

TEST(StartupErrors, NoDisplayIsSaidAndTheGameEnds) {
  // The game's own folder, so only the display is missing.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testSupport::RunDir());
  const GameRun run = RunGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
  std::filesystem::current_path(previous);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
}

}  // namespace
