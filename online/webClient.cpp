#include "online/webClient.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
