// The maker's web server, a setting: its host name comes from the
// environment variable OREVAULT_WEB_HOST, with a default of our own.
#pragma once

extern char webServerHost[256];
// "http://", the host name and "/".
extern char webServerBase[280];

// Fills both from the setting; start-up calls it first.
void LoadWebServerSetting();
