// Process status services: listing the running processes and their names.
#pragma once

#include "host/winTypes.h"

constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_VM_READ = 0x0010;

using HMODULE = void*;

BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesReturned);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD id);
BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded);
DWORD GetModuleBaseNameA(HANDLE process, HMODULE module, char* name, DWORD size);
BOOL CloseHandle(HANDLE handle);

namespace host {
// Where the process list is read from ("/proc" unless a test says otherwise).
void SetProcessRoot(const char* root);
}
