#include "online/webClient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/characterSprite.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "platform/display.h"
#include "platform/text.h"

char webServerHost[256] = "games.orevault.example";
char webServerBase[280] = "http://games.orevault.example/";

namespace {

// A host name is letters, digits, dots, dashes and an optional port; anything
// else could change what the requests built on it ask for.
bool PlainHostName(const char* host) {
  if (*host == '\0' || std::strlen(host) >= sizeof(webServerHost)) return false;
  for (const char* c = host; *c != '\0'; ++c) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (!std::isalnum(ch) && ch != '.' && ch != '-' && ch != ':') return false;
  }
  return true;
}

}  // namespace

void LoadWebServerSetting() {
  const char* host = std::getenv("OREVAULT_WEB_HOST");
  if (host != nullptr && PlainHostName(host)) {
    std::snprintf(webServerHost, sizeof(webServerHost), "%s", host);
  }
  std::snprintf(webServerBase, sizeof(webServerBase), "http://%s/", webServerHost);
}

HINTERNET internetSession = nullptr;
char downloadBuffer[2000] = {};
DWORD bytesRead = 0;
unsigned int downloadTotal = 0;

namespace {

// Read size per chunk: the part of downloadBuffer that is ever filled.
constexpr DWORD CHUNK_BYTES = 150;

// Writes bytes as a text-mode stream would: each LF becomes CR LF.
void WriteAsText(std::ofstream& out, const char* bytes, std::size_t count) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != '\n') continue;
    out.write(bytes + start, static_cast<std::streamsize>(i - start));
    out.write("\r\n", 2);
    start = i + 1;
  }
  out.write(bytes + start, static_cast<std::streamsize>(count - start));
}

void WriteAsText(std::ofstream& out, const std::string& text) {
  WriteAsText(out, text.data(), text.size());
}

// A server that is slow to answer keeps the game waiting no longer than the
// player wants: ESC gives the exchange up.
bool EscapeGivesUp() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// The progress box every download shows, from the moment its request goes
// out, so that the wait for a slow server never leaves the screen frozen.
constexpr const char* PROGRESS_TEXT = "Checking for updates...";

}  // namespace

HINTERNET OpenHttpUrl(const char* url, bool privateRequest) {
  char canonical[1024] = {};
  DWORD length = sizeof(canonical);
  InternetCanonicalizeUrlA(url, canonical, &length, ICU_BROWSER_MODE);
  const DWORD keep = privateRequest ? INTERNET_FLAG_NO_CACHE_WRITE : INTERNET_FLAG_NEED_FILE;
  const DWORD flags =
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_RESYNCHRONIZE | INTERNET_FLAG_HYPERLINK | keep;
  ShowProgressBox(PROGRESS_TEXT);
  host::SetInternetWaitHook(EscapeGivesUp);
  HINTERNET request = InternetOpenUrlA(internetSession, canonical, nullptr, 0, flags, 0);
  host::SetInternetWaitHook(nullptr);
  // The login address carries the password: leave no copy of it behind.
  if (privateRequest) std::fill(std::begin(canonical), std::end(canonical), '\0');
  return request;
}

int DownloadToFile(HINTERNET request, const char* path) {
  downloadTotal = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::ofstream log("debug_download.txt", std::ios::binary | std::ios::trunc);
  for (;;) {
    if (!InternetReadFile(request, downloadBuffer, CHUNK_BYTES, &bytesRead)) break;
    if (bytesRead == 0) break;
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) break;
    const std::size_t textLength = std::strlen(downloadBuffer);
    WriteAsText(log, std::to_string(bytesRead) + ": (" + std::to_string(textLength) + ") ");
    WriteAsText(log, downloadBuffer, textLength);
    WriteAsText(log, "\n\n");
    WriteAsText(out, downloadBuffer, bytesRead);
    downloadBuffer[0] = '\0';
    WriteAsText(log, "Reset:  " + std::to_string(std::strlen(downloadBuffer)) + "\n\n");
    downloadTotal += bytesRead;
    ShowProgressBox(PROGRESS_TEXT);
    Sleep(2);
  }
  out.close();
  log.close();
  InternetCloseHandle(request);
  InternetCloseHandle(internetSession);
  internetSession = nullptr;
  return downloadTotal == 0 ? 1 : 0;
}

void PostWebForm(const char* path, const char* body) {
  HINTERNET session = InternetOpenA("Quenmarl", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection = InternetConnectA(session, webServerHost, INTERNET_DEFAULT_HTTP_PORT, "", "",
                                          INTERNET_SERVICE_HTTP, INTERNET_FLAG_RELOAD, 0);
  const char* acceptTypes[] = {"image/gif", "image/jpeg", "*/*", nullptr};
  HINTERNET request = HttpOpenRequestA(connection, "POST", path, "HTTP/1.1", "", acceptTypes,
                                       INTERNET_FLAG_RELOAD, 1);
  static const char header[] = "Content-Type: application/x-www-form-urlencoded";
  host::SetInternetWaitHook(EscapeGivesUp);
  HttpSendRequestA(request, header, sizeof(header) - 1, const_cast<char*>(body),
                   static_cast<DWORD>(std::strlen(body)));
  host::SetInternetWaitHook(nullptr);
  // Closing the session closes the connection and the request with it.
  InternetCloseHandle(session);
}

void ShowProgressBox(const char* text) {
  if (backSurface == nullptr || frontSurface == nullptr) return;  // no display to show it on
  FillRectClipped(219, 229, 421, 251, 0x1FE0, backSurface);
  FillRectClipped(220, 230, 420, 250, 0, backSurface);
  DrawCharacterSprite(players[0], 221, 232, 0);
  DrawCharacterSprite(players[0], 403, 232, 0);
  DrawBitmapTextCentred(text, 320, 240, backSurface);
  RECT box{219, 229, 421, 251};
  frontSurface->Blt(&box, backSurface, &box, DDBLT_WAIT, nullptr);
}

void ResetWebClient() {
  if (internetSession != nullptr) InternetCloseHandle(internetSession);
  internetSession = nullptr;
  std::memset(downloadBuffer, 0, sizeof(downloadBuffer));
  bytesRead = 0;
  downloadTotal = 0;
}
