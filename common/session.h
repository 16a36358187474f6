// The multiplayer session as the rest of the game sees it: whether one runs,
// which role this instance has and which player slot it steers, the lobby
// and connect state the menus share with the transport, the players' names
// and the web login. The sockets themselves stay in multiplayer/transport.
#pragma once

#include "host/winTypes.h"

extern int netIsHost;         // this instance hosts the session (1)
extern int netInGame;         // a multiplayer session is running
extern int localPlayerIndex;  // the player slot this instance steers

// The lobby is the current page; a client's connect attempt runs, started at
// connectStartTime (timeGetTime).
extern int inLobby;
extern int connecting;
extern DWORD connectStartTime;

// The players' names by slot; slot 0 is this player, named by the login
// panel while not logged in.
extern char playerNames[4][80];

// The chat panel's input line is open: the game keys are ignored while it is
// set (multiplayer/chat opens and closes it).
extern int chatInputActive;

// The lobby's settings may be edited (the host's Change Game Setup, or a
// new match from the result box).
extern int settingsEditable;

// Per player slot: a client was accepted while no lobby was shown and waits
// to be welcomed.
extern int playerWaitsInLobby[4];

// 1 while the web server has accepted the login name and password.
extern int loggedIn;

// Every global above back to its start value.
void ResetSession();
