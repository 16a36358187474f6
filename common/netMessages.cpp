#include "common/netMessages.h"

#include <cstring>

#include "common/hooks.h"

BYTE sendQueue[NET_SEND_QUEUE_SIZE] = {};
int sendQueueLength = 0;

namespace {

void PutLittleEndian32(BYTE* at, DWORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
  at[2] = static_cast<BYTE>(value >> 16);
  at[3] = static_cast<BYTE>(value >> 24);
}

}  // namespace

void QueueNetMessage(BYTE kind, const void* payload, DWORD length) {
  if (length > static_cast<DWORD>(NET_SEND_QUEUE_SIZE - netHeaderSize)) return;
  if (payload == nullptr && length > 0) return;
  const auto fits = [length] {
    if (sendQueueLength < 0 || sendQueueLength > NET_SEND_QUEUE_SIZE) return false;
    const int room = NET_SEND_QUEUE_SIZE - sendQueueLength - netHeaderSize;
    return room >= 0 && static_cast<DWORD>(room) >= length;
  };
  if (!fits()) gameHooks.FlushPassQueue();
  if (!fits()) return;
  BYTE* at = sendQueue + sendQueueLength;
  at[0] = kind;
  PutLittleEndian32(at + 1, length);
  if (length > 0) std::memcpy(at + netHeaderSize, payload, length);
  sendQueueLength += netHeaderSize + static_cast<int>(length);
}

void ResetSendQueue() {
  std::memset(sendQueue, 0, sizeof(sendQueue));
  sendQueueLength = 0;
}

void SendPowerupEvent(int, int, int, int) {}
void SendKillEvent(int, int, int) {}
void SendBombIgnite(int) {}
void SendGoldEvent(int, int, int) {}
void SendGamePhase(int) {}
void SendRoundResult(int) {}
void SendTextMessage(const char*) {}
