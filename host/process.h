// Process status services: listing the running processes and their names.
#pragma once

#include "host/winTypes.h"

constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_VM_READ = 0x0010;

using HMODULE = void*;

BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesReturned);
// Null for a process that cannot be opened, and for one that has ended but
// was not yet reaped (a zombie): it no longer runs anything.
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD id);
BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded);
// The base name of the program the process runs, as it was started (its
// first command-line word), or the kernel's name for it when it has none.
DWORD GetModuleBaseNameA(HANDLE process, HMODULE module, char* name, DWORD size);
BOOL CloseHandle(HANDLE handle);

namespace host {
// The base name of the process's first argument (after the program), the
// script an interpreter runs; 0 and an empty name when it has none.
DWORD GetProcessArgumentBaseName(HANDLE process, char* name, DWORD size);
}
