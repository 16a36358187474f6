// HTTP requests the way the game makes them: a session, a URL opened for
// reading, and form POSTs through a connection and a request. Every call is
// synchronous; a GET's whole reply is fetched when the URL is opened and then
// handed out in the sizes the reader asks for. Only plain HTTP (and HTTPS)
// is spoken, never through a proxy, with time-outs so that a dead server
// costs seconds rather than the game.
#pragma once

#include <cstdint>

#include "host/winTypes.h"

using HINTERNET = void*;
using DWORD_PTR = std::uintptr_t;
using INTERNET_PORT = WORD;

constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;

constexpr DWORD ICU_BROWSER_MODE = 0x02000000;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_RESYNCHRONIZE = 0x00000800;
constexpr DWORD INTERNET_FLAG_HYPERLINK = 0x00000400;
constexpr DWORD INTERNET_FLAG_NEED_FILE = 0x00000010;

HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy,
                        const char* proxyBypass, DWORD flags);
// Copies `url` into `buffer`, escaping spaces, control bytes and bytes above
// 127 ahead of any query; *length holds the buffer's size and receives the
// length written (or the size needed when it fails).
BOOL InternetCanonicalizeUrlA(const char* url, char* buffer, DWORD* length, DWORD flags);
// Fetches `url` on `session`; null when the session is not one, the URL is
// not HTTP, the server cannot be reached, or it answers with a status other
// than 2xx.
HINTERNET InternetOpenUrlA(HINTERNET session, const char* url, const char* headers,
                           DWORD headersLength, DWORD flags, DWORD_PTR context);
// Hands out up to `toRead` bytes of the reply; *read is 0 once all is read.
BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read);
// `server` may carry its own ":port", which then takes the place of `port`.
HINTERNET InternetConnectA(HINTERNET session, const char* server, INTERNET_PORT port,
                           const char* userName, const char* password, DWORD service,
                           DWORD flags, DWORD_PTR context);
// `acceptTypes` is a list ended by a null.
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* objectName,
                           const char* version, const char* referrer, const char** acceptTypes,
                           DWORD flags, DWORD_PTR context);
// Sends the request with the given headers (lines split by CR LF) and body;
// the reply can then be read with InternetReadFile. FALSE, with nothing to
// read, when the server cannot be reached or answers with a status other
// than 2xx.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, void* optional,
                      DWORD optionalLength);
// Closes a handle and every handle opened on it; FALSE for one that is not
// open.
BOOL InternetCloseHandle(HINTERNET handle);

namespace host {
// Called about every 20 ms while an exchange waits on the network; when it
// returns true the exchange is given up and fails as an unreachable server
// does. Null (the start) waits out the time-outs.
using InternetWaitHook = bool (*)();
void SetInternetWaitHook(InternetWaitHook hook);
}
