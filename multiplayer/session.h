// The session messages that must reach their peer before the sender goes
// on: the acknowledged send with its waiting box, resends and give-up, the
// senders built on it, the host's welcome of a new client and its side of
// the level-file transfer.
#pragma once

#include "host/winTypes.h"

struct LevelRecord;

// The last acknowledgement value received; 1 at start. Each acknowledged
// send sets it to 0 before it waits.
extern int netAckValue;
// Progress of the level-file transfer: lines sent (host, 0-62) or received
// (client).
extern int mapLineCount;

// One poll of a wait: sleeps 15 ms, reads and handles what the slot's
// connection holds (a client: the host's), draws the waiting box straight
// onto the screen. The waits run on timeGetTime and Sleep, which the host
// layer lets a test replace. 0 once the acknowledgement has come (exactly `expected`
// when it is above 1, any non-zero value otherwise), 1 to keep waiting.
int WaitForResponse(int expected, int slot);

// Acknowledged sends; each waits until its acknowledgement comes, ESC
// aborts it (a line in the chat log, the session closed) or the tenth
// second without an answer gives it up (the session closed). A send to a
// connection that is closed, or that closes while it waits, ends at once.
// `slot` is a client slot 1-3 on the host; a client always sends to its
// host.
void SendMapNameAndWait(int slot);
// The six option commands, then the four player setups, each awaited.
void SendMatchSettingsAndWait(int slot);
// The same messages, each flushed to the slot at once, with no waiting.
void SendMatchSettings(int slot);
// One line of the level file, awaited with exactly `expected` (100 + the
// line number). A line is never sent twice: the stream already carries it.
void SendMapLineAndWait(const char* line, int expected, int slot);
void SendWelcomeAndWait(int slot);
// The quit notice naming localPlayerIndex; 0 on a client (the host).
void SendQuitNoticeAndWait(int slot);
// Leaving the session: a host sends the quit notice to each connected
// client in slot order, a client to its host.
void SendQuitNoticesToPeers();

// The host welcomes a newly accepted client in slot 1-3: the match
// settings, the map name, the colours and names of the other players, its
// own slot number, then the welcome; the slot is connected from then on.
void WelcomeNewClient(int slot);

// The host sends the record's level file, line by line, to every connected
// client, each line acknowledged by each client in slot order before the
// next is read; the progress cells are drawn straight onto the screen. Stops
// when the session closes.
void SendLevelFileToClients(const LevelRecord& record);

// The progress cell of the transfer for `count` lines, on the front surface:
// cell count / 2, green below 40 lines, then blue, outlined in white.
void DrawMapProgressCell(int count);

// netAckValue 1, no transfer counted.
void ResetSessionMessages();
