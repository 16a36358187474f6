// The TCP session's globals and the game window's procedure, which receives
// the socket events as window messages.
#pragma once

#include "host/window.h"

// Socket events arrive as this window message.
constexpr UINT WM_NET_EVENT = WM_USER + 1;

extern int netIsHost;
extern int netInGame;  // a multiplayer session is running
extern int localPlayerIndex;  // the player slot this instance steers
// Per player slot: a client was accepted while no lobby was shown and waits
// to be welcomed.
extern int playerWaitsInLobby[4];
// This computer's host name and the dotted text of its address, filled when
// hosting starts; the hosted-game registration sends them.
extern char hostName[80];
extern char hostAddressText[80];
// The players' names by slot; slot 0 is this player, named by the login
// panel while not logged in.
extern char playerNames[4][80];

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
