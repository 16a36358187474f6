/*
 * Test code here plays both ends of a loopback connection: it builds and parses frames by hand,
 * pumps window messages so the game can react, and records what the transport hands on. Outgoing
 * bytes go from the frame builders through a peer's Send. Incoming bytes are read by the peer,
 * collected and cut back into frames, which a callback may answer. Waiting goes through PumpUntil,
 * because both ends share one thread and the game moves only when its messages are dispatched. The
 * seen frames, the installed frame handler and the fake clock are global state, so the fixture
 * resets or restores the first two around each test and the clock object restores its own.
 */
#include "tests/multiplayer/netTestSupport.h"

#include <cstring>

#include "app/winMain.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/testing/window.h"
#include "host/testing/winsock.h"
#include "host/testing/timer.h"
#include "host/window.h"
#include "multiplayer/chat.h"
#include "multiplayer/messages.h"
#include "multiplayer/session.h"
#include "multiplayer/slashCommands.h"
#include "multiplayer/transport.h"

namespace netTest {

namespace {

std::vector<SeenFrame>& SeenFrames() {
  static std::vector<SeenFrame> seen;
  return seen;
}

// Copies the payload, so a recorded frame stays valid after the caller reuses its buffer.
void Record(BYTE kind, const BYTE* payload, DWORD length, int connection) {
  SeenFrames().push_back({connection, kind, Bytes(payload, payload + length)});
}

// `ip` must already be in network byte order, as inet_addr returns it, while `port` is in host
// order and is swapped here.
sockaddr_in Address(ULONG ip, unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = ip;
  return a;
}

}  // namespace

// The header is the kind byte and a four-byte length, low byte first: 300 goes out as 2C 01 00 00.
// Any negative `declaredLength` selects the real payload size; another value changes only the
// header, so a frame can claim more or less than it carries.
Bytes Frame(BYTE kind, const Bytes& payload, long long declaredLength) {
  const DWORD length =
      declaredLength >= 0 ? static_cast<DWORD>(declaredLength) : static_cast<DWORD>(payload.size());
  Bytes frame{kind, static_cast<BYTE>(length), static_cast<BYTE>(length >> 8),
              static_cast<BYTE>(length >> 16), static_cast<BYTE>(length >> 24)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Values wrap at 256: `first` 250 with `count` 8 gives 250 to 255, then 0 and 1.
Bytes Counting(int count, BYTE first) {
  Bytes bytes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(first + i);
  return bytes;
}

void WatchFrames() { netFrameHandler = Record; }
void StopWatching() { netFrameHandler = HandleNetMessage; }
const std::vector<SeenFrame>& Seen() { return SeenFrames(); }
void ClearSeen() { SeenFrames().clear(); }

void AppendReceived(int connection, const Bytes& bytes) {
  if (bytes.empty()) return;
  // A fatal assertion returns from this function only: the buffer stays untouched and the caller
  // runs on.
  ASSERT_LE(recvLength[connection] + static_cast<int>(bytes.size()), NET_RECV_BUFFER_SIZE);
  std::memcpy(recvBuffer[connection] + recvLength[connection], bytes.data(), bytes.size());
  recvLength[connection] += static_cast<int>(bytes.size());
}

void ResetNetState() {
  // The installed handler is held across the session and transport resets, so a test that is
  // watching frames keeps watching after a reset in mid-test.
  const auto handler = netFrameHandler;
  ResetSession();
  ResetTransport();
  netFrameHandler = handler;
  ResetSendQueue();
  ResetSlashCommands();
  ResetSessionMessages();
  ResetActors();
  ResetChat();
  ResetMainMenu();
}

bool DispatchOne() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT counts as a message taken but is not dispatched, so a pump loop runs on past it.
  if (msg.message == WM_QUIT) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

// `done` is tested before each dispatch and once more after the last, so it runs up to `passes` +
// 1 times and at least once even with `passes` 0. The peers' conditions do their socket reads
// inside it.
bool PumpUntil(const std::function<bool()>& done, int passes) {
  for (int i = 0; i < passes; ++i) {
    if (done()) return true;
    DispatchOne();
    Sleep(1);
  }
  return done();
}

void PumpFor(int passes) {
  for (int i = 0; i < passes; ++i) {
    DispatchOne();
    Sleep(1);
  }
}

RawPeer::RawPeer() {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
}

// The sockets are closed while this peer's WinSock start still holds; each start needs its own
// cleanup.
RawPeer::~RawPeer() {
  Close();
  WSACleanup();
}

void RawPeer::Connect(unsigned short port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(socket_, INVALID_SOCKET);
  const sockaddr_in a = Address(inet_addr("127.0.0.1"), port);
  // The socket has to be nonblocking already: connect must report WSAEWOULDBLOCK at once, since a
  // blocking call would stall the thread that also runs the game. On return the connection is only
  // under way.
  ASSERT_EQ(::connect(socket_, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

void RawPeer::Listen(unsigned short port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(listener_, INVALID_SOCKET);
  const sockaddr_in a = Address(INADDR_ANY, port);
  ASSERT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
  ASSERT_EQ(::listen(listener_, 5), 0);
}

bool RawPeer::AcceptOne(int passes) {
  return PumpUntil(
      [this] {
        // A failed accept counts as "nobody yet" and is tried again on the next pass. The listener
        // stays open after a success.
        const SOCKET s = ::accept(listener_, nullptr, nullptr);
        if (s == INVALID_SOCKET) return false;
        socket_ = s;
        return true;
      },
      passes);
}

bool RawPeer::WaitConnected(int passes) {
  return PumpUntil(
      [this] {
        const sockaddr_in a = Address(inet_addr("127.0.0.1"), 2345);
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
        // Calling connect again on a pending socket is the probe: its return value is ignored, and
        // WSAEISCONN means the connection is made.
        return WSAGetLastError() == WSAEISCONN;
      },
      passes);
}

void RawPeer::Send(const Bytes& bytes) {
  ASSERT_EQ(SendNetBytes(socket_, bytes.data(), static_cast<int>(bytes.size())),
            static_cast<int>(bytes.size()));
}

Bytes RawPeer::ReceiveNow() {
  Bytes got;
  char chunk[4096];
  for (;;) {
    const int n = ::recv(socket_, chunk, sizeof(chunk), 0);
    // Nothing waiting, an orderly close and an error all end the loop alike, so an empty result
    // does not tell them apart; SeesClosed does.
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

// May return more than `count` bytes, since each read takes everything waiting, or fewer when the
// passes run out.
Bytes RawPeer::Receive(std::size_t count, int passes) {
  Bytes got;
  PumpUntil(
      [&] {
        const Bytes more = ReceiveNow();
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= count;
      },
      passes);
  return got;
}

bool RawPeer::SeesClosed(int passes) {
  return PumpUntil(
      [this] {
        char chunk[256];
        // Data that arrives before the close is read and thrown away, so collect anything still
        // wanted first.
        const int n = ::recv(socket_, chunk, sizeof(chunk), 0);
        return n == 0 || (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK);
      },
      passes);
}

void RawPeer::Close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  // Clearing both handles makes a second Close, such as the destructor's, do nothing.
  socket_ = listener_ = INVALID_SOCKET;
}

Bytes Ints(const std::vector<std::int32_t>& values) {
  Bytes bytes;
  for (const std::int32_t v : values) {
    // Shifting the unsigned value keeps negative numbers well defined: -2 becomes FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
  }
  return bytes;
}

// The record is 84 bytes, with the sender at offset 80. Text of 80 characters or more is cut to
// fill its field and leaves no terminating zero.
Bytes TextRecord(const std::string& text, std::int32_t sender) {
  Bytes record(80, 0);
  std::memcpy(record.data(), text.data(), text.size() < 80 ? text.size() : 80);
  const Bytes s = Ints({sender});
  record.insert(record.end(), s.begin(), s.end());
  return record;
}

Bytes IntFrame(BYTE kind, const std::vector<std::int32_t>& values) { return Frame(kind, Ints(values)); }
Bytes TextFrame(const std::string& text, std::int32_t sender) {
  return Frame(20, TextRecord(text, sender));
}

std::vector<WireFrame> CutFrames(const Bytes& stream) {
  std::vector<WireFrame> frames;
  std::size_t at = 0;
  // `at` never passes the end, so these unsigned subtractions cannot wrap. With 12 bytes and a
  // first length of 2, the frame ends at 7; the 5 bytes left form a header, which yields a frame
  // only if its length is 0.
  while (stream.size() - at >= 5) {
    const std::uint32_t length = static_cast<std::uint32_t>(stream[at + 1]) |
                                 (static_cast<std::uint32_t>(stream[at + 2]) << 8) |
                                 (static_cast<std::uint32_t>(stream[at + 3]) << 16) |
                                 (static_cast<std::uint32_t>(stream[at + 4]) << 24);
    if (stream.size() - at - 5 < length) break;
    frames.push_back({stream[at], Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at + 5),
                                        stream.begin() + static_cast<std::ptrdiff_t>(at + 5 + length))});
    at += 5 + length;
  }
  return frames;
}

void ScriptedPeer::Service() {
  if (socket() == INVALID_SOCKET) return;
  const Bytes got = ReceiveNow();
  if (got.empty()) return;
  raw.insert(raw.end(), got.begin(), got.end());
  pending_.insert(pending_.end(), got.begin(), got.end());
  const std::vector<WireFrame> cut = CutFrames(pending_);
  std::size_t used = 0;
  for (const WireFrame& f : cut) used += 5 + f.payload.size();
  // The finished frames leave `pending_` before any callback runs, so a callback that leads back
  // into Service finds just the unfinished tail and no frame is cut twice.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  for (const WireFrame& f : cut) {
    frames.push_back(f);
    // The callback gets the frame from the local list, which stays valid even if `frames` grows
    // meanwhile.
    if (onFrame) onFrame(*this, f);
  }
}

void ScriptedPeer::Ack(std::int32_t value) { Send(IntFrame(23, {value})); }

bool ScriptedPeer::AwaitFrames(std::size_t count, int passes) {
  return PumpUntil(
      [&] {
        Service();
        return frames.size() >= count;
      },
      passes);
}

void AnswerLikeAClient(ScriptedPeer& peer, const WireFrame& frame) {
  switch (frame.kind) {
    case 16:  // the map name starts a new file
      peer.mapLines = 0;
      peer.Ack(1);
      break;
    case 19:
      // The count goes up before the answer, so the first line after a map name is answered with
      // 101.
      peer.Ack(100 + ++peer.mapLines);
      break;
    case 13:
    case 21:
    case 30:
      peer.Ack(1);
      break;
    default:
      break;
  }
}

namespace {

// Carries on from one FakeAckClock to the next, so time never jumps back between them; `fakeSlept`
// starts again at 0.
DWORD fakeNow = 1000000;
DWORD fakeSlept = 0;
std::vector<ScriptedPeer*> fakePeers;
FakeAckClock* fakeClock = nullptr;

// Time moves first, so peers and `onSleep` already see the later clock. The loop walks `fakePeers`
// directly, so a peer's callback must not call Serve.
void FakeSleep(DWORD ms) {
  fakeNow += ms;
  fakeSlept += ms;
  for (ScriptedPeer* peer : fakePeers) peer->Service();
  if (fakeClock != nullptr && fakeClock->onSleep) fakeClock->onSleep();
}

}  // namespace

// One instance at a time: the peer list and the current clock are shared, and a second instance
// would clear them for the first.
FakeAckClock::FakeAckClock() : savedClock_(host::clockSource), savedSleep_(host::sleepSource) {
  fakeSlept = 0;
  fakePeers.clear();
  fakeClock = this;
  host::clockSource = Now;
  host::sleepSource = FakeSleep;
}

FakeAckClock::~FakeAckClock() {
  host::clockSource = savedClock_;
  host::sleepSource = savedSleep_;
  fakePeers.clear();
  fakeClock = nullptr;
}

// Keeps a pointer only, so the peer must outlive every sleep made under this clock.
void FakeAckClock::Serve(ScriptedPeer& peer) { fakePeers.push_back(&peer); }
DWORD FakeAckClock::Now() { return fakeNow; }
DWORD FakeAckClock::Slept() { return fakeSlept; }

void NetFixture::SetUp() {
  host::ResetWindowing();
  host::ResetSockets();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.lpszClassName = "WINXCLASS";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  mainWindow = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mainWindow, nullptr);
  DisplayFixture::SetUp();
  host::SetPortVirtualisation(true);
  ResetNetState();
  ClearSeen();
  WatchFrames();
}

void NetFixture::TearDown() {
  // ResetNetState keeps whatever handler it finds, so the game's own has to be put back
  // explicitly. GoogleTest runs TearDown even when an assertion in SetUp failed, so these steps
  // may meet a half-built fixture.
  StopWatching();
  ClearSeen();
  ResetNetState();
  host::ResetSockets();
  host::SetPortVirtualisation(false);
  DisplayFixture::TearDown();
  host::ResetWindowing();
  ResetModes();
}

}  // namespace netTest
