// What an instance does with a received text (a chat line or a slash
// command) and with the session messages: the welcome, a player setup, the
// map name and the map lines written into the level file, the quit notice
// and the acknowledgement. Also what a lost connection means for the
// session.
#pragma once

#include "host/winTypes.h"

// The map transfer on a client: a name has arrived and the next line starts
// a new file.
extern int expectMapFile;

// Reads a number at `offset` of a text as atoi does (blanks, a sign,
// digits); 0 without digits there, and past the text's end. Values beyond
// an int are cut to its range.
int ReadNumberAt(const char* text, int offset);

// A map name a client takes: 1 to 79 characters, a plain file name (no
// separator, drive colon or control character, not "." or "..") that is not
// one of the game's own working-directory files.
bool IsAcceptableMapName(const char* name);

// MSG_TEXT: every slash command the text holds acts; on the host the record
// goes on to the other clients; a text no hidden command handled goes to
// the chat log. On the host a record whose sender is not the slot it came
// on is ignored.
void ReceiveTextMessage(const BYTE* payload, int slot);
// MSG_WELCOME (a client): enters the session, names itself, acknowledges.
void ReceiveWelcome();
// MSG_PLAYER_SETUP: stores the record of its slot 1-4; acknowledged.
void ReceivePlayerSetup(const BYTE* payload);
// MSG_MAP_NAME: the level's name, when acceptable; acknowledged.
void ReceiveMapName(const BYTE* payload, DWORD length);
// MSG_MAP_LINE: one line into the received level file; acknowledged with
// 100 plus the lines counted.
void ReceiveMapLine(const BYTE* payload, DWORD length);
// MSG_QUIT_NOTICE naming `leaving`: on the host the leaving player is the
// one of the slot it came on, whatever the notice names.
void ReceiveQuitNotice(int leaving, int slot);
// MSG_ACK: netAckValue.
void ReceiveAcknowledgement(int value);

// Closes the received level file, if one is open.
void CloseReceivedMapFile();

// The host lost the connection of a client slot: a welcomed player has left
// (the others are told), a client still waiting for its welcome is gone.
void ClientConnectionLost(int slot);
// A client lost its host: the session ends, and says so.
void HostConnectionLost();

// The map transfer back to idle, no file open.
void ResetSlashCommands();
