// The transport's cutting of received bytes into frames, fed in arbitrary
// pieces as reads would bring them (never more than the receive buffer has
// room for), and the send queue. The frames handed on must be exactly those
// of a straightforward cut of each connection's whole stream, in order and
// on their own connection; what is left of a partial frame waits in the
// buffer, the rest of which stays zero; a header that declares more than
// the buffer can ever hold cuts the stream there. Every frame handed on is
// queued again and must stand in the send queue as its own bytes.
//
// Input: byte 0: bit 0 as host (bytes come on client slots 1 and 2, piece
// by piece in turn) or as client; byte 1: the number of pieces (1-16); then
// that many piece sizes of 16 bits; then the bytes.
#include <cstring>
#include <string>
#include <vector>

#include "common/netMessages.h"
#include "common/session.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "multiplayer/transport.h"

namespace fuzz {

namespace {

using Bytes = std::string;

struct Frame {
  int connection;
  int kind;
  Bytes payload;
  bool operator==(const Frame&) const = default;
};

std::vector<Frame> seen;

void Record(BYTE kind, const BYTE* payload, DWORD length, int connection) {
  seen.push_back({connection, kind, Bytes(reinterpret_cast<const char*>(payload), length)});
}

std::uint32_t Length(const Bytes& stream, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(stream[at + 1 + i])) << (8 * i);
  return v;
}

// The plain cut of a whole stream.
struct Cut {
  std::vector<Frame> frames;
  std::size_t used = 0;    // bytes of the complete frames
  bool tooLong = false;    // the header at `used` declares more than a buffer holds
};

Cut CutStream(const Bytes& stream, int connection) {
  Cut cut;
  while (stream.size() - cut.used >= netHeaderSize) {
    const std::uint32_t length = Length(stream, cut.used);
    if (length > NET_MAX_PAYLOAD) {
      cut.tooLong = true;
      break;
    }
    if (length > stream.size() - cut.used - netHeaderSize) break;
    cut.frames.push_back({connection, static_cast<unsigned char>(stream[cut.used]),
                          stream.substr(cut.used + netHeaderSize, length)});
    cut.used += netHeaderSize + length;
  }
  return cut;
}

bool ZeroFrom(int connection, int from) {
  for (int i = from; i < NET_RECV_BUFFER_SIZE; ++i) {
    if (recvBuffer[connection][i] != 0) return false;
  }
  return true;
}

struct Connection {
  int number;
  Bytes stream;       // every byte meant for it
  std::size_t given = 0;  // bytes put into its buffer so far
  bool stopped = false;   // its stream was cut: nothing more arrives
};

// Puts up to `count` more bytes into the connection's buffer, as a read
// would, and has the transport handle them; repeats while the piece lasts.
void Deliver(Connection& c, std::size_t count, const Cut& expected) {
  while (count > 0 && !c.stopped && c.given < c.stream.size()) {
    const std::size_t room = static_cast<std::size_t>(NET_RECV_BUFFER_SIZE - recvLength[c.number]);
    FUZZ_CHECK(room > 0, "a receive buffer is full without a complete frame in it");
    if (room == 0) return;
    std::size_t take = count < room ? count : room;
    if (take > c.stream.size() - c.given) take = c.stream.size() - c.given;
    std::memcpy(recvBuffer[c.number] + recvLength[c.number], c.stream.data() + c.given, take);
    recvLength[c.number] += static_cast<int>(take);
    c.given += take;
    count -= take;
    ReceiveNetMessages(0, c.number == 0 ? 1 : c.number);
    // Once the too long header has arrived whole the stream ends there, as
    // the connection would be closed.
    if (expected.tooLong && c.given >= expected.used + netHeaderSize) c.stopped = true;
  }
}

void CheckConnection(const Connection& c, const Cut& expected) {
  std::vector<Frame> mine;
  for (const Frame& frame : seen) {
    if (frame.connection == c.number) mine.push_back(frame);
  }
  FUZZ_CHECK(mine.size() == expected.frames.size(), "connection " + std::to_string(c.number) + ": " +
                                                        std::to_string(mine.size()) + " frames handed on, " +
                                                        std::to_string(expected.frames.size()) + " in the stream");
  FUZZ_CHECK(mine == expected.frames, "connection " + std::to_string(c.number) + ": other frames than the stream's");
  if (expected.tooLong) {
    FUZZ_CHECK(recvLength[c.number] == 0, "a stream cut at a too long header left bytes waiting");
  } else {
    const Bytes left = c.stream.substr(expected.used);
    FUZZ_CHECK(recvLength[c.number] == static_cast<int>(left.size()), "the partial frame left waiting has another size");
    FUZZ_CHECK(std::memcmp(recvBuffer[c.number], left.data(), left.size()) == 0, "the partial frame left waiting differs");
  }
  FUZZ_CHECK(ZeroFrom(c.number, recvLength[c.number]), "bytes past those held are not zero");
}

void CheckQueueing() {
  for (const Frame& frame : seen) {
    const int before = sendQueueLength;
    QueueNetMessage(static_cast<BYTE>(frame.kind), frame.payload.data(), static_cast<DWORD>(frame.payload.size()));
    FUZZ_CHECK(sendQueueLength >= 0 && sendQueueLength <= NET_SEND_QUEUE_SIZE, "the send queue overran");
    const int size = netHeaderSize + static_cast<int>(frame.payload.size());
    if (sendQueueLength == before) continue;  // no room: dropped
    FUZZ_CHECK(sendQueueLength >= size, "the queue grew by less than a frame");
    const BYTE* at = sendQueue + sendQueueLength - size;
    Bytes header(5, '\0');
    header[0] = static_cast<char>(frame.kind);
    for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<char>((frame.payload.size() >> (8 * i)) & 0xFF);
    FUZZ_CHECK(std::memcmp(at, header.data(), 5) == 0 &&
                   std::memcmp(at + 5, frame.payload.data(), frame.payload.size()) == 0,
               "a queued frame does not stand as its bytes");
  }
}

std::string Input(int flags, const std::vector<int>& pieces, const Bytes& bytes) {
  FuzzInputWriter w;
  w.Byte(flags).Byte(static_cast<int>(pieces.size()));
  for (int piece : pieces) w.U16(piece);
  return w.Text(bytes).bytes();
}

}  // namespace

int FuzzFraming(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const bool host = (in.Byte() & 1) != 0;
  const int pieceCount = 1 + in.Byte() % 16;
  std::vector<std::size_t> pieces;
  for (int i = 0; i < pieceCount; ++i) pieces.push_back(in.U16());
  const Bytes bytes = in.Rest();

  netIsHost = host ? 1 : 0;
  netInGame = 1;
  seen.clear();
  const auto savedHandler = netFrameHandler;
  netFrameHandler = Record;

  // The bytes are dealt out piece by piece: to slots 1 and 2 in turn on a
  // host, all to the host connection on a client.
  std::vector<Connection> connections = host ? std::vector<Connection>{{1, {}}, {2, {}}} : std::vector<Connection>{{0, {}}};
  std::vector<std::pair<int, std::size_t>> deals;
  std::size_t at = 0;
  for (std::size_t i = 0; at < bytes.size(); ++i) {
    std::size_t piece = pieces[i % pieces.size()];
    if (piece == 0) piece = 1;
    if (piece > bytes.size() - at) piece = bytes.size() - at;
    Connection& c = connections[i % connections.size()];
    c.stream += bytes.substr(at, piece);
    deals.push_back({static_cast<int>(i % connections.size()), piece});
    at += piece;
  }
  std::vector<Cut> expected;
  for (const Connection& c : connections) expected.push_back(CutStream(c.stream, c.number));
  for (const auto& [index, piece] : deals) {
    Deliver(connections[static_cast<std::size_t>(index)], piece, expected[static_cast<std::size_t>(index)]);
  }
  for (std::size_t i = 0; i < connections.size(); ++i) CheckConnection(connections[i], expected[i]);
  CheckQueueing();

  netFrameHandler = savedHandler;
  return 0;
}

void FramingSeeds(FuzzSeeds& out) {
  ResetForInput();
  // Frames as the game's senders queue them.
  SendGamePhase(1);
  SendKillEvent(-2, KILL_BY_BOMB, 1);
  SendTextMessage("Player 2: /na 1 is Bob");
  SendGoldEvent(64, 128, 3);
  const Bytes queued(reinterpret_cast<const char*>(sendQueue), static_cast<std::size_t>(sendQueueLength));
  out.push_back({"client-whole", Input(0, {4096}, queued)});
  out.push_back({"client-bytewise", Input(0, {1}, queued)});
  out.push_back({"host-split", Input(1, {3, 40, 7, 100}, queued + queued)});
  Bytes empty(5, '\0');
  empty[0] = static_cast<char>(MSG_WELCOME);
  out.push_back({"host-empty-payload", Input(1, {5, 2}, empty + queued)});
  Bytes huge = empty;
  huge[4] = static_cast<char>(0xFF);
  out.push_back({"client-too-long", Input(0, {9, 1}, queued + huge + queued)});
}

}  // namespace fuzz
