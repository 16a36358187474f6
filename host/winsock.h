// WinSock 1.1 as the game calls it, on POSIX sockets: TCP over IPv4 with
// asynchronous notification through window messages (WSAAsyncSelect).
//
// Every socket is non-blocking from its creation, so no call ever waits;
// WinSock makes a socket so at WSAAsyncSelect, which the game calls before
// anything that could wait. The notifications come from host::PollSockets,
// which host::PumpEvents runs: it looks at the sockets without waiting and
// posts the selected events to the window as WinSock does, each once until
// the call that re-enables it:
// - FD_ACCEPT: a connection is pending; re-enabled by accept, so it comes
//   again while connections remain pending;
// - FD_READ: unread data; re-enabled by recv, so it comes again while data
//   remains unread after a recv;
// - FD_WRITE: the connection can take data, once it is made and again after
//   a send that found no room (WSAEWOULDBLOCK);
// - FD_CONNECT: a connect finished, once, its error (0 on success) in the
//   high word;
// - FD_CLOSE: the peer ended the connection, once, after its last data was
//   read; the error word is 0 for an orderly close, WSAECONNRESET for a
//   reset.
// wParam is the socket and lParam WSAMAKESELECTREPLY(event, error). As with
// WinSock, closesocket and WSACleanup do not withdraw messages already
// posted. Socket handles are never reused, so a stale handle can only fail
// (WSAENOTSOCK), never reach a newer socket.
#pragma once

#include <cstdint>

#include "host/winTypes.h"
#include "host/winsockCodes.h"

using SOCKET = std::uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;
constexpr ULONG INADDR_ANY = 0x00000000u;
constexpr ULONG INADDR_NONE = 0xFFFFFFFFu;
constexpr int SOMAXCONN = 5;

// setsockopt levels and options.
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int TCP_NODELAY = 0x0001;
// The maximum retransmission time, in seconds, before the connection is
// dropped (Windows' TCP option 5).
constexpr int TCP_MAXRT = 5;

// WSAAsyncSelect events.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr WORD MAKEWORD(int low, int high) {
  return static_cast<WORD>((low & 0xFF) | ((high & 0xFF) << 8));
}
constexpr LPARAM WSAMAKESELECTREPLY(int event, int error) {
  return static_cast<LPARAM>((static_cast<DWORD>(event) & 0xFFFFu) |
                             ((static_cast<DWORD>(error) & 0xFFFFu) << 16));
}
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam) {
  return static_cast<WORD>(static_cast<DWORD>(lParam) & 0xFFFFu);
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam) {
  return static_cast<WORD>((static_cast<DWORD>(lParam) >> 16) & 0xFFFFu);
}

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};

// Addresses and ports are in network byte order, as on Windows.
struct in_addr {
  ULONG s_addr;
};

struct sockaddr {
  unsigned short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  unsigned short sin_port;
  in_addr sin_addr;
  char sin_zero[8];
};

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // in_addr values, ended by a null
};

// Each start must be matched by a WSACleanup; the cleanup that ends the last
// start closes every socket still open. Every other call fails with
// WSANOTINITIALISED while WinSock is not started.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
// The error of the last call that failed.
int WSAGetLastError();

SOCKET socket(int family, int type, int protocol);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);
// IPPROTO_TCP: TCP_NODELAY, TCP_MAXRT; SOL_SOCKET: SO_REUSEADDR (always on
// here, so a host can listen again at once where it listened before).
int setsockopt(SOCKET s, int level, int option, const char* value, int length);
int bind(SOCKET s, const sockaddr* address, int length);
int listen(SOCKET s, int backlog);
// The accepted socket takes over the listening socket's WSAAsyncSelect.
SOCKET accept(SOCKET s, sockaddr* address, int* length);
// Never completes at once: SOCKET_ERROR with WSAEWOULDBLOCK while the
// connection is made, and the outcome as FD_CONNECT. Called again:
// WSAEALREADY while under way, WSAEISCONN once made.
int connect(SOCKET s, const sockaddr* address, int length);
int send(SOCKET s, const char* buffer, int length, int flags);
// 0 once the peer has closed; SOCKET_ERROR with WSAEWOULDBLOCK while
// nothing is waiting.
int recv(SOCKET s, char* buffer, int length, int flags);
int closesocket(SOCKET s);

int gethostname(char* name, int length);
// The computer's own name (or an empty one) gives the addresses of its
// network interfaces, as Windows answers without asking any name server
// (127.0.0.1 when there is none); other names are resolved. The record is
// overwritten by the next call.
hostent* gethostbyname(const char* name);
// Dotted IPv4 text ("a.b.c.d", also the shorter BSD forms, decimal, octal
// or hexadecimal parts) to an address; INADDR_NONE when it is not one.
ULONG inet_addr(const char* text);
// The dotted text of an address, in a buffer the next call overwrites.
char* inet_ntoa(in_addr address);

unsigned short htons(unsigned short value);
unsigned short ntohs(unsigned short value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);

namespace host {

// Posts the events of every selected socket that are due (see above).
// Called by host::PumpEvents; costs nothing while no socket is open.
void PollSockets();

}  // namespace host
