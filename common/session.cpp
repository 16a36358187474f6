/*
 * Defines the session variables, all starting at zero or empty, and ResetSession brings them back
 * to that. It closes no connection itself, and it blanks all four names, this player's own in slot
 * 0 included.
 */
#include "common/session.h"

#include <cstring>

int netIsHost = 0;
int netInGame = 0;
int localPlayerIndex = 0;
int inLobby = 0;
int connecting = 0;
DWORD connectStartTime = 0;
char playerNames[4][80] = {};
int loggedIn = 0;
int chatInputActive = 0;
int settingsEditable = 0;
int playerWaitsInLobby[4] = {};

void ResetSession() {
  netIsHost = 0;
  netInGame = 0;
  localPlayerIndex = 0;
  inLobby = 0;
  connecting = 0;
  connectStartTime = 0;
  std::memset(playerNames, 0, sizeof(playerNames));
  loggedIn = 0;
  chatInputActive = 0;
  settingsEditable = 0;
  std::memset(playerWaitsInLobby, 0, sizeof(playerWaitsInLobby));
}
