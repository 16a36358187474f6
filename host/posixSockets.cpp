/*
 * Wraps the system's IPv4 TCP calls so that results come back as WinSock error codes, translated
 * from errno in one place. A stream starts in OpenStream and goes on either through Bind, Listen
 * and Accept or through StartConnect, whose outcome is read later with PendingError. Sockets are
 * non-blocking, so a call that cannot finish reports WSAEWOULDBLOCK and Poll tells when to try
 * again. The functions keep no state of their own, and the caller owns each descriptor until
 * Close.
 */
#include "host/posixSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/winsockCodes.h"

namespace host::posix {

namespace {

// Several errno values share one code where WinSock has no finer one or callers need no
// difference. EINPROGRESS becomes WSAEWOULDBLOCK because that is how WinSock reports a
// non-blocking connect under way. Values not listed fall back to WSAEINVAL.
int FromErrno(int e) {
  switch (e) {
    case 0: return 0;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where the two names have the same value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EINTR: return WSAEINTR;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

// Must be called straight after the failing call, before another one can change errno.
int Errno() { return FromErrno(errno); }

// Address and port are stored unconverted, so both must already be in network byte order.
sockaddr_in Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = port;
  a.sin_addr.s_addr = address;
  return a;
}

}  // namespace

int OpenStream(int* fd) {
  // The flags take effect as the socket is created, leaving no moment in which another thread's
  // fork and exec could inherit it.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) return Errno();
  const int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  *fd = s;
  return 0;
}

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

int SetNoDelay(int fd, int on) {
  const int value = on != 0 ? 1 : 0;
  return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) == 0 ? 0 : Errno();
}

int SetUserTimeout(int fd, unsigned int milliseconds) {
  return ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &milliseconds, sizeof(milliseconds)) == 0
             ? 0
             : Errno();
}

int Bind(int fd, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in a = Address(address, port);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0 ? 0 : Errno();
}

// After a bind to port 0 this tells which port the system chose. The result is in network byte
// order.
int LocalPort(int fd, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t length = sizeof(a);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return Errno();
  *port = a.sin_port;
  return 0;
}

int Listen(int fd, int backlog) { return ::listen(fd, backlog) == 0 ? 0 : Errno(); }

int Accept(int listenFd, int* fd, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in a{};
  socklen_t length = sizeof(a);
  int s;
  do {
    s = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (s < 0 && errno == EINTR);
  if (s < 0) {
    // A connection that died before it was taken is simply not there.
    if (errno == ECONNABORTED) return WSAEWOULDBLOCK;
    return Errno();
  }
  *fd = s;
  *address = a.sin_addr.s_addr;
  *port = a.sin_port;
  return 0;
}

// A connect is not repeated after a signal, unlike accept, send and recv here: the first attempt
// is still running, and a second call would report EALREADY or EISCONN instead of its outcome.
int StartConnect(int fd, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in a = Address(address, port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) return 0;
  // An interrupted connect goes on in the background, as one in progress.
  if (errno == EINTR) return WSAEWOULDBLOCK;
  return Errno();
}

int PendingError(int fd) {
  int error = 0;
  socklen_t length = sizeof(error);
  // Reading SO_ERROR also clears it, so an error is reported once and the caller must keep it. The
  // call's own failure is reported through errno, the socket's stored error through `error`.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Errno();
  return FromErrno(error);
}

// The count may be less than the length when the socket's buffer fills up; the caller has to send
// the rest later. It is 0 on every failure.
int Send(int fd, const char* bytes, int length, int* count) {
  *count = 0;
  ssize_t n;
  do {
    n = ::send(fd, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Errno();
  *count = static_cast<int>(n);
  return 0;
}

// A return of 0 with a count of 0 is the end of the stream, provided length was above 0. An empty
// but open connection gives WSAEWOULDBLOCK instead.
int Receive(int fd, char* bytes, int length, int* count) {
  *count = 0;
  ssize_t n;
  do {
    n = ::recv(fd, bytes, static_cast<size_t>(length), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Errno();
  *count = static_cast<int>(n);
  return 0;
}

int UnreadBytes(int fd, int* count) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0) {
    *count = 0;
    return Errno();
  }
  *count = n;
  return 0;
}

int PeerEnded(int fd) {
  char probe;
  // Peeking leaves the byte in the queue for Receive. While unread data remains the answer is 0,
  // even if the peer has already closed, so the end shows only once the data is drained.
  const ssize_t n = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) return 1;
  if (n > 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return Errno();
}

// Entries and pollfds match by index. The zero timeout makes this a snapshot that never waits.
void Poll(std::vector<PollEntry>& entries) {
  if (entries.empty()) return;
  std::vector<pollfd> fds(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    fds[i] = pollfd{entries[i].fd, POLLIN | POLLOUT, 0};
  }
  int n;
  do {
    n = ::poll(fds.data(), fds.size(), 0);
  } while (n < 0 && errno == EINTR);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // If the poll failed or nothing is ready, every flag is cleared, so no entry keeps readiness
    // from an earlier call. Errors and hang-ups are reported without being asked for.
    const short r = n > 0 ? fds[i].revents : 0;
    entries[i].readable = (r & POLLIN) != 0;
    entries[i].writable = (r & POLLOUT) != 0;
    entries[i].failed = (r & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
}

int HostName(char* name, int length) {
  if (name == nullptr || length <= 0) return WSAEFAULT;
  // One byte more than gethostname may fill stays zero, so a name cut to fit is still terminated.
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof(buffer) - 1) != 0) return Errno();
  // The terminator needs room too: a 4-letter name needs a length of 5. A name that does not fit
  // is refused, not shortened.
  if (std::strlen(buffer) + 1 > static_cast<std::size_t>(length)) return WSAEFAULT;
  std::memcpy(name, buffer, std::strlen(buffer) + 1);
  return 0;
}

std::vector<std::uint32_t> ResolveIPv4(const std::string& name) {
  std::vector<std::uint32_t> found;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type the resolver may list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return found;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    // A linear search drops repeats and keeps the first occurrence, so the resolver's order
    // survives.
    for (std::uint32_t f : found) seen = seen || f == address;
    if (!seen) found.push_back(address);
  }
  ::freeaddrinfo(list);
  return found;
}

std::vector<std::uint32_t> LocalIPv4() {
  std::vector<std::uint32_t> found;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return found;
  for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    // An interface can be listed without an address, so the null test has to come before the
    // family is read.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    found.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace host::posix
