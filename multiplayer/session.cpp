#include "multiplayer/session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "frontend/characterSprite.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "levels/level.h"
#include "multiplayer/chat.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "platform/display.h"
#include "platform/text.h"

int netAckValue = 1;
int mapLineCount = 0;

namespace {

constexpr DWORD POLL_SLEEP_MS = 15;
constexpr DWORD STEP_SLEEP_MS = 5;
constexpr DWORD RESEND_AFTER_MS = 1000;
constexpr int GIVE_UP_TIMEOUTS = 10;
constexpr int MAP_LINE_SIZE = 240;   // a line read from the file, NUL included
constexpr int MAP_NAME_MAX = 79;
constexpr int MAP_LINE_NUMBER_BASE = 100;
constexpr int MAP_LINE_COUNT_MAX = 62;
constexpr int MAP_LINE_BLUE_FROM = 40;
constexpr DWORD GREEN = 0x1FE0;
constexpr DWORD BLUE = 0x00FF;
constexpr DWORD WHITE = 0xFFFF;

constexpr const char* ABORTED = "Connection Aborted!";
constexpr const char* NAME_ABORTED = "Connection aborted!";

// The connection a slot's wait reads: a host's client slot, or a client's
// link to its host.
int ConnectionOfSlot(int slot) { return netIsHost == 1 ? slot : 0; }

bool EscapeHeld() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// The acknowledged send: the frame goes out at once, with whatever was
// queued before it, and is sent again after every second without an answer
// (when `resend`), until the acknowledgement comes, ESC aborts, or the
// tenth timeout gives up.
void SendAndWait(BYTE kind, const void* payload, DWORD length, int expected, int slot,
                 const char* abortText, bool resend) {
  QueueNetMessage(kind, payload, length);
  FlushNetQueue(slot);
  netAckValue = 0;
  DWORD sentAt = timeGetTime();
  int timeouts = 0;
  const int connection = ConnectionOfSlot(slot);
  for (;;) {
    if (!ConnectionOpen(connection)) {
      // Nobody can answer on a closed connection: waiting would only
      // freeze the game for the ten seconds of the give-up.
      if (EscapeHeld()) AddChatLine(abortText);
      return;
    }
    if (WaitForResponse(expected, slot) == 0) return;
    Sleep(STEP_SLEEP_MS);
    if (EscapeHeld()) {
      AddChatLine(abortText);
      netAckValue = 1;
      CloseNetSession();
      return;
    }
    const DWORD now = timeGetTime();
    if (now - sentAt > RESEND_AFTER_MS) {
      if (++timeouts >= GIVE_UP_TIMEOUTS) {
        CloseNetSession();
        return;
      }
      sentAt = now;
      if (resend) {
        QueueNetMessage(kind, payload, length);
        FlushNetQueue(slot);
      }
    }
  }
}

// Before the host talks to one client alone, what is queued for everyone
// goes to everyone: it must never reach the one client only.
void FlushQueuedForEveryone() {
  if (netIsHost == 1 && sendQueueLength > 0) FlushNetQueue(FLUSH_ALL_CLIENTS);
}

void QueueOptionCommands() {
  const struct {
    const char* format;
    int value;
  } options[] = {
      {"/mi %d", loadMapItems}, {"/re %d", respawnItems},     {"/se %d", loadMapEnemies},
      {"/turbo %d", turboMode}, {"/rope %d", infiniteRopes}, {"/dark %d", darkMode},
  };
  for (const auto& option : options) {
    char text[32];
    std::snprintf(text, sizeof(text), option.format, option.value);
    SendTextMessage(text);
  }
}

// The MSG_PLAYER_SETUP payload for setup slot s (1-4).
void BuildSetupPayload(int s, BYTE (&payload)[PLAYER_SETUP_BYTES + 4]) {
  EncodePlayerSetup(playerSetups[s - 1], payload);
  PutInt32LE(payload + PLAYER_SETUP_BYTES, s);
}

// The six option commands, then the four setups, each flushed to the slot
// at once; with `wait` each setup is an acknowledged send.
void SendMatchSettingsTo(int slot, bool wait) {
  FlushQueuedForEveryone();
  QueueOptionCommands();
  for (int s = 1; s <= 4; ++s) {
    BYTE payload[PLAYER_SETUP_BYTES + 4];
    BuildSetupPayload(s, payload);
    if (wait) {
      SendAndWait(MSG_PLAYER_SETUP, payload, sizeof(payload), 1, slot, ABORTED, true);
    } else {
      QueueNetMessage(MSG_PLAYER_SETUP, payload, sizeof(payload));
      FlushNetQueue(slot);
    }
  }
}

void DrawWaitingBox(int slot) {
  if (backSurface == nullptr || frontSurface == nullptr) return;
  FillRectClipped(219, 229, 421, 251, GREEN, backSurface);
  FillRectClipped(220, 230, 420, 250, 0, backSurface);
  DrawCharacterSprite(players[0], 221, 232, 0);
  DrawCharacterSprite(players[0], 403, 232, 0);
  DrawBitmapTextCentred("Waiting for response...", 320, 240, backSurface);
  char text[40];
  std::snprintf(text, sizeof(text), "Waiting for response (%d)", slot);
  DrawBitmapTextCentred(text, 320, 240, backSurface);
  RECT box{219, 229, 421, 251};
  BlitOrRestore(frontSurface, box, backSurface, box, DDBLT_WAIT);
}

bool IsClientSlot(int slot) { return slot >= 1 && slot <= 3; }

}  // namespace

int WaitForResponse(int expected, int slot) {
  Sleep(POLL_SLEEP_MS);
  ReceiveNetMessages(1, slot);
  DrawWaitingBox(slot);
  if (netAckValue == 0) return 1;
  if (expected > 1) return netAckValue == expected ? 0 : 1;
  return 0;
}

void SendMapNameAndWait(int slot) {
  FlushQueuedForEveryone();
  char name[MAP_NAME_MAX + 1] = {};
  std::memcpy(name, level.name, strnlen(level.name, MAP_NAME_MAX));
  SendAndWait(MSG_MAP_NAME, name, static_cast<DWORD>(std::strlen(name) + 1), 1, slot, NAME_ABORTED,
              true);
}

void SendMatchSettingsAndWait(int slot) { SendMatchSettingsTo(slot, true); }

void SendMatchSettings(int slot) { SendMatchSettingsTo(slot, false); }

void SendMapLineAndWait(const char* line, int expected, int slot) {
  char text[MAP_LINE_SIZE] = {};
  if (line != nullptr) std::memcpy(text, line, strnlen(line, MAP_LINE_SIZE - 1));
  SendAndWait(MSG_MAP_LINE, text, static_cast<DWORD>(std::strlen(text) + 1), expected, slot, ABORTED,
              false);
}

void SendWelcomeAndWait(int slot) {
  const BYTE welcome[1] = {0};
  SendAndWait(MSG_WELCOME, welcome, sizeof(welcome), 1, slot, ABORTED, true);
}

void SendQuitNoticeAndWait(int slot) {
  FlushQueuedForEveryone();
  BYTE payload[8];
  PutInt32LE(payload, 1);
  PutInt32LE(payload + 4, localPlayerIndex);
  SendAndWait(MSG_QUIT_NOTICE, payload, sizeof(payload), 1, slot, ABORTED, true);
}

void SendQuitNoticesToPeers() {
  if (netIsHost != 1) {
    SendQuitNoticeAndWait(0);
    return;
  }
  for (int k = 1; k <= 3; ++k) {
    if (players[k].connected != 0) SendQuitNoticeAndWait(k);
  }
}

void WelcomeNewClient(int slot) {
  if (!IsClientSlot(slot)) return;
  FlushQueuedForEveryone();
  SendMatchSettingsAndWait(slot);
  SendMapNameAndWait(slot);

  char text[160];
  std::snprintf(text, sizeof(text), "/color %d is %d", 0, players[0].colour);
  SendTextMessage(text);
  for (int k = 1; k <= 3; ++k) {
    if (players[k].connected == 0 || k == slot) continue;
    std::snprintf(text, sizeof(text), "/color %d is %d", k, players[k].colour);
    SendTextMessage(text);
  }
  // A name longer than the 70 characters behind "/na 0 is " is cut there.
  std::snprintf(text, sizeof(text), "/na 0 is %s", loggedIn == 1 ? loginName : "Player 1");
  SendTextMessage(text);
  for (int k = 1; k <= 3; ++k) {
    if (k == slot || players[k].connected == 0) continue;
    std::snprintf(text, sizeof(text), "/na %d is %s", k, playerNames[k]);
    SendTextMessage(text);
  }
  std::snprintf(text, sizeof(text), "/whom %d", slot);
  SendTextMessage(text);

  players[slot].connected = 1;
  chatPanelOn = 1;
  std::snprintf(text, sizeof(text), "Player %d has joined the game!", slot + 1);
  AddChatLine(text);
  SendWelcomeAndWait(slot);
  playerWaitsInLobby[slot] = 0;
}

void DrawMapProgressCell(int count) {
  if (frontSurface == nullptr) return;
  const int c = count / 2;
  const int left = 101 + 16 * c;
  const int right = 115 + 16 * c;
  FillRectClipped(left, 424, right, 438, count < MAP_LINE_BLUE_FROM ? GREEN : BLUE, frontSurface);
  DrawRectOutline(left, 424, right, 438, 1, WHITE, frontSurface);
}

void SendLevelFileToClients(const LevelRecord& record) {
  FlushQueuedForEveryone();
  std::FILE* file = nullptr;
  if (IsPlainLevelName(record.name) && record.name[0] != '\0') {
    const std::string path = std::string(LevelDirectory(levelSource)) + record.name + ".txt";
    file = std::fopen(path.c_str(), "rb");
  }
  if (frontSurface != nullptr) DrawBitmapText("Sending Map File:  ", 5, 424, frontSurface, 1);

  int n = MAP_LINE_NUMBER_BASE;
  char line[MAP_LINE_SIZE];
  while (netInGame == 1) {
    // A line is read as fgets reads it: at most 239 characters, a longer
    // one going on as the next line. The end of the file ends the transfer;
    // only a file with nothing in it (or none) sends its one empty line.
    if (file == nullptr || std::fgets(line, sizeof(line), file) == nullptr) {
      if (n != MAP_LINE_NUMBER_BASE) break;
      line[0] = '\0';
    }
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
    ++n;
    for (int k = 1; k <= 3; ++k) {
      if (players[k].connected != 0) SendMapLineAndWait(line, n, k);
    }
    DrawMapProgressCell(mapLineCount);
    mapLineCount = mapLineCount + 1 > MAP_LINE_COUNT_MAX ? MAP_LINE_COUNT_MAX : mapLineCount + 1;
    if (file == nullptr || std::feof(file)) break;
  }
  mapLineCount = 0;
  if (file != nullptr) std::fclose(file);
}

void ResetSessionMessages() {
  netAckValue = 1;
  mapLineCount = 0;
}
