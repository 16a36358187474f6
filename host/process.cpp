// Processes from /proc: an id is a numeric directory, its name the kernel's
// command name, or the base name of the program it runs.
#include "host/process.h"

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string& Root() {
  static std::string root = "/proc";
  return root;
}

struct ProcessHandle {
  DWORD id;
};

std::string ProcessName(DWORD id) {
  std::ifstream cmd(Root() + "/" + std::to_string(id) + "/cmdline", std::ios::binary);
  std::string argv0;
  if (cmd && std::getline(cmd, argv0, '\0') && !argv0.empty()) {
    std::size_t slash = argv0.find_last_of("/\\");
    return slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
  }
  std::ifstream comm(Root() + "/" + std::to_string(id) + "/comm");
  std::string name;
  if (comm && std::getline(comm, name)) return name;
  return {};
}

}  // namespace

void host::SetProcessRoot(const char* root) { Root() = root; }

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
  if (!probe) return nullptr;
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
  std::size_t len = n.size() < size - 1 ? n.size() : size - 1;
  std::memcpy(name, n.data(), len);
  name[len] = '\0';
  return static_cast<DWORD>(len);
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr) return FALSE;
  delete static_cast<ProcessHandle*>(handle);
  return TRUE;
}
