// The process entry: hands the command line, less the program's name, to
// the game's entry point as one string. Started away from its files, or
// where no window can be made, the game says why and ends with status 1.
#include <string>

#include "app/startup.h"
#include "app/winMain.h"
#include "common/modes.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  if (!FindGamePictures()) return 1;
  const int result = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOW);
  // No window was made: there was no display to show the game on.
  if (mainWindow == nullptr) return 1;
  return result;
}
