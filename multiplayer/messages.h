// The receiving side of the multiplayer messages: the dispatcher that checks
// each received frame and applies it to the live game tables, the host's
// relay of the players' own events to the other clients, and the
// acknowledgement. The kinds, their payloads and the senders are in
// common/netMessages (and beside the records they read); the text and the
// session messages are taken on in multiplayer/slashCommands.
#pragma once

#include "common/netMessages.h"
#include "host/winTypes.h"

// The fixed payload size of a kind: a shorter payload is ignored. 0 for a
// kind that has no receiver. The map name and map line, texts of their
// own length, need at least their NUL.
DWORD FixedPayloadSize(BYTE kind);

// Positions from a peer are taken inside the field and this margin around
// it (x -32..671, y -32..511).
constexpr int FIELD_MARGIN = 32;
bool IsFieldX(int x);
bool IsFieldY(int y);

// Applies one received frame: `kind` names the message, `payload` holds its
// `length` bytes (owned by the caller, valid only during the call), `slot`
// is the connection it came on (a client's link to the host is 0, a host's
// clients are 1-3). Called once per complete frame, in arrival order.
//
// A peer is never trusted: a short payload, an index outside its table, a
// position outside the field, on the host a frame naming a player other
// than the one of the slot it came on, and on the host a kind only a host
// sends, are ignored, and an ignored frame is not relayed.
void HandleNetMessage(BYTE kind, const BYTE* payload, DWORD length, int slot);

// Sends MSG_ACK with the value, flushing the queue to the slot at once (a
// client's flush goes to the host).
void SendAcknowledgement(int value, int slot);

// The host sends a copy of the first `size` bytes of the payload, as a frame
// of the same kind, straight to every connected client slot 1-3 except
// `skipSlot`, outside the send queue.
void RelayToOtherClients(BYTE kind, const BYTE* payload, DWORD size, int skipSlot);
