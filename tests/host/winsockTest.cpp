// The WinSock layer on its own: starts and cleanups, the asynchronous
// events as window messages with their once-until-re-enabled rules, errors,
// and the address helpers. Everything runs on loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/testing/window.h"
#include "host/testing/winsock.h"
#include "host/timer.h"
#include "host/window.h"
#include "host/winsock.h"

namespace {

// One message number per role, so a test can tell from the number alone whose selection produced
// an event.
constexpr UINT LISTEN_MESSAGE = WM_USER + 20;
constexpr UINT CLIENT_MESSAGE = WM_USER + 21;
constexpr UINT SERVER_MESSAGE = WM_USER + 22;

// A socket message unpacked: wParam holds the socket, the low word of lParam the event and the
// high word the error.
struct Event {
  UINT message;
  SOCKET socket;
  int event;
  int error;
};

// Gives each test an empty queue, no sockets and exactly one outstanding WSAStartup. The helpers
// split the work: Take and WaitFor drain the message queue, while AcceptOne polls the sockets
// without touching it.
class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ResetWindowing();
    host::ResetSockets();
    // While this is on, port 2345 stands for a different real port, so the tests can use the
    // game's number without needing that port free on the machine.
    host::SetPortVirtualisation(true);
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    // Closes whatever the test left open, which is why tests may drop handles without closing
    // them.
    host::ResetSockets();
    host::SetPortVirtualisation(false);
    host::ResetWindowing();
  }

  // Takes every message that arrives within `passes` passes of the pump.
  std::vector<Event> Take(int passes = 20) {
    std::vector<Event> events;
    // All passes are run even after a message has come. Only so does a count of 1 mean that the
    // event was not repeated, and a count of 0 that it stayed away.
    for (int i = 0; i < passes; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        events.push_back({msg.message, static_cast<SOCKET>(msg.wParam),
                          WSAGETSELECTEVENT(msg.lParam), WSAGETSELECTERROR(msg.lParam)});
      }
      Sleep(1);
    }
    return events;
  }
  // Pumps until an event of `message` arrives; returns it (event -1 if none).
  Event WaitFor(UINT message, int passes = 3000) {
    // Messages with other numbers that come first are taken and dropped; those behind the match
    // stay queued for the next call.
    for (int i = 0; i < passes; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == message) {
          return {msg.message, static_cast<SOCKET>(msg.wParam), WSAGETSELECTEVENT(msg.lParam),
                  WSAGETSELECTERROR(msg.lParam)};
        }
      }
      Sleep(1);
    }
    // An event of -1 equals no FD_ value, so a timeout shows up as a failed comparison in the
    // caller instead of a hang.
    return {message, INVALID_SOCKET, -1, 0};
  }
  static int Count(const std::vector<Event>& events, UINT message, int event) {
    int n = 0;
    for (const Event& e : events) n += e.message == message && e.event == event;
    return n;
  }

  // The port is given in the machine's order and swapped here; inet_addr already returns network
  // order, so the address is stored as it is.
  static sockaddr_in Address(const char* ip, unsigned short port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(ip);
    return a;
  }
  // With events 0 the socket is never selected and posts no messages; the test then has to fetch
  // connections with AcceptOne.
  SOCKET Listener(long events = FD_ACCEPT) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in a = Address("0.0.0.0", 2345);
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
    EXPECT_EQ(listen(s, 5), 0);
    if (events != 0) {
      EXPECT_EQ(WSAAsyncSelect(s, nullptr, LISTEN_MESSAGE, events), 0);
    }
    return s;
  }
  SOCKET Client(long events) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Selected before connecting, so that the outcome of the attempt is reported as a message.
    if (events != 0) {
      EXPECT_EQ(WSAAsyncSelect(s, nullptr, CLIENT_MESSAGE, events), 0);
    }
    const sockaddr_in a = Address("127.0.0.1", 2345);
    // The connect must return at once even when no events were selected: these sockets do not
    // block. The outcome is learned later, from FD_CONNECT or by calling connect again.
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    return s;
  }
  // Retries accept until a connection is there, at most 3000 times. PollSockets moves the sockets
  // along between tries, and messages already posted are left for the test's own Take or WaitFor.
  SOCKET AcceptOne(SOCKET listener) {
    for (int i = 0; i < 3000; ++i) {
      const SOCKET s = accept(listener, nullptr, nullptr);
      if (s != INVALID_SOCKET) return s;
      host::PollSockets();
      Sleep(1);
    }
    return INVALID_SOCKET;
  }
};

TEST_F(WinsockTest, EachStartNeedsItsCleanupAndTheLastOneClosesEverySocket) {
  WSADATA data;
  // The second start, on top of the one in SetUp, so two cleanups are needed before the socket
  // goes.
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(host::OpenSocketCount(), 1);  // one start is left
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(host::OpenSocketCount(), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  // The missing start is reported ahead of the dead handle; with a start outstanding, a closed
  // handle gives WSAENOTSOCK instead.
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  // WSAStartup returns its error code directly, since WSAGetLastError cannot be relied on before a
  // successful start. MAKEWORD(0, 9) asks for version 0.9: the major number is in the low byte.
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
}

TEST_F(WinsockTest, OnlyStreamSocketsOverIPv4AreMade) {
  EXPECT_EQ(socket(23, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  EXPECT_EQ(socket(AF_INET, 2, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
  // Protocol 0 leaves the choice to the socket type, which for a stream over IPv4 means TCP.
  EXPECT_NE(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
}

TEST_F(WinsockTest, HandlesAreNeverReusedSoAStaleOneOnlyFails) {
  const SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(closesocket(first), 0);
  const SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Were the number handed out again, the stale calls below would act on the second socket instead
  // of failing.
  EXPECT_NE(first, second);
  char byte;
  EXPECT_EQ(recv(first, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(send(first, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(closesocket(first), SOCKET_ERROR);
  // The second socket is still open, untouched by the failed calls on the first.
  EXPECT_EQ(host::OpenSocketCount(), 1);
}

TEST_F(WinsockTest, EventsArriveAsWindowMessagesEachOnceUntilReEnabled) {
  const SOCKET listener = Listener();
  const SOCKET client = Client(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);

  // One FD_ACCEPT for the pending connection, however often the pump runs.
  std::vector<Event> events = Take(30);
  EXPECT_EQ(Count(events, LISTEN_MESSAGE, FD_ACCEPT), 1);
  EXPECT_EQ(Count(events, CLIENT_MESSAGE, FD_CONNECT), 1);
  EXPECT_EQ(Count(events, CLIENT_MESSAGE, FD_WRITE), 1);
  for (const Event& e : events) {
    EXPECT_EQ(e.error, 0);
    if (e.message == LISTEN_MESSAGE) {
      EXPECT_EQ(e.socket, listener);
    }
    if (e.message == CLIENT_MESSAGE) {
      EXPECT_EQ(e.socket, client);
    }
  }
  // FD_CONNECT comes before FD_WRITE.
  int connectAt = -1, writeAt = -1;
  // Take keeps the order of arrival, so comparing indexes compares times. Each event was counted
  // once above, so the last index found is the only one.
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    if (events[i].event == FD_CONNECT) connectAt = i;
    if (events[i].event == FD_WRITE) writeAt = i;
  }
  EXPECT_LT(connectAt, writeAt);

  // No retry loop is needed, since FD_ACCEPT has already announced the connection.
  const SOCKET server = accept(listener, nullptr, nullptr);
  ASSERT_NE(server, INVALID_SOCKET);
  // The single pending connection has been taken, so this must fail at once rather than wait for
  // another.
  EXPECT_EQ(accept(listener, nullptr, nullptr), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  // The accepted socket is selected like its listener until selected anew.
  ASSERT_EQ(WSAAsyncSelect(server, nullptr, SERVER_MESSAGE, FD_READ | FD_CLOSE), 0);

  // Data: one FD_READ until a recv; again while data remains after a recv.
  ASSERT_EQ(send(client, "0123456789", 10, 0), 10);
  events = Take(30);
  EXPECT_EQ(Count(events, SERVER_MESSAGE, FD_READ), 1);
  // The zeros matter: ten digits go into sixteen bytes, and the byte after them ends the string
  // for EXPECT_STREQ.
  char buffer[16] = {};
  // Takes 4 of the 10 bytes. The recv re-enables FD_READ and 6 bytes remain, so one more message
  // is due; after those 6 are read, none is.
  EXPECT_EQ(recv(server, buffer, 4, 0), 4);
  events = Take(10);
  EXPECT_EQ(Count(events, SERVER_MESSAGE, FD_READ), 1);
  EXPECT_EQ(recv(server, buffer + 4, 16, 0), 6);
  EXPECT_STREQ(buffer, "0123456789");
  events = Take(10);
  EXPECT_EQ(Count(events, SERVER_MESSAGE, FD_READ), 0);
  // Nothing to read on an open connection is an error, WSAEWOULDBLOCK. The 0 expected at the end
  // of this test is kept for a peer that has closed.
  EXPECT_EQ(recv(server, buffer, 16, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  // The peer closes in order: FD_CLOSE once, error 0; recv then gives 0.
  ASSERT_EQ(closesocket(client), 0);
  const Event close = WaitFor(SERVER_MESSAGE);
  EXPECT_EQ(close.event, FD_CLOSE);
  EXPECT_EQ(close.error, 0);
  EXPECT_EQ(close.socket, server);
  events = Take(10);
  EXPECT_EQ(Count(events, SERVER_MESSAGE, FD_CLOSE), 0);
  EXPECT_EQ(recv(server, buffer, 16, 0), 0);
}

TEST_F(WinsockTest, FdCloseWaitsForTheLastDataToBeRead) {
  const SOCKET listener = Listener(0);
  const SOCKET client = Client(0);
  const SOCKET server = AcceptOne(listener);
  ASSERT_NE(server, INVALID_SOCKET);
  ASSERT_EQ(WSAAsyncSelect(server, nullptr, SERVER_MESSAGE, FD_READ | FD_CLOSE), 0);
  // The client may not yet know that it is connected although the server side was accepted, so the
  // send is tried until all three bytes are taken.
  for (int i = 0; i < 100 && send(client, "abc", 3, 0) != 3; ++i) Sleep(1);
  ASSERT_EQ(closesocket(client), 0);
  const Event first = WaitFor(SERVER_MESSAGE);
  EXPECT_EQ(first.event, FD_READ);
  // The client has closed by now, but its three bytes are unread, so the close must not be
  // announced yet. A program that drops the socket on FD_CLOSE would otherwise lose them.
  EXPECT_EQ(Count(Take(10), SERVER_MESSAGE, FD_CLOSE), 0);
  char buffer[8];
  // Empties the socket, which releases the FD_CLOSE that was held back.
  EXPECT_EQ(recv(server, buffer, sizeof(buffer), 0), 3);
  const Event close = WaitFor(SERVER_MESSAGE);
  EXPECT_EQ(close.event, FD_CLOSE);
}

TEST_F(WinsockTest, FdAcceptComesAgainWhileConnectionsRemainPending) {
  const SOCKET listener = Listener();
  Client(0);
  Client(0);
  // Let both connections reach the backlog before the first accept.
  Sleep(20);
  std::vector<Event> events = Take(20);
  // Two connections are waiting but one message is due: FD_ACCEPT tells that something is pending,
  // not how much.
  EXPECT_EQ(Count(events, LISTEN_MESSAGE, FD_ACCEPT), 1);
  // The accept re-enables the event, and the second connection makes it fire again. After the
  // second accept it is enabled too, but nothing is left to report.
  ASSERT_NE(accept(listener, nullptr, nullptr), INVALID_SOCKET);
  events = Take(20);
  EXPECT_EQ(Count(events, LISTEN_MESSAGE, FD_ACCEPT), 1);
  sockaddr_in peer{};
  // Passed in as the room available and changed to the size written, hence the check after the
  // call.
  int length = sizeof(peer);
  ASSERT_NE(accept(listener, reinterpret_cast<sockaddr*>(&peer), &length), INVALID_SOCKET);
  EXPECT_EQ(length, static_cast<int>(sizeof(peer)));
  EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");
  events = Take(20);
  EXPECT_EQ(Count(events, LISTEN_MESSAGE, FD_ACCEPT), 0);
}

TEST_F(WinsockTest, ARefusedConnectReportsItsErrorInTheHighWord) {
  closesocket(Listener(0));  // the port is listened on no longer
  const SOCKET client = Client(FD_CONNECT | FD_READ | FD_CLOSE);
  const Event e = WaitFor(CLIENT_MESSAGE);
  EXPECT_EQ(e.event, FD_CONNECT);
  EXPECT_EQ(e.error, WSAECONNREFUSED);
  EXPECT_EQ(e.socket, client);
  // A connection that was never made has no end to report, so neither FD_READ nor FD_CLOSE
  // follows, although both were selected.
  EXPECT_TRUE(Take(10).empty());
  EXPECT_EQ(send(client, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
}

TEST_F(WinsockTest, AResetConnectionReportsFdCloseWithItsError) {
  const SOCKET listener = Listener(0);
  // Only FD_CLOSE is selected, so the first client message WaitFor sees has to be the close and
  // not FD_CONNECT.
  const SOCKET client = Client(FD_CLOSE);
  const SOCKET server = AcceptOne(listener);
  ASSERT_NE(server, INVALID_SOCKET);
  // Closing with data unread resets the connection.
  for (int i = 0; i < 100 && send(client, "unread", 6, 0) != 6; ++i) Sleep(1);
  // Gives the bytes time to reach the server. Closed before they arrived, it would have nothing
  // unread and could end in order, with error 0.
  Sleep(5);
  ASSERT_EQ(closesocket(server), 0);
  const Event e = WaitFor(CLIENT_MESSAGE);
  EXPECT_EQ(e.event, FD_CLOSE);
  // The error is what tells a reset from an orderly close, which gives the same event with error
  // 0.
  EXPECT_EQ(e.error, WSAECONNRESET);
}

TEST_F(WinsockTest, SendingToAPeerThatHasGoneFailsWithoutEndingTheProcess) {
  const SOCKET listener = Listener(0);
  const SOCKET client = Client(0);
  const SOCKET server = AcceptOne(listener);
  ASSERT_NE(server, INVALID_SOCKET);
  ASSERT_EQ(closesocket(server), 0);
  int result = 0;
  // The first send after the close can still succeed, because the local stack takes the bytes
  // before the peer answers with a reset. On POSIX systems a later write may also raise SIGPIPE,
  // which by default ends the process; getting past this loop shows that it did not.
  for (int i = 0; i < 200 && result != SOCKET_ERROR; ++i) {
    result = send(client, "payload", 7, 0);
    Sleep(1);
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  // Read after a Sleep, so Sleep has to leave the last error as send set it.
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(WinsockTest, ConnectCalledAgainTellsWhereTheConnectionStands) {
  const SOCKET listener = Listener(0);
  const SOCKET client = Client(0);
  const sockaddr_in a = Address("127.0.0.1", 2345);
  // Starts as WSAEALREADY only so that the loop is entered. Each further connect reports that
  // value while the attempt is under way and WSAEISCONN once it has succeeded.
  int error = WSAEALREADY;
  for (int i = 0; i < 3000 && error == WSAEALREADY; ++i) {
    connect(client, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    error = WSAGetLastError();
    Sleep(1);
  }
  EXPECT_EQ(error, WSAEISCONN);
  EXPECT_NE(AcceptOne(listener), INVALID_SOCKET);
  // A connected socket cannot be turned into a listener.
  EXPECT_EQ(listen(client, 5), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(WinsockTest, BindAndListenRefuseWhatWinSockRefuses) {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(listen(s, 5), SOCKET_ERROR);  // not bound
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  const sockaddr_in a = Address("0.0.0.0", 2345);
  // One byte short of a sockaddr_in. The refused call must leave the socket unbound, or the
  // correct bind after it would fail as a second one.
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a) - 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
  // A socket is bound once; even the same address is refused the second time.
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_NE(host::ActualPort(2345), 2345);
}

TEST_F(WinsockTest, SocketOptionsOfTheGame) {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const int one = 1;
  const char* value = reinterpret_cast<const char*>(&one);
  EXPECT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, value, sizeof(one)), 0);
  EXPECT_EQ(setsockopt(s, IPPROTO_TCP, TCP_MAXRT, value, sizeof(one)), 0);
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_REUSEADDR, value, sizeof(one)), 0);
  // An option number the layer does not know must be reported, not silently accepted.
  EXPECT_EQ(setsockopt(s, IPPROTO_TCP, 77, value, sizeof(one)), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  // The option is known, but 2 bytes cannot hold the int it needs, so the length is refused with a
  // different error.
  EXPECT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, value, 2), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(WinsockTest, DottedAddressesReadAndWrite) {
  EXPECT_EQ(inet_addr("127.0.0.1"), htonl(0x7F000001u));
  EXPECT_EQ(inet_addr("192.168.0.10"), htonl(0xC0A8000Au));
  EXPECT_EQ(inet_addr("10.1"), htonl(0x0A000001u));        // a.b: b fills three bytes
  EXPECT_EQ(inet_addr("10.1.258"), htonl(0x0A010102u));    // a.b.c: c fills two
  EXPECT_EQ(inet_addr("0x7f.0.0.01"), htonl(0x7F000001u));  // hexadecimal and octal parts
  EXPECT_EQ(inet_addr("1.2.3.4 "), htonl(0x01020304u));
  // A well-formed address whose value, all bits set, is INADDR_NONE itself, so the result cannot
  // be told from a failure.
  EXPECT_EQ(inet_addr("255.255.255.255"), INADDR_NONE);
  // Among these, 08 fails because a leading 0 means octal and 8 is no octal digit, 0x has no
  // digits after its prefix, and 99999999999 is more than 32 bits can hold.
  for (const char* bad : {"", "256.1.1.1", "1.2.3.4.5", "1..2.3", "1.2.3.", "abc", "1.2.3.4x",
                          "08.1.1.1", "1.2.3.256", "0x", "99999999999"}) {
    EXPECT_EQ(inet_addr(bad), INADDR_NONE) << bad;
  }
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
  EXPECT_STREQ(inet_ntoa(in_addr{htonl(0xC0A80001u)}), "192.168.0.1");
  EXPECT_STREQ(inet_ntoa(in_addr{inet_addr("10.0.0.255")}), "10.0.0.255");
  EXPECT_EQ(htons(0x1234), ntohs(0x1234));
  EXPECT_EQ(ntohs(htons(2345)), 2345);
  // Network order is big-endian: port 2345 (0x0929) goes out as 09 29, and
  // the address 1.2.3.4 as 01 02 03 04, whatever this machine's order.
  const unsigned short port = htons(2345);
  const unsigned char* portBytes = reinterpret_cast<const unsigned char*>(&port);
  EXPECT_EQ(portBytes[0], 0x09);
  EXPECT_EQ(portBytes[1], 0x29);
  const ULONG address = htonl(0x01020304u);
  const unsigned char* addressBytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(addressBytes[0], 0x01);
  EXPECT_EQ(addressBytes[3], 0x04);
  // The error goes in the high word and the event in the low one, the layout that Take and WaitFor
  // unpack from lParam.
  EXPECT_EQ(WSAMAKESELECTREPLY(FD_CONNECT, WSAECONNREFUSED), (10061 << 16) | 0x10);
  EXPECT_EQ(WSAGETSELECTEVENT(WSAMAKESELECTREPLY(FD_CLOSE, 10054)), FD_CLOSE);
  EXPECT_EQ(WSAGETSELECTERROR(WSAMAKESELECTREPLY(FD_CLOSE, 10054)), 10054);
}

TEST_F(WinsockTest, TheComputersOwnNameGivesItsAddresses) {
  char name[80] = {};
  ASSERT_EQ(gethostname(name, sizeof(name)), 0);
  EXPECT_STRNE(name, "");
  // One byte has room for the terminator alone, so a name that is not empty cannot fit.
  EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  // Fetched again because the failed call was given the same buffer and may have changed it.
  ASSERT_EQ(gethostname(name, sizeof(name)), 0);
  const hostent* own = gethostbyname(name);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->h_addrtype, AF_INET);
  EXPECT_EQ(own->h_length, 4);
  ASSERT_NE(own->h_addr_list[0], nullptr);
  in_addr first;
  // The list holds plain char pointers to four bytes in network order. Copying them avoids any
  // alignment demand and keeps the address when the next gethostbyname reuses the hostent.
  std::memcpy(&first, own->h_addr_list[0], sizeof(first));
  EXPECT_NE(inet_addr(inet_ntoa(first)), INADDR_NONE);
  const hostent* local = gethostbyname("localhost");
  ASSERT_NE(local, nullptr);
  std::memcpy(&first, local->h_addr_list[0], sizeof(first));
  EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
}

TEST_F(WinsockTest, NothingIsPolledOnceEverySocketIsClosed) {
  const SOCKET listener = Listener();
  // Leaves an attempt under way with an event still to report, the case in which a leftover socket
  // could go on posting.
  Client(FD_CONNECT);
  EXPECT_EQ(closesocket(listener), 0);
  host::ResetSockets();
  EXPECT_EQ(host::OpenSocketCount(), 0);
  host::PollSockets();
  // Messages already posted stay, as with WinSock; nothing new comes.
  Take(5);
  // The Take before this one discarded what was posted earlier, so any message found here would
  // have to be new.
  EXPECT_TRUE(Take(10).empty());
}

}  // namespace
