#include "online/updates.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host/keyboard.h"
#include "host/process.h"
#include "host/shell.h"
#include "host/timer.h"
#include "levels/textFile.h"
#include "online/webClient.h"

char serverBase[512] = "";
int updateAvailable = 0;

namespace {

constexpr const char* UPDATER_NAME = "Freshgate.exe";
// How long the "wait" start pauses between two looks at the process list.
constexpr DWORD UPDATER_CHECK_MS = 100;

}  // namespace

void ReadServerLocation() {
  serverBase[0] = '\0';
  std::ifstream in;
  OpenTextForReading(in, "serverLocation.txt");
  ReadLineLimited(in, serverBase, sizeof(serverBase));
}

int ReadCurrentVersion() {
  std::ifstream in;
  OpenTextForReading(in, "currentversion.txt");
  int installed = 0;
  // A file without a number counts as nothing installed.
  if (!(in >> installed)) installed = 0;
  return installed;
}

int CountNewDownloads() {
  std::ifstream in;
  OpenTextForReading(in, "newDownloads.txt");
  // Lines, whatever their length; a last line without a line break counts,
  // and nothing after a final line break does.
  int lines = 0;
  char last = '\n';
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    last = *it;
    if (last == '\n') ++lines;
  }
  if (last != '\n') ++lines;
  return lines / 2;
}

void CheckForUpdates() {
  internetSession = InternetOpenA("Quenmarl", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  downloadBuffer[0] = '\0';
  ReadServerLocation();
  const std::string address = std::string(serverBase) + "newDownloadsServer.txt";
  const int nothingReceived = DownloadToFile(OpenHttpUrl(address.c_str(), false), "newDownloads.txt");
  if (nothingReceived != 1) {
    const int installed = ReadCurrentVersion();
    const int offered = CountNewDownloads();
    if (offered > installed) {
      updateAvailable = 1;
      return;
    }
  }
  updateAvailable = 0;
  ShowProgressBox("No updates available...");
  Sleep(2500);
}

void LaunchUpdater() {
  ShellExecuteA(nullptr, "open", UPDATER_NAME, nullptr, ".", SW_SHOWNORMAL);
}

int IsUpdaterProcess(unsigned int processId) {
  char name[260] = "<unknown>";
  char argument[260] = "";
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process != nullptr) {
    HMODULE module = nullptr;
    DWORD needed = 0;
    if (EnumProcessModules(process, &module, sizeof(module), &needed)) {
      GetModuleBaseNameA(process, module, name, sizeof(name));
    }
    // An updater that is a script runs as its interpreter, with the
    // script as the first argument.
    host::GetProcessArgumentBaseName(process, argument, sizeof(argument));
    CloseHandle(process);
  }
  return std::strcmp(name, UPDATER_NAME) == 0 || std::strcmp(argument, UPDATER_NAME) == 0 ? 1 : 0;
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

void WaitForUpdater() {
  while (IsUpdaterRunning()) {
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return;
    Sleep(UPDATER_CHECK_MS);
  }
}

void ResetUpdates() {
  std::memset(serverBase, 0, sizeof(serverBase));
  updateAvailable = 0;
}
