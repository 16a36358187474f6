// Shared pieces of the network tests: frames built by hand, the frames the
// transport handed on, peers driven straight through the WinSock calls on
// loopback, and a fixture with the game window (so socket events travel as
// window messages to GameWindowProc) and the display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/winsock.h"
#include "tests/testSupport.h"

namespace netTest {

using Bytes = std::vector<BYTE>;

// A frame as it goes on the wire; `declaredLength` overrides the length
// field when it is not -1.
Bytes Frame(BYTE kind, const Bytes& payload, long long declaredLength = -1);
Bytes Concat(const std::vector<Bytes>& parts);
// `count` bytes counting up from `first`.
Bytes Counting(int count, BYTE first = 1);

// One frame the transport handed on (in place of HandleNetMessage).
struct SeenFrame {
  int connection;
  BYTE kind;
  Bytes payload;
};
// The frames seen since the last ClearSeen: WatchFrames has the transport
// hand them here instead of to HandleNetMessage, StopWatching gives them
// back to it.
void WatchFrames();
void StopWatching();
const std::vector<SeenFrame>& Seen();
void ClearSeen();

// Puts bytes into a connection's receive buffer as a read would.
void AppendReceived(int connection, const Bytes& bytes);

// Puts the session, the transport, the send queue, the session messages,
// the player slots, the chat and the menu pages back to their start,
// through their own resets (the frames stay where WatchFrames or
// StopWatching sent them).
void ResetNetState();

// One pass of the frame loop's message step: takes at most one message and
// dispatches it. Returns whether one was taken.
bool DispatchOne();
// Dispatches messages, one per pass, sleeping 1 ms between passes, until
// `done` holds or `passes` passes have run. Returns whether `done` held.
bool PumpUntil(const std::function<bool()>& done, int passes = 3000);
// Dispatches whatever arrives within `passes` passes.
void PumpFor(int passes);

// A peer on loopback, driven straight through the WinSock calls and never
// selected, so its sockets post no messages. It holds a WinSock start of its
// own, so the game's cleanup does not end it.
class RawPeer {
 public:
  RawPeer();
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Starts a connection to 127.0.0.1 on the (virtual) port.
  void Connect(unsigned short port = 2345);
  // Listens on 0.0.0.0 on the (virtual) port.
  void Listen(unsigned short port = 2345);
  // Takes one pending connection, pumping the game meanwhile; the accepted
  // connection becomes this peer's. Returns whether one came.
  bool AcceptOne(int passes = 3000);
  // Pumps the game until the connection is made.
  bool WaitConnected(int passes = 3000);
  // Sends every byte (the partial-send rule).
  void Send(const Bytes& bytes);
  // Reads what has arrived, pumping the game meanwhile, until `count` bytes
  // came or `passes` passes ran.
  Bytes Receive(std::size_t count, int passes = 3000);
  // Whatever is waiting now, without pumping.
  Bytes ReceiveNow();
  // Pumps until the peer sees the other end close (recv 0 or a reset).
  bool SeesClosed(int passes = 3000);
  void Close();

  SOCKET socket() const { return socket_; }
  SOCKET listener() const { return listener_; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  SOCKET listener_ = INVALID_SOCKET;
};

// Payload pieces: signed 32-bit little-endian integers; a MSG_TEXT record of
// a text (zero-filled to 80 bytes) and a sender.
Bytes Ints(const std::vector<std::int32_t>& values);
Bytes TextRecord(const std::string& text, std::int32_t sender);
// A frame of integers, and a MSG_TEXT frame.
Bytes IntFrame(BYTE kind, const std::vector<std::int32_t>& values);
Bytes TextFrame(const std::string& text, std::int32_t sender);

// A frame as a peer received it.
struct WireFrame {
  BYTE kind;
  Bytes payload;
  bool operator==(const WireFrame&) const = default;
};
// The frames in a byte stream, in order; a trailing partial frame is left
// out.
std::vector<WireFrame> CutFrames(const Bytes& stream);

// A peer with a script: Service reads what has arrived, cuts it into
// frames and hands each to `onFrame`, which may answer. Every byte and
// frame it received is kept.
class ScriptedPeer : public RawPeer {
 public:
  std::function<void(ScriptedPeer&, const WireFrame&)> onFrame;
  Bytes raw;
  std::vector<WireFrame> frames;
  int mapLines = 0;  // map lines since the last map name (AnswerLikeAClient)

  void Service();
  // Sends MSG_ACK with the value.
  void Ack(std::int32_t value);
  // Pumps the game and services the peer until `count` frames came.
  bool AwaitFrames(std::size_t count, int passes = 3000);

 private:
  Bytes pending_;
};

// Answers every acknowledged kind as a client does: 1 for setups, the map
// name, the welcome and quit notices, 100 + n for the n-th map line.
void AnswerLikeAClient(ScriptedPeer& peer, const WireFrame& frame);

// The clock while a test runs (timeGetTime and Sleep): time passes only
// when something sleeps, and every sleep lets the scripted peers answer, so
// the acknowledged sends' waits of seconds run at once.
class FakeAckClock {
 public:
  FakeAckClock();
  ~FakeAckClock();
  FakeAckClock(const FakeAckClock&) = delete;
  FakeAckClock& operator=(const FakeAckClock&) = delete;
  void Serve(ScriptedPeer& peer);
  // Called on every sleep, after the peers were served.
  std::function<void()> onSleep;
  static DWORD Now();
  static DWORD Slept();

 private:
  DWORD (*savedClock_)();
  void (*savedSleep_)(DWORD);
};

// The display (DisplayFixture), the game window registered with
// GameWindowProc as mainWindow, virtual ports, fresh transport state, and
// the frame watcher; every socket is closed again afterwards.
class NetFixture : public testSupport::DisplayFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace netTest
