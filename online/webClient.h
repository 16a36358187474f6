// The maker's web server, a setting: its host name comes from the
// environment variable OREVAULT_WEB_HOST, with a default of our own.
// Every exchange with it goes through here: a GET whose reply is saved into
// a text file behind a progress box, and a form POST whose reply is not read.
#pragma once

#include "host/wininet.h"

extern char webServerHost[256];
// "http://", the host name and "/".
extern char webServerBase[280];

// Fills both from the setting; start-up calls it first.
void LoadWebServerSetting();

// The session of the GET under way: opened by the operation that starts the
// GET, closed by DownloadToFile.
extern HINTERNET internetSession;
// Read buffer: only its first 150 bytes are ever filled, so the rest stays 0.
extern char downloadBuffer[2000];
extern DWORD bytesRead;              // bytes delivered by the last read
extern unsigned int downloadTotal;  // bytes received by the transfer under way

// Opens `url` on internetSession; null on failure (an answer with a status
// other than 2xx is one). `privateRequest` is set for the login, whose
// address carries the password: nothing of it may be kept in a cache. The
// progress box shows from the start; ESC held while the server is awaited
// gives the request up.
HINTERNET OpenHttpUrl(const char* url, bool privateRequest);
// Saves the reply of `request` into the text file `path` (each LF written as
// CR LF), logging every chunk to "debug_download.txt"; ESC stops it early.
// Closes the request and internetSession. Returns 1 when no byte arrived,
// else 0.
int DownloadToFile(HINTERNET request, const char* path);
// Sends `body` as a form POST to `path` on webServerHost; the reply is not
// read. ESC held while the server is awaited gives it up.
void PostWebForm(const char* path, const char* body);
// The 202 x 22 box with two walking figures and a centred text, copied to
// the visible surface at once.
void ShowProgressBox(const char* text);

// No session, an empty read buffer and nothing read or received; the server
// setting is kept.
void ResetWebClient();
