/*
 * Emulates WinSock 1.1 asynchronous stream sockets on top of the POSIX layer, reporting readiness
 * as window messages. Handles map to records in one static table, which also holds the startup
 * count, the last error and the buffers behind returned pointers. Socket calls work only between
 * WSAStartup and its matching WSACleanup. PollSockets has to be called regularly: it polls the
 * watched sockets and hands each to Service, which advances a pending connect and posts the events
 * that are armed and selected. An event is disarmed once posted, and calls such as accept, recv
 * and a refused send arm theirs again.
 */
#include "host/winsock.h"
#include "host/internal/winsock.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/posixSockets.h"
#include "host/window.h"

namespace {

// listen moves Fresh to Listening and connect moves it to Connecting; Service then settles
// Connecting as Connected or Failed. Nothing leads out of Failed, so another attempt needs a new
// socket.
enum class State {
  Fresh,       // created, perhaps bound
  Listening,
  Connecting,  // connect under way
  Connected,
  Failed,      // the connect failed
};

// A plain record without a destructor: copying it copies only the descriptor number, and dropping
// it does not close the descriptor. Code that removes an entry must call Close first.
struct HostSocket {
  int fd = -1;
  State state = State::Fresh;
  bool bound = false;
  // The selection made by WSAAsyncSelect: where to post, which message to use, and the FD_ bits
  // wanted. Zero events means nothing is posted.
  HWND window = nullptr;
  UINT message = 0;
  long events = 0;
  // Whether each event may be posted (WinSock's re-enabling).
  bool acceptArmed = true;
  bool readArmed = true;
  // Starts off because there is nothing to write to before a connection exists; Service sets it
  // when the connect succeeds.
  bool writeArmed = false;
  // connectArmed and closeArmed are cleared on posting and not set again, so a socket reports at
  // most one FD_CONNECT and one FD_CLOSE.
  bool connectArmed = true;
  bool closeArmed = true;
  // The peer ended the connection: 0 in order, else the error of a reset.
  bool peerEnded = false;
  int endError = 0;
};

struct Sockets {
  std::map<SOCKET, HostSocket> open;
  // Handles count up in steps of 4 and closing does not give one back, so a stale handle fails in
  // Find instead of reaching a newer socket.
  SOCKET nextHandle = 0x100;
  // Counts nested WSAStartup calls; sockets live until it returns to 0.
  int startups = 0;
  int lastError = 0;
  bool virtualPorts = false;
  std::map<int, int> actualPorts;  // virtual port -> bound port
  // gethostbyname's record.
  std::string hostEntryName;
  // hostEntryList points into this vector, and hostEntry points into the list and the name. They
  // must be rebuilt together, and the next successful lookup overwrites what an earlier caller was
  // given.
  std::vector<in_addr> hostEntryAddresses;
  std::vector<char*> hostEntryList;
  char* hostEntryAliases[1] = {nullptr};
  hostent hostEntry{};
  char ntoaText[16] = {};
};

Sockets& S() {
  static Sockets s;
  return s;
}

// Returns SOCKET_ERROR so that callers can fail in one statement. Functions that return a SOCKET
// or a pointer set lastError themselves. Success leaves the old error in place.
int Fail(int error) {
  S().lastError = error;
  return SOCKET_ERROR;
}

// The socket behind a handle; null (with the error set) when WinSock is not
// started or the handle is not an open socket.
HostSocket* Find(SOCKET s) {
  // The returned pointer stays valid while other sockets are added or removed, since std::map does
  // not move its entries; it dies when this handle is closed.
  Sockets& all = S();
  if (all.startups == 0) {
    all.lastError = WSANOTINITIALISED;
    return nullptr;
  }
  auto it = all.open.find(s);
  if (it == all.open.end()) {
    all.lastError = WSAENOTSOCK;
    return nullptr;
  }
  return &it->second;
}

// wParam carries the handle, and lParam packs the event in its low word and the error in its high
// word, as WinSock window procedures expect.
void Post(SOCKET handle, const HostSocket& s, long event, int error) {
  PostMessageA(s.window, s.message, static_cast<WPARAM>(handle),
               WSAMAKESELECTREPLY(static_cast<int>(event), error));
}

bool Selected(const HostSocket& s, long event) { return (s.events & event) != 0; }

// Whether the socket has anything left to tell, so that it is worth a look.
bool Watched(const HostSocket& s) {
  if (s.events == 0) return false;
  switch (s.state) {
    case State::Listening:
    case State::Connecting:
      return true;
    case State::Connected:
      // After the peer has ended, the socket is polled only until FD_CLOSE has gone out; beyond
      // that there is no event left to post.
      return !s.peerEnded || s.closeArmed;
    default:
      return false;
  }
}

// Posts what is due for one socket, given its readiness.
void Service(SOCKET handle, HostSocket& s, const host::posix::PollEntry& ready) {
  if (s.state == State::Listening) {
    if (ready.readable && s.acceptArmed && Selected(s, FD_ACCEPT)) {
      // Disarmed before posting, so a connection left waiting does not post a message on every
      // poll; accept arms it again.
      s.acceptArmed = false;
      Post(handle, s, FD_ACCEPT, 0);
    }
    return;
  }
  if (s.state == State::Connecting) {
    // A connect is settled by writability or by a failure; with neither, it is still under way.
    if (!ready.writable && !ready.failed) return;
    const int error = host::posix::PendingError(s.fd);
    if (error == WSAEWOULDBLOCK) return;
    s.state = error == 0 ? State::Connected : State::Failed;
    // Arming FD_WRITE here lets the code below post it in the same pass, after FD_CONNECT, so the
    // window learns of the connection before it is told to write.
    s.writeArmed = error == 0;
    if (s.connectArmed && Selected(s, FD_CONNECT)) {
      s.connectArmed = false;
      Post(handle, s, FD_CONNECT, error);
    }
    if (s.state != State::Connected) return;
  }
  if (s.state != State::Connected) return;

  int unread = 0;
  if (ready.readable || ready.failed) {
    host::posix::UnreadBytes(s.fd, &unread);
    // Only an empty socket is asked whether the peer ended, because bytes sent before the end must
    // be read first.
    if (unread == 0 && !s.peerEnded) {
      const int ended = host::posix::PeerEnded(s.fd);
      if (ended != 0) {
        s.peerEnded = true;
        // PeerEnded gives 0 for a live peer, 1 for an orderly end and otherwise the error. The 1
        // becomes 0 here, since FD_CLOSE reports an orderly end as no error.
        s.endError = ended == 1 ? 0 : ended;
      }
    }
  }
  if (unread > 0 && s.readArmed && Selected(s, FD_READ)) {
    s.readArmed = false;
    Post(handle, s, FD_READ, 0);
  }
  if (ready.writable && !s.peerEnded && s.writeArmed && Selected(s, FD_WRITE)) {
    s.writeArmed = false;
    Post(handle, s, FD_WRITE, 0);
  }
  // FD_CLOSE waits for the last byte. If the peer sends 300 bytes and closes, FD_READ goes out
  // first; once recv has taken all 300, its ServiceNow call finds nothing unread and posts
  // FD_CLOSE.
  if (s.peerEnded && unread == 0 && s.closeArmed && Selected(s, FD_CLOSE)) {
    s.closeArmed = false;
    Post(handle, s, FD_CLOSE, s.endError);
  }
}

// Looks at one socket at once, as the calls that re-enable an event do; a
// connect under way is settled this way too on a socket that is not
// selected.
void ServiceNow(SOCKET handle) {
  // Looked up without Find, so a handle that is not open is ignored and lastError stays untouched.
  auto it = S().open.find(handle);
  if (it == S().open.end()) return;
  std::vector<host::posix::PollEntry> entries{{it->second.fd, false, false, false}};
  host::posix::Poll(entries);
  Service(handle, it->second, entries[0]);
}

void CloseAll() {
  for (auto& [handle, s] : S().open) host::posix::Close(s.fd);
  S().open.clear();
}

// The address of a sockaddr_in of the caller's.
bool ReadAddress(const sockaddr* address, int length, ULONG* ip, unsigned short* port) {
  if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) return false;
  sockaddr_in in;
  // Copied out because the caller's buffer need not be aligned for sockaddr_in. Address and port
  // stay in network byte order.
  std::memcpy(&in, address, sizeof(in));
  if (in.sin_family != AF_INET) return false;
  *ip = in.sin_addr.s_addr;
  *port = in.sin_port;
  return true;
}

// One part of a dotted address: decimal, octal (leading 0) or hexadecimal
// (leading 0x). Returns the text after it, or null.
const char* ParseAddressPart(const char* p, unsigned long long* value) {
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return nullptr;
  } else if (p[0] == '0') {
    // The leading 0 is not skipped but read as a digit, so a lone "0" gives 0. "010" gives 8, and
    // "08" is refused because 8 is not an octal digit.
    base = 8;
  } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
    return nullptr;
  }
  unsigned long long v = 0;
  for (;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    int digit;
    if (std::isdigit(c)) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(c)) {
      digit = std::tolower(c) - 'a' + 10;
    } else {
      break;
    }
    if (digit >= base) return nullptr;
    v = v * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(digit);
    // Checked after each digit, so v is at most 32 bits wide before the next multiplication and
    // cannot overflow its 64 bits.
    if (v > 0xFFFFFFFFull) return nullptr;
  }
  *value = v;
  return p;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  // True only when both strings ended together; "host" against "hosts" stops at '\0' against 's'
  // and fails.
  return *a == *b;
}

}  // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
  // The major version is in the low byte: a request for 2.0 arrives as 0x0002 and is answered with
  // 1.1, while 1.0 is echoed back.
  const int major = versionRequested & 0xFF;
  if (major < 1) return WSAVERNOTSUPPORTED;
  if (data == nullptr) return WSAEFAULT;
  *data = WSADATA{};
  // Version 1.1 is what this layer offers, whatever more is asked for.
  data->wVersion = major == 1 ? versionRequested : MAKEWORD(1, 1);
  data->wHighVersion = MAKEWORD(1, 1);
  std::snprintf(data->szDescription, sizeof(data->szDescription), "WinSock 1.1 on POSIX sockets");
  std::snprintf(data->szSystemStatus, sizeof(data->szSystemStatus), "Running");
  data->iMaxSockets = 1024;
  data->iMaxUdpDg = 0;
  ++S().startups;
  return 0;
}

int WSACleanup() {
  Sockets& all = S();
  if (all.startups == 0) return Fail(WSANOTINITIALISED);
  // Only the call that balances the first WSAStartup closes the sockets still open.
  if (--all.startups == 0) CloseAll();
  return 0;
}

int WSAGetLastError() { return S().lastError; }

SOCKET socket(int family, int type, int protocol) {
  Sockets& all = S();
  if (all.startups == 0) {
    all.lastError = WSANOTINITIALISED;
    return INVALID_SOCKET;
  }
  int error = 0;
  if (family != AF_INET) error = WSAEAFNOSUPPORT;
  else if (type != SOCK_STREAM) error = WSAESOCKTNOSUPPORT;
  else if (protocol != 0 && protocol != IPPROTO_TCP) error = WSAEPROTONOSUPPORT;
  int fd = -1;
  if (error == 0) error = host::posix::OpenStream(&fd);
  if (error != 0) {
    all.lastError = error;
    return INVALID_SOCKET;
  }
  const SOCKET handle = all.nextHandle;
  all.nextHandle += 4;
  HostSocket s;
  s.fd = fd;
  all.open[handle] = s;
  return handle;
}

int WSAAsyncSelect(SOCKET handle, HWND window, UINT message, long events) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  s->window = window;
  s->message = message;
  s->events = events;
  // A new selection enables every event afresh; what already holds is
  // posted at once.
  s->acceptArmed = true;
  s->readArmed = true;
  // FD_WRITE is due at once on a live connection; before that it must wait for Service to see the
  // connect succeed.
  s->writeArmed = s->state == State::Connected;
  ServiceNow(handle);
  return 0;
}

int setsockopt(SOCKET handle, int level, int option, const char* value, int length) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  if (value == nullptr || length < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
  int v;
  std::memcpy(&v, value, sizeof(v));
  // Stands for any level and option pair that no branch below recognises.
  int error = WSAENOPROTOOPT;
  if (level == IPPROTO_TCP && option == TCP_NODELAY) {
    error = host::posix::SetNoDelay(s->fd, v);
  } else if (level == IPPROTO_TCP && option == TCP_MAXRT) {
    // Seconds; 0 or less keeps the system's default.
    error = host::posix::SetUserTimeout(s->fd, v > 0 ? static_cast<unsigned int>(v) * 1000u : 0u);
  } else if (level == SOL_SOCKET && option == SO_REUSEADDR) {
    error = 0;  // always on
  }
  return error == 0 ? 0 : Fail(error);
}

int bind(SOCKET handle, const sockaddr* address, int length) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  ULONG ip;
  unsigned short port;
  if (!ReadAddress(address, length, &ip, &port)) return Fail(WSAEFAULT);
  if (s->bound || s->state != State::Fresh) return Fail(WSAEINVAL);
  const int asked = ntohs(port);
  // With virtual ports on, the system picks a free port and the requested number becomes a key.
  // Binding 5000 may get 41000, stored as actualPorts[5000] = 41000, and connect later translates
  // 5000 to 41000. Port 0 already asks for a free port, so it is not mapped.
  const bool virtualised = S().virtualPorts && asked != 0;
  int error = host::posix::Bind(s->fd, ip, virtualised ? 0 : port);
  if (error == 0 && virtualised) {
    unsigned short actual = 0;
    error = host::posix::LocalPort(s->fd, &actual);
    if (error == 0) S().actualPorts[asked] = ntohs(actual);
  }
  if (error != 0) return Fail(error);
  s->bound = true;
  return 0;
}

int listen(SOCKET handle, int backlog) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  // Listening again on a listening socket is allowed and passes on the new backlog.
  if (!s->bound || (s->state != State::Fresh && s->state != State::Listening)) {
    return Fail(WSAEINVAL);
  }
  const int error = host::posix::Listen(s->fd, backlog < 1 ? 1 : backlog);
  if (error != 0) return Fail(error);
  s->state = State::Listening;
  ServiceNow(handle);
  return 0;
}

SOCKET accept(SOCKET handle, sockaddr* address, int* length) {
  HostSocket* listener = Find(handle);
  if (listener == nullptr) return INVALID_SOCKET;
  if (listener->state != State::Listening) {
    S().lastError = WSAEINVAL;
    return INVALID_SOCKET;
  }
  if (address != nullptr && (length == nullptr || *length < static_cast<int>(sizeof(sockaddr_in)))) {
    S().lastError = WSAEFAULT;
    return INVALID_SOCKET;
  }
  int fd = -1;
  ULONG ip = 0;
  unsigned short port = 0;
  const int error = host::posix::Accept(listener->fd, &fd, &ip, &port);
  // accept re-enables FD_ACCEPT, whatever it found.
  listener->acceptArmed = true;
  if (error != 0) {
    S().lastError = error;
    // Looks again straight after arming, so a connection that arrived in the meantime is announced
    // now.
    ServiceNow(handle);
    return INVALID_SOCKET;
  }
  if (address != nullptr) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = port;
    in.sin_addr.s_addr = ip;
    std::memcpy(address, &in, sizeof(in));
    *length = sizeof(in);
  }
  HostSocket accepted;
  accepted.fd = fd;
  accepted.state = State::Connected;
  accepted.bound = true;
  // The new socket inherits the listener's selection, as WinSock specifies, so its events go to
  // the same window without a WSAAsyncSelect of its own. Its first ones are posted by a later
  // PollSockets pass.
  accepted.window = listener->window;
  accepted.message = listener->message;
  accepted.events = listener->events;
  accepted.writeArmed = true;
  const SOCKET newHandle = S().nextHandle;
  S().nextHandle += 4;
  S().open[newHandle] = accepted;
  ServiceNow(handle);  // more connections pending: FD_ACCEPT again
  return newHandle;
}

int connect(SOCKET handle, const sockaddr* address, int length) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  switch (s->state) {
    case State::Connecting:
      // The connect may have finished since the last poll, so it is settled first and the error
      // then reflects the new state.
      ServiceNow(handle);
      if (s->state == State::Connecting) return Fail(WSAEALREADY);
      if (s->state == State::Connected) return Fail(WSAEISCONN);
      return Fail(WSAEINVAL);
    case State::Connected:
      return Fail(WSAEISCONN);
    case State::Listening:
    case State::Failed:
      return Fail(WSAEINVAL);
    case State::Fresh:
      break;
  }
  ULONG ip;
  unsigned short port;
  if (!ReadAddress(address, length, &ip, &port)) return Fail(WSAEFAULT);
  if (S().virtualPorts) {
    auto it = S().actualPorts.find(ntohs(port));
    // The lookup uses the port alone, so a mapped port is replaced whatever address is being
    // connected to.
    if (it != S().actualPorts.end()) port = htons(static_cast<unsigned short>(it->second));
  }
  const int error = host::posix::StartConnect(s->fd, ip, port);
  if (error != 0 && error != WSAEWOULDBLOCK) {
    s->state = State::Failed;
    return Fail(error);
  }
  // Even a connection made at once is reported later, as FD_CONNECT.
  s->state = State::Connecting;
  s->bound = true;
  // A connect that starts well still returns SOCKET_ERROR; callers must treat WSAEWOULDBLOCK as
  // under way, not as a failure.
  return Fail(WSAEWOULDBLOCK);
}

int send(SOCKET handle, const char* buffer, int length, int) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  // Settles a finished connect here, so a caller that never selected events can send without
  // waiting for a message.
  if (s->state == State::Connecting) ServiceNow(handle);
  if (s->state != State::Connected) return Fail(WSAENOTCONN);
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  if (length == 0) return 0;
  int sent = 0;
  const int error = host::posix::Send(s->fd, buffer, length, &sent);
  // Only a refused send arms FD_WRITE. After a count below `length` the caller must go on sending
  // until it gets WSAEWOULDBLOCK, or no message will follow.
  if (error == WSAEWOULDBLOCK) s->writeArmed = true;  // FD_WRITE once there is room
  if (error != 0) return Fail(error);
  return sent;
}

int recv(SOCKET handle, char* buffer, int length, int) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  if (s->state == State::Connecting) ServiceNow(handle);
  if (s->state != State::Connected) return Fail(WSAENOTCONN);
  if (length < 0 || (buffer == nullptr && length > 0)) return Fail(WSAEFAULT);
  int received = 0;
  // A zero length reads nothing but still arms FD_READ below.
  const int error = length == 0 ? 0 : host::posix::Receive(s->fd, buffer, length, &received);
  // recv re-enables FD_READ: data left unread is announced again at once.
  s->readArmed = true;
  // Runs after the data is taken, so the unread count is current: leftover bytes post FD_READ, and
  // an emptied socket whose peer has ended can post FD_CLOSE.
  ServiceNow(handle);
  if (error != 0) return Fail(error);
  return received;
}

int closesocket(SOCKET handle) {
  HostSocket* s = Find(handle);
  if (s == nullptr) return SOCKET_ERROR;
  // Close comes before the erase, which destroys the record `s` points to.
  host::posix::Close(s->fd);
  S().open.erase(handle);
  return 0;
}

int gethostname(char* name, int length) {
  if (S().startups == 0) return Fail(WSANOTINITIALISED);
  const int error = host::posix::HostName(name, length);
  return error == 0 ? 0 : Fail(error);
}

hostent* gethostbyname(const char* name) {
  Sockets& all = S();
  if (all.startups == 0) {
    all.lastError = WSANOTINITIALISED;
    return nullptr;
  }
  if (name == nullptr) {
    all.lastError = WSAEFAULT;
    return nullptr;
  }
  char own[256] = {};
  host::posix::HostName(own, sizeof(own));
  std::vector<std::uint32_t> addresses;
  // An empty name or this machine's own name is answered from the local interfaces, without the
  // resolver; with no interface address it falls back to 127.0.0.1.
  if (*name == '\0' || SameNameIgnoringCase(name, own)) {
    addresses = host::posix::LocalIPv4();
    if (addresses.empty()) addresses.push_back(htonl(0x7F000001u));
  } else {
    addresses = host::posix::ResolveIPv4(name);
  }
  if (addresses.empty()) {
    all.lastError = WSAHOST_NOT_FOUND;
    return nullptr;
  }
  all.hostEntryName = *name == '\0' ? own : name;
  all.hostEntryAddresses.clear();
  for (std::uint32_t a : addresses) all.hostEntryAddresses.push_back(in_addr{a});
  all.hostEntryList.clear();
  // A separate loop, run once the address vector is complete: growing the vector could move its
  // elements and leave these pointers dangling.
  for (in_addr& a : all.hostEntryAddresses) all.hostEntryList.push_back(reinterpret_cast<char*>(&a));
  all.hostEntryList.push_back(nullptr);
  all.hostEntry.h_name = all.hostEntryName.data();
  all.hostEntry.h_aliases = all.hostEntryAliases;
  all.hostEntry.h_addrtype = AF_INET;
  all.hostEntry.h_length = sizeof(in_addr);
  all.hostEntry.h_addr_list = all.hostEntryList.data();
  return &all.hostEntry;
}

ULONG inet_addr(const char* text) {
  if (text == nullptr) return INADDR_NONE;
  unsigned long long parts[4];
  int count = 0;
  const char* p = text;
  for (;;) {
    // Refuses a fifth part before it is written past the array; it also catches a trailing dot, as
    // in "1.2.3.4.".
    if (count == 4) return INADDR_NONE;
    p = ParseAddressPart(p, &parts[count]);
    if (p == nullptr) return INADDR_NONE;
    ++count;
    if (*p != '.') break;
    ++p;
  }
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  if (*p != '\0') return INADDR_NONE;
  // The last part fills the bytes the earlier ones leave.
  unsigned long long value = 0;
  // Each part but the last is one byte, placed from the top: part 0 in bits 24 to 31, part 1 in
  // bits 16 to 23.
  for (int i = 0; i < count - 1; ++i) {
    if (parts[i] > 0xFF) return INADDR_NONE;
    value |= parts[i] << (24 - 8 * i);
  }
  // With two parts the last one has 24 bits: "10.1" gives 0x0A000000 | 1, which is 10.0.0.1. A
  // single part may use all 32 bits, a limit ParseAddressPart has already enforced.
  const int lastBits = 32 - 8 * (count - 1);
  if (lastBits < 32 && parts[count - 1] >= (1ull << lastBits)) return INADDR_NONE;
  value |= parts[count - 1];
  return htonl(static_cast<ULONG>(value));
}

char* inet_ntoa(in_addr address) {
  const ULONG a = ntohl(address.s_addr);
  std::snprintf(S().ntoaText, sizeof(S().ntoaText), "%u.%u.%u.%u", (a >> 24) & 0xFF,
                (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
  return S().ntoaText;
}

unsigned short htons(unsigned short value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  // 0x1234 becomes 0x12 | 0x123400 as an int, and the cast cuts that to 0x3412.
  return static_cast<unsigned short>((value >> 8) | (value << 8));
}
// Swapping bytes is its own inverse, so the same function serves both directions.
unsigned short ntohs(unsigned short value) { return htons(value); }
ULONG htonl(ULONG value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}
ULONG ntohl(ULONG value) { return htonl(value); }

void host::PollSockets() {
  Sockets& all = S();
  if (all.open.empty()) return;
  // Handles and poll entries are gathered side by side, so index i refers to the same socket in
  // both lists.
  std::vector<SOCKET> handles;
  std::vector<host::posix::PollEntry> entries;
  for (auto& [handle, s] : all.open) {
    if (!Watched(s)) continue;
    handles.push_back(handle);
    entries.push_back({s.fd, false, false, false});
  }
  host::posix::Poll(entries);
  for (std::size_t i = 0; i < handles.size(); ++i) {
    // Looked up afresh by handle, so an entry that has gone since the list was built is skipped.
    auto it = all.open.find(handles[i]);
    if (it != all.open.end()) Service(handles[i], it->second, entries[i]);
  }
}

int host::internal::CountOpenSockets() { return static_cast<int>(S().open.size()); }

void host::internal::VirtualisePorts(bool on) {
  S().virtualPorts = on;
  // Switching off forgets the mappings; switching on keeps those already made.
  if (!on) S().actualPorts.clear();
}

void host::internal::MapVirtualPort(int port, int actual) {
  // Adding a mapping also turns virtual ports on, because connect ignores the table otherwise.
  S().virtualPorts = true;
  S().actualPorts[port] = actual;
}

int host::internal::BoundPortOf(int port) {
  auto it = S().actualPorts.find(port);
  // A port without a mapping is returned unchanged.
  return it != S().actualPorts.end() ? it->second : port;
}

// Leaves the startup count alone, so new sockets can be opened afterwards without another
// WSAStartup.
void host::internal::CloseAllSockets() { CloseAll(); }
// Returned by reference, so the caller can set the count as well as read it.
int& host::internal::SocketStartups() { return S().startups; }
int& host::internal::SocketLastError() { return S().lastError; }
