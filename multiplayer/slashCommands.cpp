#include "multiplayer/slashCommands.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "common/match.h"
#include "common/modes.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/messageLog.h"
#include "levels/level.h"
#include "multiplayer/chat.h"
#include "multiplayer/messages.h"
#include "multiplayer/session.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "platform/display.h"
#include "platform/text.h"

int expectMapFile = 0;

namespace {

constexpr int TEXT_FIELD = 80;   // the text field of a ChatTextRecord
constexpr int NAME_FIELD = 80;   // the MSG_MAP_NAME text, NUL included
constexpr int LINE_FIELD = 240;  // the MSG_MAP_LINE text, NUL included
constexpr int MAP_LINE_ACK_BASE = 100;

// The received level file, open from its first line to "END".
std::FILE* mapFile = nullptr;
// The name of the transfer under way was refused: its lines are counted
// and acknowledged, never written.
int mapNameRefused = 0;

// Files of the game's own in the working directory, named without ".txt";
// a received level never takes one of these names.
constexpr const char* OWN_FILES[] = {
    "serverLocation", "newDownloads", "currentversion", "lastlogin",  "myLogin",
    "myGames",        "colors",       "allLengths",     "load_debug", "debug_download",
};

// Copies a wire text of at most `field` bytes into `out` (field + 1 bytes):
// up to its first NUL or the field's end, the rest zero.
void CopyWireText(char* out, int field, const BYTE* bytes, DWORD length) {
  std::memset(out, 0, static_cast<std::size_t>(field) + 1);
  const int available = length < static_cast<DWORD>(field) ? static_cast<int>(length) : field;
  for (int i = 0; i < available && bytes[i] != 0; ++i) out[i] = static_cast<char>(bytes[i]);
}

bool IsPlayerIndex(int p) { return p >= 0 && p < PLAYER_COUNT; }

void LoadSkinOfSlot(int slot, int skin) {
  switch (slot) {
    case 0: LoadPlayer1Skin(skin); break;
    case 1: LoadPlayer2Skin(skin); break;
    case 2: LoadPlayer3Skin(skin); break;
    case 3: LoadPlayer4Skin(skin); break;
    default: break;
  }
}

bool Has(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// The command table, in its order; returns whether a hidden command (one
// whose text is not shown) matched.
bool ApplySlashCommands(const char* text) {
  bool hidden = false;
  if (Has(text, "Item Respawn")) respawnItems = respawnItems == 0 ? 1 : 0;
  if (Has(text, "/color")) {
    hidden = true;
    const int a = ReadNumberAt(text, 7);
    const int b = ReadNumberAt(text, 12);
    if (IsPlayerIndex(a) && b >= 0 && b < SKIN_COUNT) {
      players[a].colour = b;
      players[a].connected = 1;
      LoadSkinOfSlot(a, b);
    }
  }
  if (Has(text, "/se")) {
    hidden = true;
    loadMapEnemies = ReadNumberAt(text, 4);
  }
  if (Has(text, "/re")) {
    hidden = true;
    respawnItems = ReadNumberAt(text, 4);
  }
  if (Has(text, "/mi")) {
    hidden = true;
    loadMapItems = ReadNumberAt(text, 4);
  }
  if (Has(text, "/turbo")) {
    hidden = true;
    turboMode = ReadNumberAt(text, 7);
  }
  if (Has(text, "/rope")) {
    hidden = true;
    infiniteRopes = ReadNumberAt(text, 6);
  }
  if (Has(text, "/dark")) {
    hidden = true;
    darkMode = ReadNumberAt(text, 6);
  }
  if (Has(text, "/na")) {
    hidden = true;
    const int n = ReadNumberAt(text, 4);
    if (IsPlayerIndex(n)) {
      std::memset(playerNames[n], 0, sizeof(playerNames[n]));
      // The text holds at most 80 characters, so the name at most 71: it
      // always fits the 79 of a name.
      std::strncpy(playerNames[n], text + 9, sizeof(playerNames[n]) - 1);
    }
  }
  if (Has(text, "/whom")) {
    hidden = true;
    // Only a client learns its slot from its host.
    const int n = ReadNumberAt(text, 6);
    if (netIsHost != 1 && IsPlayerIndex(n)) {
      if (localPlayerIndex == 0) localPlayerIndex = n;
      players[localPlayerIndex].connected = 1;
    }
  }
  if (Has(text, "/quit")) {
    hidden = true;
    const int n = ReadNumberAt(text, 6);
    if (IsPlayerIndex(n)) {
      players[n].connected = 0;
      players[n].eliminated = 1;
      players[n].state = 0;
    }
  }
  if (Has(text, "/dead")) {
    hidden = true;
    const int n = ReadNumberAt(text, 6);
    if (IsPlayerIndex(n)) {
      players[n].eliminated = 1;
      char line[TEXT_FIELD + 64];
      std::snprintf(line, sizeof(line), "%s has been eliminated from this round.", playerNames[n]);
      AddLogMessage(messageLog, line);
    }
  }
  if (Has(text, "/nighton")) {
    hidden = true;
    level.nightOn = 1;
  }
  if (Has(text, "/nightoff")) {
    hidden = true;
    level.nightOn = 0;
  }
  return hidden;
}

bool SameIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// A player who was in the session has left it: the host tells the others
// and goes back to the lobby when no client is left.
void PlayerLeft(int p) {
  char line[TEXT_FIELD];
  std::snprintf(line, sizeof(line), "Player %d quit the game.", p + 1);
  AddChatLine(line);
  AddChatLine("You are still connected!");
  players[p].connected = 0;
  players[p].state = 0;
}

void ReturnToLobbyWhenAlone() {
  if (players[1].connected == 0 && players[2].connected == 0 && players[3].connected == 0) {
    menuMode = 1;
    inLobby = 1;
  }
}

void SendQuitCommand(int p) {
  char command[TEXT_FIELD];
  std::snprintf(command, sizeof(command), "/quit %d", p);
  SendTextMessage(command);
}

void ClearConnectedMarks() {
  for (ActorRecord& player : players) player.connected = 0;
}

}  // namespace

int ReadNumberAt(const char* text, int offset) {
  if (text == nullptr || offset < 0) return 0;
  const std::size_t length = std::strlen(text);
  if (static_cast<std::size_t>(offset) >= length) return 0;
  const long value = std::strtol(text + offset, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool IsAcceptableMapName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = strnlen(name, NAME_FIELD);
  if (length < 1 || length > NAME_FIELD - 1) return false;
  if (!IsPlainLevelName(name) || std::strchr(name, ':') != nullptr) return false;
  for (const char* own : OWN_FILES) {
    if (SameIgnoringCase(name, own)) return false;
  }
  return true;
}

void ReceiveTextMessage(const BYTE* payload, int slot) {
  char text[TEXT_FIELD + 1];
  CopyWireText(text, TEXT_FIELD, payload, TEXT_FIELD);
  const int sender = GetInt32LE(payload + TEXT_FIELD);
  if (netIsHost == 1 && sender != slot) return;
  const bool hidden = ApplySlashCommands(text);
  if (netIsHost == 1) RelayToOtherClients(MSG_TEXT, payload, sizeof(ChatTextRecord), sender);
  if (!hidden) AddChatLine(text);
}

void ReceiveWelcome() {
  connecting = 0;
  netInGame = 1;
  inLobby = 1;
  chatPanelOn = 1;
  AddChatLine("You have connected with WinSock.");
  char command[TEXT_FIELD + 16];
  if (loggedIn == 1) {
    std::snprintf(command, sizeof(command), "/na %d is %s", localPlayerIndex, loginName);
  } else {
    std::snprintf(command, sizeof(command), "/na %d is Player %d", localPlayerIndex,
                  localPlayerIndex + 1);
  }
  SendTextMessage(command);
  SendAcknowledgement(1, 0);
}

void ReceivePlayerSetup(const BYTE* payload) {
  const int slot = GetInt32LE(payload + PLAYER_SETUP_BYTES);
  if (slot >= 1 && slot <= 4) DecodePlayerSetup(payload, playerSetups[slot - 1]);
  SendAcknowledgement(1, 0);
}

void ReceiveMapName(const BYTE* payload, DWORD length) {
  char name[NAME_FIELD + 1];
  CopyWireText(name, NAME_FIELD, payload, length);
  // A new transfer begins either way: the lines that follow are counted
  // from 1 and acknowledged, so the host's transfer stays in step, but the
  // lines of a refused name are never written.
  expectMapFile = 1;
  if (IsAcceptableMapName(name)) {
    std::memcpy(level.name, name, sizeof(level.name) - 1);
    level.name[sizeof(level.name) - 1] = '\0';
    mapNameRefused = 0;
  } else {
    mapNameRefused = 1;
  }
  SendAcknowledgement(1, 0);
}

void ReceiveMapLine(const BYTE* payload, DWORD length) {
  char line[LINE_FIELD + 1];
  CopyWireText(line, LINE_FIELD, payload, length);
  if (expectMapFile == 1) {
    CloseReceivedMapFile();
    if (mapNameRefused == 0) {
      const std::string path = std::string(level.name) + ".txt";
      // A file that cannot be made leaves the transfer unwritten; it goes
      // on being acknowledged.
      mapFile = std::fopen(path.c_str(), "wb");
    }
    if (mapFile != nullptr) std::fprintf(mapFile, "%s\r\n", line);
    expectMapFile = 0;
    if (frontSurface != nullptr) DrawBitmapText("Receiving Map Data:  ", 5, 424, frontSurface, 1);
    DrawMapProgressCell(mapLineCount);
    mapLineCount = 1;
    SendAcknowledgement(MAP_LINE_ACK_BASE + 1, 0);
    return;
  }
  if (mapFile != nullptr) std::fprintf(mapFile, "%s\r\n", line);
  DrawMapProgressCell(mapLineCount);
  mapLineCount += 1;
  SendAcknowledgement(MAP_LINE_ACK_BASE + mapLineCount, 0);
  if (std::strcmp(line, "END") == 0) {
    CloseReceivedMapFile();
    mapLineCount = 0;
  }
}

void ReceiveQuitNotice(int leaving, int slot) {
  // On the host the slot says who leaves: a client not yet welcomed still
  // names itself 0, which would be the host.
  if (!IsPlayerIndex(leaving)) return;
  const int p = netIsHost == 1 ? slot : leaving;
  if (netIsHost == 1 && (p < 1 || p > 3)) return;
  if (p == 0) {
    AddChatLine("SERVER has quit the session.");
    AddChatLine("---> You have been disconnected.");
    SendAcknowledgement(1, 0);
    CloseNetSession();
    ClearConnectedMarks();
    return;
  }
  PlayerLeft(p);
  if (netIsHost == 1) playerWaitsInLobby[p] = 0;
  SendAcknowledgement(1, p);
  ReturnToLobbyWhenAlone();
  SendQuitCommand(p);
}

void ReceiveAcknowledgement(int value) { netAckValue = value; }

void CloseReceivedMapFile() {
  if (mapFile != nullptr) std::fclose(mapFile);
  mapFile = nullptr;
}

void ClientConnectionLost(int slot) {
  if (slot < 1 || slot > 3) return;
  playerWaitsInLobby[slot] = 0;
  if (players[slot].connected == 0) return;  // never welcomed, or already gone
  PlayerLeft(slot);
  ReturnToLobbyWhenAlone();
  SendQuitCommand(slot);
}

void HostConnectionLost() {
  AddChatLine("The connection to the SERVER was lost.");
  AddChatLine("---> You have been disconnected.");
  CloseNetSession();
  ClearConnectedMarks();
}

void ResetSlashCommands() {
  CloseReceivedMapFile();
  expectMapFile = 0;
  mapNameRefused = 0;
}
