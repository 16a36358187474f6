// The POSIX socket calls beneath the WinSock layer (host/winsock.cpp), with
// no POSIX type in sight: the WinSock declarations take the same names
// (socket, bind, send...) with other signatures, so the two never meet in
// one file. Descriptors are plain ints; addresses and ports stay in network
// byte order, as WinSock hands them over. Every call that can fail returns 0
// or a WinSock error code (host/winsockCodes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::posix {

// A TCP stream over IPv4, non-blocking from the start, not inherited by
// child processes, with SO_REUSEADDR so that a host can listen again at once
// on a port whose last connections still wait out their close.
int OpenStream(int* fd);
void Close(int fd);

int SetNoDelay(int fd, int on);
// The longest time sent data may stay unacknowledged before the connection
// is dropped; 0 restores the system's default.
int SetUserTimeout(int fd, unsigned int milliseconds);

int Bind(int fd, std::uint32_t address, std::uint16_t port);
// The local port of a bound socket.
int LocalPort(int fd, std::uint16_t* port);
int Listen(int fd, int backlog);
// WSAEWOULDBLOCK when no connection is pending. The new descriptor is
// non-blocking too.
int Accept(int listenFd, int* fd, std::uint32_t* address, std::uint16_t* port);
// 0 when connected at once, WSAEWOULDBLOCK while the connection is under
// way, otherwise the error.
int StartConnect(int fd, std::uint32_t address, std::uint16_t port);
// The outcome of a finished connect, or an error that ended a connection.
int PendingError(int fd);

// *count bytes were sent; WSAEWOULDBLOCK when none could be. Never raises
// SIGPIPE on a connection the peer has closed.
int Send(int fd, const char* bytes, int length, int* count);
// *count bytes were received, 0 meaning the peer has closed; WSAEWOULDBLOCK
// when nothing is waiting.
int Receive(int fd, char* bytes, int length, int* count);
// Bytes received and not yet read.
int UnreadBytes(int fd, int* count);
// Whether the peer has ended the connection: 0 when not, 1 when it closed
// it in order, or the error (a reset) that ended it. Reads nothing.
int PeerEnded(int fd);

struct PollEntry {
  int fd;
  bool readable;  // data, a pending connection, or the end of the stream
  bool writable;
  bool failed;    // an error or a hang-up
};
// Fills in readiness without waiting.
void Poll(std::vector<PollEntry>& entries);

int HostName(char* name, int length);
// The IPv4 addresses of a name, in the resolver's order; empty when none.
std::vector<std::uint32_t> ResolveIPv4(const std::string& name);
// The IPv4 addresses of this computer's interfaces that are up, loopback
// left out.
std::vector<std::uint32_t> LocalIPv4();

}  // namespace host::posix
