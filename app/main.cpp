// The process entry: hands the command line, less the program's name, to
// the game's entry point as one string.
#include <string>

#include "app/winMain.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOW);
}
