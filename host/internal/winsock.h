// What the socket layer holds, for the host's own test support.
#pragma once

namespace host::internal {

// Sockets open now.
int CountOpenSockets();
// Closes every open socket, as the last WSACleanup does.
void CloseAllSockets();
// The WSAStartup calls not yet cleaned up, and the error WSAGetLastError
// reports.
int& SocketStartups();
int& SocketLastError();
// While on, a bind to a non-zero port takes a free port of the system's
// choosing instead, and a connect to the port asked for goes to it.
void VirtualisePorts(bool on);
// The port a virtual port was bound to, or the port itself.
int BoundPortOf(int port);
// Virtualises ports with `port` taken to be bound at `actual` already, so
// a connect to it goes there.
void MapVirtualPort(int port, int actual);

}  // namespace host::internal
