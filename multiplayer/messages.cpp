#include "multiplayer/messages.h"

// Every kind is ignored until the message receivers are built: this is
// where the dispatch by kind goes, with its payload-size and index checks.
void HandleNetMessage(BYTE, const BYTE*, DWORD) {}
