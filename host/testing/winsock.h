// Test support for the sockets.
#pragma once

namespace host {

// Sockets open.
int OpenSocketCount();
// Closes every socket and forgets every start.
void ResetSockets();

// While on, a bind to a non-zero port takes a free port of the system's
// choosing instead, and a connect to the port asked for goes to it; so tests
// in parallel processes never contend for the game's port, nor meet
// anything else listening there.
void SetPortVirtualisation(bool on);
// The port a virtual port was bound to, or the port itself.
int ActualPort(int port);
// Port virtualisation on, with a connect to `port` going to `actual`: the
// port another process bound for it.
void MapPort(int port, int actual);

}  // namespace host
