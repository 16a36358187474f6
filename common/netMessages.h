// The outgoing side of the multiplayer messages, low enough for every layer
// that reports an event: the frame format, the message kinds, the kill
// causes, the one send queue and the senders that only encode their
// arguments into it. The transport (multiplayer/transport) flushes the queue
// to the peers and owns the sockets and the receive side.
//
// Senders that read a record of a higher layer live beside that record:
// those of players, enemies and hatchets in game/actorMessages, those of the
// hill and the flag in multiplayer/hills.
#pragma once

#include <cstdint>

#include "host/winTypes.h"

// One message on the wire: kind (1 byte), payload length (4 bytes,
// little-endian, unsigned), then the payload. Frames follow one another on
// the stream with nothing between them.
struct NetFrame {
  BYTE kind;
  DWORD length;
  const BYTE* payload;
};
constexpr int netHeaderSize = 5;

// The message kinds; every other kind value has no handler.
enum MessageKind : BYTE {
  MSG_MOVE_TARGET = 2,
  MSG_BOMB_DROPPED = 3,
  MSG_HOLE_DUG = 5,
  MSG_ROPE_CAUGHT = 6,
  MSG_GAME_PHASE = 9,
  MSG_ENEMY_STATE = 10,
  MSG_KILL = 11,
  MSG_BOMB_IGNITE = 12,
  MSG_PLAYER_SETUP = 13,
  MSG_MATCH_RESULT = 15,
  MSG_MAP_NAME = 16,
  MSG_POSITION_JUMP = 17,
  MSG_ENEMY_FELL = 18,
  MSG_MAP_LINE = 19,
  MSG_TEXT = 20,
  MSG_QUIT_NOTICE = 21,
  MSG_ACK = 23,
  MSG_GOLD_EVENT = 26,
  MSG_HILL_STATE = 28,
  MSG_FLAG_STATE = 29,
  MSG_WELCOME = 30,
  MSG_POWERUP = 31,
  MSG_HATCHET_THROWN = 32,
};

// The cause carried by MSG_KILL.
enum KillCause {
  KILL_BY_TILE = 0,       // an enemy on a kill tile (sent by the host); killer 0
  KILL_BY_PLAYER = 1,     // caught in the killer's hole, its right-hand dig or hatchet
  KILL_SELF = 2,          // own hole or bomb, a kill tile, the self-kill key; killer 0
  KILL_BY_ENEMY = 3,      // an enemy or an enemy's bomb; killer 0
  KILL_BY_BOMB = 5,       // another player's bomb; the killer is its owner
  KILL_BY_ICE_BLOCK = 6,  // crushed by an ice block; killer 0
  KILL_BY_LEFT_DIG = 9,   // an enemy killed by the killer's left-hand dig
};

// The MSG_TEXT payload: at most 79 characters and the NUL, and the sending
// instance's localPlayerIndex. The whole 84-byte record is always sent.
struct ChatTextRecord {
  char text[80];
  std::int32_t sender;
};
static_assert(sizeof(ChatTextRecord) == 84, "the text record is a wire format");

// The flush target that means every connected client.
constexpr int FLUSH_ALL_CLIENTS = 4;

constexpr int NET_SEND_QUEUE_SIZE = 2000;

// Whole frames waiting to go out, in the order queued; one queue for every
// peer.
extern BYTE sendQueue[NET_SEND_QUEUE_SIZE];
extern int sendQueueLength;

// Appends one frame (a copy of `length` payload bytes) to the send queue.
// A frame that does not fit in the room left has what is queued sent first,
// as the frame loop's own flush would (FlushPassQueue); if it still does not
// fit (a host with no client connected keeps its queue, or the frame is
// larger than the whole queue) the frame is dropped.
void QueueNetMessage(BYTE kind, const void* payload, DWORD length);

// The queue emptied.
void ResetSendQueue();

// Payload integers are signed 32-bit little-endian values.
void PutInt32LE(BYTE* at, std::int32_t value);
std::int32_t GetInt32LE(const BYTE* at);

// Queues a frame whose payload is `count` integers, in order.
void QueueIntMessage(BYTE kind, const std::int32_t* values, int count);

// The longest text a MSG_TEXT carries; a longer one is cut.
constexpr int CHAT_TEXT_MAX = 79;

// Senders of plain values. Each queues one frame and returns at once; in a
// game without a session the frame reaches no peer (the next flush finds no
// connection and discards it).
void SendPowerupEvent(int who, int type, int x, int y);
void SendKillEvent(int victim, int cause, int killer);
void SendBombIgnite(int bombSlot);
void SendGoldEvent(int x, int y, int code);
void SendGamePhase(int code);
void SendRoundResult(int code);
// A ChatTextRecord of the text (cut to 79 characters, the rest of the field
// zero) and localPlayerIndex.
void SendTextMessage(const char* text);
