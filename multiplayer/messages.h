// The message kinds of the multiplayer session and their dispatcher. Only
// the dispatcher's entry point stands so far: the transport
// (multiplayer/transport.h) hands it every complete frame it receives. The
// kinds, their senders and their receivers are to be built here.
#pragma once

#include "host/winTypes.h"

// Applies one received frame: `kind` names the message, `payload` holds its
// `length` bytes (owned by the caller, valid only during the call). Called
// once per complete frame, in arrival order, on the game's thread.
void HandleNetMessage(BYTE kind, const BYTE* payload, DWORD length);
