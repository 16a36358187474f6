/*
 * Packs game events into frames at the end of one send queue. The integer senders list their
 * values in wire order and go through QueueIntMessage to QueueNetMessage, which makes room, writes
 * the header and copies the payload; SendTextMessage builds its own payload. No socket is touched
 * here: a queue without room is flushed through a hook.
 */
#include "common/netMessages.h"

#include <cstring>

#include "common/hooks.h"
#include "common/session.h"

BYTE sendQueue[NET_SEND_QUEUE_SIZE] = {};
int sendQueueLength = 0;

void PutInt32LE(BYTE* at, std::int32_t value) {
  // Taking the bytes from unsigned bits makes the result independent of the machine's byte order:
  // 300 is stored as 2C 01 00 00.
  const auto bits = static_cast<std::uint32_t>(value);
  at[0] = static_cast<BYTE>(bits);
  at[1] = static_cast<BYTE>(bits >> 8);
  at[2] = static_cast<BYTE>(bits >> 16);
  at[3] = static_cast<BYTE>(bits >> 24);
}

std::int32_t GetInt32LE(const BYTE* at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) |
                             (static_cast<std::uint32_t>(at[1]) << 8) |
                             (static_cast<std::uint32_t>(at[2]) << 16) |
                             (static_cast<std::uint32_t>(at[3]) << 24);
  return static_cast<std::int32_t>(bits);
}

void QueueIntMessage(BYTE kind, const std::int32_t* values, int count) {
  BYTE payload[4 * 8];
  // More than eight integers would overrun the payload buffer, so such a call queues nothing.
  if (count < 0 || count > 8) return;
  for (int i = 0; i < count; ++i) PutInt32LE(payload + 4 * i, values[i]);
  QueueNetMessage(kind, payload, static_cast<DWORD>(4 * count));
}

void QueueNetMessage(BYTE kind, const void* payload, DWORD length) {
  // Above 1995 bytes a payload cannot fit even an empty queue, so it is dropped before a flush is
  // tried.
  if (length > static_cast<DWORD>(NET_SEND_QUEUE_SIZE - netHeaderSize)) return;
  if (payload == nullptr && length > 0) return;
  const auto fits = [length] {
    if (sendQueueLength < 0 || sendQueueLength > NET_SEND_QUEUE_SIZE) return false;
    // Room is signed and tested for below zero first: with 1998 bytes queued it is -3, which as a
    // DWORD would pass for a huge space.
    const int room = NET_SEND_QUEUE_SIZE - sendQueueLength - netHeaderSize;
    return room >= 0 && static_cast<DWORD>(room) >= length;
  };
  if (!fits()) gameHooks.FlushPassQueue();
  // Tested again because the flush may leave the queue as it was; an unset hook does nothing.
  if (!fits()) return;
  BYTE* at = sendQueue + sendQueueLength;
  at[0] = kind;
  PutInt32LE(at + 1, static_cast<std::int32_t>(length));
  if (length > 0) std::memcpy(at + netHeaderSize, payload, length);
  sendQueueLength += netHeaderSize + static_cast<int>(length);
}

void ResetSendQueue() {
  std::memset(sendQueue, 0, sizeof(sendQueue));
  sendQueueLength = 0;
}

void SendPowerupEvent(int who, int type, int x, int y) {
  const std::int32_t values[4] = {who, type, x, y};
  QueueIntMessage(MSG_POWERUP, values, 4);
}

void SendKillEvent(int victim, int cause, int killer) {
  const std::int32_t values[3] = {victim, cause, killer};
  QueueIntMessage(MSG_KILL, values, 3);
}

void SendBombIgnite(int bombSlot) {
  const std::int32_t values[1] = {bombSlot};
  QueueIntMessage(MSG_BOMB_IGNITE, values, 1);
}

void SendGoldEvent(int x, int y, int code) {
  // The code travels first although it is the last argument, so the payload reads code, x, y.
  const std::int32_t values[3] = {code, x, y};
  QueueIntMessage(MSG_GOLD_EVENT, values, 3);
}

void SendGamePhase(int code) {
  const std::int32_t values[1] = {code};
  QueueIntMessage(MSG_GAME_PHASE, values, 1);
}

void SendRoundResult(int code) {
  const std::int32_t values[1] = {code};
  QueueIntMessage(MSG_MATCH_RESULT, values, 1);
}

void SendTextMessage(const char* text) {
  // Zeroed because the whole record is sent: this supplies the NUL and keeps stray stack bytes out
  // of the unused tail.
  BYTE payload[sizeof(ChatTextRecord)] = {};
  if (text != nullptr) {
    int length = 0;
    while (length < CHAT_TEXT_MAX && text[length] != '\0') ++length;
    std::memcpy(payload, text, static_cast<std::size_t>(length));
  }
  PutInt32LE(payload + sizeof(ChatTextRecord::text), localPlayerIndex);
  QueueNetMessage(MSG_TEXT, payload, sizeof(payload));
}
