// Programs started with posix_spawn: the path is built from the directory
// and the file name alone, and the argument list holds only that path.
#include "host/shell.h"
#include "host/internal/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// Results in the shell's style: above 32 started, 2 file not found, 5
// access denied (not runnable), 31 nothing to do for the verb.
constexpr std::intptr_t STARTED = 42;
constexpr std::intptr_t FILE_NOT_FOUND = 2;
constexpr std::intptr_t ACCESS_DENIED = 5;
constexpr std::intptr_t NO_ASSOCIATION = 31;

HINSTANCE Result(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

pid_t& host::internal::LastLaunchedProgram() {
  static pid_t launched = -1;
  return launched;
}

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char* parameters,
                        const char* directory, int) {
  if (operation != nullptr && std::strcmp(operation, "open") != 0) return Result(NO_ASSOCIATION);
  if (parameters != nullptr && *parameters != '\0') return Result(NO_ASSOCIATION);
  if (file == nullptr || *file == '\0') return Result(FILE_NOT_FOUND);

  std::string path = file;
  if (path.front() != '/') {
    std::string dir = directory != nullptr && *directory != '\0' ? directory : ".";
    path = dir + "/" + path;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Result(FILE_NOT_FOUND);
  if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) return Result(ACCESS_DENIED);

  char* const argv[] = {path.data(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return Result(ACCESS_DENIED);
  }
  host::internal::LastLaunchedProgram() = child;
  return Result(STARTED);
}
