// Processes from /proc: an id is a numeric directory, its name the base name
// of the program it runs (or the kernel's command name); a process that has
// ended but is not yet reaped cannot be opened.
#include "host/process.h"
#include "host/internal/process.h"

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

std::string& host::internal::ProcessRoot() {
  static std::string root = "/proc";
  return root;
}

namespace {

std::string& Root() { return host::internal::ProcessRoot(); }

struct ProcessHandle {
  DWORD id;
};

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The command-line word `index` of the process, empty when there is none.
std::string CommandWord(DWORD id, int index) {
  std::ifstream cmd(Root() + "/" + std::to_string(id) + "/cmdline", std::ios::binary);
  std::string word;
  for (int i = 0; i <= index; ++i) {
    if (!cmd || !std::getline(cmd, word, '\0')) return {};
  }
  return word;
}

std::string ProcessName(DWORD id) {
  const std::string argv0 = CommandWord(id, 0);
  if (!argv0.empty()) return BaseName(argv0);
  std::ifstream comm(Root() + "/" + std::to_string(id) + "/comm");
  std::string name;
  if (comm && std::getline(comm, name)) return name;
  return {};
}

// A process that has ended and waits to be reaped (Z) or is going (X).
bool HasEnded(DWORD id) {
  std::ifstream stat(Root() + "/" + std::to_string(id) + "/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return false;
  // "pid (name) state ...": the name may hold blanks and brackets.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return false;
  const char state = line[close + 2];
  return state == 'Z' || state == 'X';
}

DWORD CopyName(const std::string& n, char* name, DWORD size) {
  std::size_t len = n.size() < size - 1 ? n.size() : size - 1;
  std::memcpy(name, n.data(), len);
  name[len] = '\0';
  return static_cast<DWORD>(len);
}

}  // namespace


BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesReturned) {
  if (ids == nullptr || bytesReturned == nullptr) return FALSE;
  DIR* dir = opendir(Root().c_str());
  if (dir == nullptr) return FALSE;
  DWORD capacity = bytes / sizeof(DWORD);
  DWORD count = 0;
  while (dirent* entry = readdir(dir)) {
    const char* n = entry->d_name;
    if (*n == '\0') continue;
    bool numeric = true;
    for (const char* c = n; *c != '\0'; ++c) numeric = numeric && std::isdigit(static_cast<unsigned char>(*c));
    if (!numeric) continue;
    if (count == capacity) break;
    ids[count++] = static_cast<DWORD>(std::strtoul(n, nullptr, 10));
  }
  closedir(dir);
  *bytesReturned = count * sizeof(DWORD);
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD id) {
  std::ifstream probe(Root() + "/" + std::to_string(id) + "/comm");
  if (!probe || HasEnded(id)) return nullptr;
  return new ProcessHandle{id};
}

BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded) {
  if (process == nullptr) return FALSE;
  if (bytesNeeded != nullptr) *bytesNeeded = sizeof(HMODULE);
  if (modules != nullptr && bytes >= sizeof(HMODULE)) modules[0] = process;
  return TRUE;
}

DWORD GetModuleBaseNameA(HANDLE process, HMODULE, char* name, DWORD size) {
  if (process == nullptr || name == nullptr || size == 0) return 0;
  std::string n = ProcessName(static_cast<ProcessHandle*>(process)->id);
  if (n.empty()) return 0;
  return CopyName(n, name, size);
}

DWORD host::GetProcessArgumentBaseName(HANDLE process, char* name, DWORD size) {
  if (name == nullptr || size == 0) return 0;
  name[0] = '\0';
  if (process == nullptr) return 0;
  const std::string argument = CommandWord(static_cast<ProcessHandle*>(process)->id, 1);
  if (argument.empty()) return 0;
  return CopyName(BaseName(argument), name, size);
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr) return FALSE;
  delete static_cast<ProcessHandle*>(handle);
  return TRUE;
}
