#include "online/updates.h"

#include <cstring>

#include "host/process.h"

int IsUpdaterProcess(unsigned int processId) {
  char name[260] = "<unknown>";
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process != nullptr) {
    HMODULE module = nullptr;
    DWORD needed = 0;
    if (EnumProcessModules(process, &module, sizeof(module), &needed)) {
      GetModuleBaseNameA(process, module, name, sizeof(name));
    }
    CloseHandle(process);
  }
  return std::strcmp(name, "Freshgate.exe") == 0 ? 1 : 0;
}

int IsUpdaterRunning() {
  DWORD ids[1024];
  DWORD bytes = 0;
  if (!EnumProcesses(ids, sizeof(ids), &bytes)) return 1;
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    if (IsUpdaterProcess(ids[i])) return 1;
  }
  return 0;
}
