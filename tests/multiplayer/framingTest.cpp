// Cutting received bytes into frames, and the send queue, without sockets:
// the bytes are put into the receive buffers as a read would, and the
// transport is asked to handle what they hold (read switch 0).
#include <gtest/gtest.h>

#include <cstring>

#include "common/modes.h"
#include "game/actor.h"
#include "host/testing/winsock.h"
#include "multiplayer/transport.h"
#include "tests/multiplayer/netTestSupport.h"

namespace {

using netTest::Bytes;
using netTest::Concat;
using netTest::Counting;
using netTest::Frame;
using netTest::Seen;

// Used to check that bytes beyond the stored length are zero, not merely ignored. A count of 0
// gives true.
bool AllZero(const BYTE* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// The buffers, the queue and the sockets are globals, so they are reset on both sides of each
// test. Handled frames are recorded while the watch is on, and Seen() keeps growing within a test,
// so later checks count from its start.
class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    netTest::ResetNetState();
    netTest::ClearSeen();
    netTest::WatchFrames();
    netIsHost = 1;  // buffers 1-3 are the host's slots
  }
  void TearDown() override {
    netTest::StopWatching();
    netTest::ClearSeen();
    netTest::ResetNetState();
    host::ResetSockets();
  }
};

TEST_F(FramingTest, SeveralFramesInOneReadAreHandledInOrderAndTheUsedUpBufferIsCleared) {
  const Bytes move = Counting(20);
  const Bytes phase{1, 0, 0, 0};
  // A frame is one byte of kind, four of length and then the payload, so these take 25, 9 and 6
  // bytes.
  netTest::AppendReceived(1, Concat({Frame(2, move), Frame(9, phase), Frame(30, {0})}));

  // The result is 0 when at least one frame was handled and 1 when none was. Bytes still waiting
  // do not change it.
  EXPECT_EQ(ReceiveNetMessages(0, 1), 0);
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen()[0].kind, 2);
  EXPECT_EQ(Seen()[0].payload, move);
  EXPECT_EQ(Seen()[0].connection, 1);
  EXPECT_EQ(Seen()[1].kind, 9);
  EXPECT_EQ(Seen()[1].payload, phase);
  EXPECT_EQ(Seen()[2].kind, 30);
  EXPECT_EQ(Seen()[2].payload, Bytes{0});
  // The last frame used the buffer up exactly: it is cleared.
  EXPECT_EQ(recvLength[1], 0);
  EXPECT_TRUE(AllZero(recvBuffer[1], NET_RECV_BUFFER_SIZE));
}

TEST_F(FramingTest, AFrameSplitAcrossReadsIsHandledWhenTheReadThatCompletesItArrives) {
  // This frame is 89 bytes long and arrives as 3, 37 and 49 bytes, the last piece together with 7
  // bytes of the next frame.
  const Bytes first = Frame(20, Counting(84));
  const Bytes second = Frame(5, Counting(16, 100));

  netTest::AppendReceived(1, Bytes(first.begin(), first.begin() + 3));  // part of the header
  EXPECT_EQ(ReceiveNetMessages(0, 1), 1);
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(recvLength[1], 3);

  netTest::AppendReceived(1, Bytes(first.begin() + 3, first.begin() + 40));  // header and some payload
  EXPECT_EQ(ReceiveNetMessages(0, 1), 1);
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(recvLength[1], 40);

  // The rest of the first frame and the start of the second.
  netTest::AppendReceived(1, Concat({Bytes(first.begin() + 40, first.end()),
                                     Bytes(second.begin(), second.begin() + 7)}));
  // Returns 0 although 7 bytes are left over: one frame was completed, and the rest waits for the
  // next read.
  EXPECT_EQ(ReceiveNetMessages(0, 1), 0);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].kind, 20);
  EXPECT_EQ(Seen()[0].payload, Counting(84));
  // What follows the handled frame moved to the start; nothing lies past it.
  ASSERT_EQ(recvLength[1], 7);
  EXPECT_EQ(Bytes(recvBuffer[1], recvBuffer[1] + 7), Bytes(second.begin(), second.begin() + 7));
  // Clearing behind the moved bytes keeps remains of the old frame from lying beyond the stored
  // length.
  EXPECT_TRUE(AllZero(recvBuffer[1] + 7, NET_RECV_BUFFER_SIZE - 7));

  netTest::AppendReceived(1, Bytes(second.begin() + 7, second.end()));
  EXPECT_EQ(ReceiveNetMessages(0, 1), 0);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[1].kind, 5);
  EXPECT_EQ(Seen()[1].payload, Counting(16, 100));
  EXPECT_EQ(recvLength[1], 0);
}

TEST_F(FramingTest, ALengthNear2To32IsNeverTakenForAShortOne) {
  // 5 + length wraps to 0, 1, 4 and 3 in 32 bits for these.
  for (const DWORD length : {0xFFFFFFFBu, 0xFFFFFFFCu, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u}) {
    // The declared length replaces the true one while the payload stays 8 bytes, 13 in all. A
    // 32-bit sum would give 5 + 0xFFFFFFFB = 0, which seems to fit in 13. 0x80000000 covers the
    // other trap, a length that turns negative as a signed int.
    const Bytes bytes = Frame(2, Counting(8), length);
    EXPECT_FALSE(ReadNetFrame(bytes.data(), static_cast<int>(bytes.size()), nullptr)) << length;
  }
}

TEST_F(FramingTest, AFrameOfLengthZeroIsHandledWithAnEmptyPayload) {
  // Such a frame is just its five header bytes. Reading must still move on by those five, or the
  // frame behind it would never be reached.
  netTest::AppendReceived(3, Concat({Frame(7, {}), Frame(8, {42})}));
  EXPECT_EQ(ReceiveNetMessages(0, 3), 0);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0].kind, 7);
  EXPECT_TRUE(Seen()[0].payload.empty());
  EXPECT_EQ(Seen()[1].payload, Bytes{42});
}

TEST_F(FramingTest, APartialHeaderWaits) {
  // Four bytes are the kind and three of the four length bytes, one short of a header, so the
  // length can't be read yet.
  netTest::AppendReceived(1, {2, 20, 0, 0});
  EXPECT_EQ(ReceiveNetMessages(0, 1), 1);
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(recvLength[1], 4);
}

TEST_F(FramingTest, EachSlotKeepsItsOwnBytes) {
  const Bytes partial = Frame(2, Counting(20));
  // Slot 1 holds 12 of its 25 bytes while slot 2 receives a whole frame. Handling slot 2 must
  // neither use nor move them.
  netTest::AppendReceived(1, Bytes(partial.begin(), partial.begin() + 12));
  netTest::AppendReceived(2, Frame(9, {3, 0, 0, 0}));
  EXPECT_EQ(ReceiveNetMessages(0, 2), 0);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].connection, 2);
  EXPECT_EQ(recvLength[1], 12);
  EXPECT_EQ(Bytes(recvBuffer[1], recvBuffer[1] + 12), Bytes(partial.begin(), partial.begin() + 12));

  netTest::AppendReceived(1, Bytes(partial.begin() + 12, partial.end()));
  EXPECT_EQ(ReceiveNetMessages(0, 1), 0);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[1].payload, Counting(20));
}

TEST_F(FramingTest, AClientUsesItsOneBufferWhateverTheSlot) {
  netIsHost = 0;
  // A client has a single connection, kept in buffer 0. The slot argument, 3 here, is ignored, and
  // the frame is reported for connection 0.
  netTest::AppendReceived(0, Frame(9, {1, 0, 0, 0}));
  EXPECT_EQ(ReceiveNetMessages(0, 3), 0);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].connection, 0);
  EXPECT_EQ(recvLength[0], 0);
}

TEST_F(FramingTest, AHostIgnoresASlotOutsideOneToThree) {
  netTest::AppendReceived(0, Frame(9, {1, 0, 0, 0}));
  // The last value is the smallest int, written as a difference because its plain literal would
  // not fit in an int.
  for (const int slot : {0, 4, -1, 99, -2147483647 - 1}) {
    // Tried with the read switch on and off, since a bad slot has to be turned away before it is
    // used as an index in either case.
    EXPECT_EQ(ReceiveNetMessages(1, slot), 1) << slot;
    EXPECT_EQ(ReceiveNetMessages(0, slot), 1) << slot;
  }
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(recvLength[0], 9);  // buffer 0 is not the host's
}

// A full buffer alone is no reason to drop the connection: as long as it holds complete frames,
// handling them empties it.
TEST_F(FramingTest, ABufferFilledUpExactlyByFramesIsHandledWhole) {
  // Frames of 1000 bytes each (5 + 995) fill all 20000 bytes.
  for (int i = 0; i < 20; ++i) netTest::AppendReceived(1, Frame(static_cast<BYTE>(i), Counting(995)));
  ASSERT_EQ(recvLength[1], NET_RECV_BUFFER_SIZE);
  clientSockets[1] = 12345;  // not a socket; must not be closed or replaced
  EXPECT_EQ(ReceiveNetMessages(0, 1), 0);
  EXPECT_EQ(Seen().size(), 20u);
  EXPECT_EQ(recvLength[1], 0);
  EXPECT_EQ(clientSockets[1], 12345u);
}

TEST_F(FramingTest, AHeaderDeclaringMoreThanTheBufferHoldsClosesThatConnectionAtOnce) {
  WSADATA data;
  // Winsock refuses to create sockets before it has been started; WSACleanup at the end balances
  // this call.
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  netTest::AppendReceived(1, Frame(9, {1, 0, 0, 0}));  // another slot's bytes stay
  for (const DWORD length : {NET_MAX_PAYLOAD + 1, 0x80000000u, 0xFFFFFFFBu, 0xFFFFFFFFu}) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(s, INVALID_SOCKET);
    clientSockets[2] = s;
    // The header alone is enough: the stream could never move on.
    netTest::AppendReceived(2, Bytes{2, static_cast<BYTE>(length), static_cast<BYTE>(length >> 8),
                                     static_cast<BYTE>(length >> 16), static_cast<BYTE>(length >> 24)});
    // No frame was handled, so the result is 1, the same as for a partial frame. The closed socket
    // and the emptied buffer are what tell the two apart.
    EXPECT_EQ(ReceiveNetMessages(0, 2), 1) << length;
    EXPECT_TRUE(Seen().empty()) << length;
    EXPECT_EQ(clientSockets[2], INVALID_SOCKET) << length;
    EXPECT_EQ(recvLength[2], 0) << length;
    EXPECT_TRUE(AllZero(recvBuffer[2], NET_RECV_BUFFER_SIZE)) << length;
    // Closing the saved handle again must fail with WSAENOTSOCK. This shows the socket was really
    // closed and not just forgotten in the table.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR) << length;  // already closed
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  }
  EXPECT_EQ(recvLength[1], 9);

  // The frames before such a header are handled; the largest frame that
  // fits is handled.
  clientSockets[2] = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // A payload of exactly NET_MAX_PAYLOAD is accepted and the connection stays open; the loop above
  // showed that one byte more closes it.
  netTest::AppendReceived(2, Concat({Frame(3, Bytes(NET_MAX_PAYLOAD, 1))}));
  EXPECT_EQ(ReceiveNetMessages(0, 2), 0);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].payload.size(), NET_MAX_PAYLOAD);
  EXPECT_NE(clientSockets[2], INVALID_SOCKET);
  netTest::AppendReceived(2, Concat({Frame(9, {1, 0, 0, 0}), Frame(2, {}, NET_MAX_PAYLOAD + 1)}));
  // Returns 0 even though the connection is closed in the same call, because the frame in front of
  // the bad header was handled first.
  EXPECT_EQ(ReceiveNetMessages(0, 2), 0);
  EXPECT_EQ(Seen().size(), 2u);
  EXPECT_EQ(clientSockets[2], INVALID_SOCKET);
  WSACleanup();
}

TEST_F(FramingTest, RandomBytesInRandomPiecesNeverOverrunTheBuffer) {
  // A fixed seed gives the same bytes and pieces on every run, so a failing round can be repeated.
  unsigned int seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // Drops the lowest eight bits, which repeat after short cycles in a generator of this kind,
    // and keeps the 24 above them.
    return (seed >> 8) & 0xFFFFFFu;
  };
  for (int round = 0; round < 2000; ++round) {
    const int slot = 1 + static_cast<int>(next() % 3);
    Bytes piece(next() % 300);
    for (BYTE& b : piece) b = static_cast<BYTE>(next());
    // Often a small length, so that frames complete; sometimes any length.
    if (piece.size() >= 5 && next() % 2 == 0) {
      const DWORD length = next() % 64;
      // A length below 64 fits in the first, lowest byte; the other three have to be zero or the
      // random bytes there would make it huge.
      piece[1] = static_cast<BYTE>(length);
      piece[2] = piece[3] = piece[4] = 0;
    }
    const int room = NET_RECV_BUFFER_SIZE - recvLength[slot];
    // Cuts the piece to the room left, as a read into the buffer would, so the test itself never
    // writes past the end.
    if (static_cast<int>(piece.size()) > room) piece.resize(static_cast<std::size_t>(room));
    netTest::AppendReceived(slot, piece);
    ReceiveNetMessages(0, slot);
    ASSERT_GE(recvLength[slot], 0);
    // Strictly less, because a buffer can't stay full: a frame that fits has been handled by then,
    // and a header declaring more than fits empties the buffer.
    ASSERT_LT(recvLength[slot], NET_RECV_BUFFER_SIZE);
    ASSERT_TRUE(AllZero(recvBuffer[slot] + recvLength[slot],
                        static_cast<std::size_t>(NET_RECV_BUFFER_SIZE - recvLength[slot])));
    // Whatever waits is an incomplete frame.
    ASSERT_FALSE(ReadNetFrame(recvBuffer[slot], recvLength[slot], nullptr));
  }
  // Without handled frames the checks above would prove little, so at least one must have come
  // through.
  EXPECT_FALSE(Seen().empty());
}

TEST_F(FramingTest, ReadNetFrameGivesKindLengthAndPayload) {
  const Bytes bytes = Frame(31, Counting(16));
  NetFrame frame{};
  ASSERT_TRUE(ReadNetFrame(bytes.data(), static_cast<int>(bytes.size()), &frame));
  EXPECT_EQ(frame.kind, 31);
  EXPECT_EQ(frame.length, 16u);
  // The payload points into the caller's bytes, just behind the five-byte header. Nothing is
  // copied, so it is valid only as long as those bytes are.
  EXPECT_EQ(frame.payload, bytes.data() + 5);
  // One missing payload byte is enough for a refusal. The calls below cover a short header, a
  // negative count and a null pointer paired with a positive count.
  EXPECT_FALSE(ReadNetFrame(bytes.data(), static_cast<int>(bytes.size()) - 1, &frame));
  EXPECT_FALSE(ReadNetFrame(bytes.data(), 4, &frame));
  EXPECT_FALSE(ReadNetFrame(bytes.data(), -5, &frame));
  EXPECT_FALSE(ReadNetFrame(nullptr, 100, &frame));
}

// Takes over the fixture unchanged, including its host role, so a test that needs a client has to
// clear netIsHost itself.
class SendQueueTest : public FramingTest {};

TEST_F(SendQueueTest, QueueingWritesKindLittleEndianLengthAndACopyOfThePayload) {
  BYTE payload[20];
  for (int i = 0; i < 20; ++i) payload[i] = static_cast<BYTE>(0xA0 + i);
  QueueNetMessage(2, payload, sizeof(payload));
  // Changed after queueing: the expected bytes below still begin with 0xA0, so a queue that kept
  // the pointer would fail.
  payload[0] = 0;  // the queue holds its own copy
  // The size is passed explicitly, so a payload that is a single zero byte is still sent as one
  // byte.
  QueueNetMessage(30, "\0", 1);
  EXPECT_EQ(sendQueueLength, 25 + 6);
  EXPECT_EQ(Bytes(sendQueue, sendQueue + 31),
            Concat({Frame(2, [] {
                      Bytes b;
                      for (int i = 0; i < 20; ++i) b.push_back(static_cast<BYTE>(0xA0 + i));
                      return b;
                    }()),
                    Frame(30, {0})}));
}

TEST_F(SendQueueTest, AHostWithNoClientKeepsItsQueueAndDropsWhatNoLongerFits) {
  netIsHost = 1;
  const Bytes payload = Counting(95);
  // Each frame is 5 + 95 = 100 bytes, so twenty fill the queue to its last byte.
  for (int i = 0; i < 20; ++i) QueueNetMessage(20, payload.data(), 95);  // 20 x 100 = 2000
  ASSERT_EQ(sendQueueLength, NET_SEND_QUEUE_SIZE);
  const Bytes before(sendQueue, sendQueue + NET_SEND_QUEUE_SIZE);

  FlushPassQueue();  // no client connected: the frame loop keeps the queue
  EXPECT_EQ(sendQueueLength, NET_SEND_QUEUE_SIZE);
  QueueNetMessage(9, "\1\0\0\0", 4);  // no room, and no one to send to
  // Even without a payload a frame needs five bytes for its header, so this one is dropped too. A
  // frame goes in whole or not at all, and what was queued before stays as it was.
  QueueNetMessage(9, nullptr, 0);
  EXPECT_EQ(sendQueueLength, NET_SEND_QUEUE_SIZE);
  EXPECT_EQ(Bytes(sendQueue, sendQueue + NET_SEND_QUEUE_SIZE), before);
}

TEST_F(SendQueueTest, AFrameLargerThanTheWholeQueueIsDropped) {
  const Bytes big(NET_SEND_QUEUE_SIZE, 1);
  // With the five header bytes this is one byte more than the queue holds.
  QueueNetMessage(19, big.data(), NET_SEND_QUEUE_SIZE - 4);
  // 5 + 0xFFFFFFFF wraps to 4 in 32 bits, so a plain sum would let this frame pass as a tiny one.
  QueueNetMessage(19, big.data(), 0xFFFFFFFFu);
  EXPECT_EQ(sendQueueLength, 0);
  QueueNetMessage(19, big.data(), NET_SEND_QUEUE_SIZE - 5);  // exactly fills it
  EXPECT_EQ(sendQueueLength, NET_SEND_QUEUE_SIZE);
}

TEST_F(SendQueueTest, OutsideASessionTheNextFlushDiscardsTheQueue) {
  // The role decides what a flush without a connection does: a host keeps its queue, while a
  // client loses it.
  netIsHost = 0;
  QueueNetMessage(5, "0123456789abcdef", 16);
  FlushPassQueue();  // target 0: no connection to send to
  EXPECT_EQ(sendQueueLength, 0);
  // The bytes themselves are zeroed, not only the length, so nothing of the dropped frame remains.
  EXPECT_TRUE(AllZero(sendQueue, NET_SEND_QUEUE_SIZE));
  EXPECT_EQ(FlushNetQueue(0), 0);  // an empty queue: nothing to do
}

}  // namespace
