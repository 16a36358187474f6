/*
 * Runs the chat and match overlays one frame at a time on state kept between calls. RunChatPanel
 * draws the log into its own surface, collects latched keys into chatInputText and copies the
 * panel to the back surface. Enter opens the input line and, pressed again, passes it to
 * SendTypedLine, which applies commands, logs the result and sends it to the peers during a net
 * game. The scoreboard and the in-match menu draw straight into the back surface, and the menu
 * also edits the shared mouse state, so code reading the mouse after it sees its clicks removed.
 */
#include "multiplayer/chat.h"

#include <cstdio>
#include <cstring>

#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "game/particles.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/presets.h"
#include "multiplayer/session.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

char chatLogLines[CHAT_LOG_LINES][CHAT_LINE_SIZE] = {};
int chatScrollTicks = 0;
char chatInputText[CHAT_INPUT_SIZE] = {};
int chatEnterDelay = 0;
int chatPanelOn = 1;
int chatToggleDelay = 0;
GameMenu gameMenu = {};

namespace {

constexpr int PANEL_WIDTH = 424;
constexpr int PANEL_HEIGHT = 80;
constexpr DWORD PANEL_GREEN = 0x1FE0;
constexpr DWORD INPUT_BOX_BLUE = 0x96FF;
constexpr COLORREF INPUT_TEXT_WHITE = 0x00FFFFFF;
constexpr int SLASH_KEY = VK_OEM_2;

constexpr const char* TAUNTS[5] = {
    "Ha!  I nailed you!",
    "You're lucky to be alive after that!",
    "Boom!  You can't run and you can't hide!",
    "You have you chance to beat me!",
    "Hey, why don't you just give up now?",
};

// The titles, values and limits are parallel arrays in this column order; a change to one must be
// made in the others.
constexpr int SCORE_COLUMNS = 9;
constexpr int SCORE_COLUMN_X[SCORE_COLUMNS] = {96, 160, 224, 288, 352, 416, 480, 544, 608};
constexpr const char* SCORE_TITLES[SCORE_COLUMNS] = {
    "Player Kills", "Enemy Kills", "Self Kills", "Total Kills", "Enemy Deaths",
    "Bomb Kills",   "Gold Found",  "Cube Kills", "Cart Kills",
};
constexpr const char* OWN_ROW_LABELS[4] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4"};
constexpr const char* ROW_LABELS[4] = {"Player 1", "Player 2", "Player 3", "Player 4"};

constexpr int MENU_WIDTH = 80;
constexpr int MENU_HEIGHT = 160;

// The high bit of GetAsyncKeyState tells that the key is down now; the low bits are ignored.
bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// Copies as much of `text` as fits, always terminated.
void CopyCut(char* dest, std::size_t capacity, const char* text) {
  // Needs a capacity of at least 1, since the terminator is written even when nothing is copied.
  std::size_t length = 0;
  while (length + 1 < capacity && text[length] != '\0') ++length;
  std::memcpy(dest, text, length);
  dest[length] = '\0';
}

// No colour key is used, so the panel covers whatever lies under its 424 by 80 pixels.
void CopyPanelToBack(int x, int y) {
  BlitOrRestore(backSurface, RECT{x, y, x + PANEL_WIDTH, y + PANEL_HEIGHT}, chatPanelSurface,
                RECT{0, 0, PANEL_WIDTH, PANEL_HEIGHT}, DDBLT_WAIT);
}

// Clears the surface first, so the typed text must be drawn after this call. The five log rows
// start at 0, 12, 24, 36 and 48, above the input box at 62.
void DrawPanel() {
  IDirectDrawSurface7* panel = chatPanelSurface;
  if (panel == nullptr) return;
  ClearSurface(panel, 0);
  DrawRectOutline(2, 2, 422, 78, 2, PANEL_GREEN, panel);
  for (int k = 0; k < CHAT_LOG_LINES; ++k) DrawBitmapText(chatLogLines[k], 5, 12 * k, panel, 1);
  DrawRectOutline(2, 62, 422, 78, 2, INPUT_BOX_BLUE, panel);
  DrawBitmapText("SAY:  ", 2, 66, panel, 1);
}

// Appends a character when the text stays under 70 characters and under
// 280 pixels wide.
void AppendTyped(char c) {
  const std::size_t length = std::strlen(chatInputText);
  if (length >= CHAT_INPUT_MAX) return;
  // The longer text is measured in a copy, so a refused character leaves the input untouched. The
  // length check above keeps the copy within its buffer.
  char trial[CHAT_INPUT_SIZE];
  std::memcpy(trial, chatInputText, length);
  trial[length] = c;
  trial[length + 1] = '\0';
  if (MeasureText(trial) >= CHAT_INPUT_MAX_WIDTH) return;
  chatInputText[length] = c;
  chatInputText[length + 1] = '\0';
}

// Every key is polled each frame so that its latch clears while it is up.
void TypeKeys() {
  const bool shift = Held(VK_SHIFT);
  for (int key = 'A'; key <= 'Z'; ++key) {
    // Adding 32 turns a capital's code into the small letter's: 'A' is 65, 'a' is 97.
    if (TakeLatchedKey(key, key)) AppendTyped(static_cast<char>(shift ? key : key + 32));
  }
  for (int key = '0'; key <= '9'; ++key) {
    // With shift, 16 is taken off the digit's code, so '1' (49) gives '!' (33).
    if (TakeLatchedKey(key, key)) AppendTyped(static_cast<char>(shift ? key - 16 : key));
  }
  if (TakeLatchedKey(VK_SPACE, VK_SPACE)) AppendTyped(' ');
  if (TakeLatchedKey(SLASH_KEY, CHAT_SLASH_LATCH)) {
    const std::size_t length = std::strlen(chatInputText);
    // The slash bypasses AppendTyped, so only this length limits it, not the pixel width.
    if (length < CHAT_SLASH_MAX) {
      chatInputText[length] = '/';
      chatInputText[length + 1] = '\0';
    }
  }
  // Backspace comes last, so it removes a character typed in the same frame.
  if (TakeLatchedKey(VK_BACK, VK_BACK)) {
    const std::size_t length = std::strlen(chatInputText);
    if (length > 0) chatInputText[length - 1] = '\0';
  }
}

// The name a "/save" or "/load" line carries: the text from its seventh
// character on, nothing when the text is shorter.
const char* CommandName(const char* text) {
  // Five characters of command and one separator are skipped: "/save duel" gives "duel", while
  // "/save" has only five characters and gives nothing.
  return std::strlen(text) >= 6 ? text + 6 : "";
}

// Applies the local commands to the finished line, logs it and clears it.
void SendTypedLine() {
  // Replaces CHAT_SEND_NOW, so the next frame does not send again and a held Enter cannot reopen
  // the line at once.
  chatEnterDelay = CHAT_ENTER_DELAY;
  chatInputActive = 0;
  // Only the host can switch respawning. The outcome replaces the command, so the log and the
  // peers get the result instead of "/respawn".
  if (std::strcmp(chatInputText, "/respawn") == 0 && netIsHost == 1) {
    respawnItems = respawnItems == 0 ? 1 : 0;
    CopyCut(chatInputText, sizeof chatInputText,
            respawnItems == 0 ? "Item Respawn has been disabled."
                              : "Item Respawn has been re-enabled.");
  }
  if (std::strcmp(chatInputText, "/woo") == 0) {
    CopyCut(chatInputText, sizeof chatInputText, TAUNTS[RandomNumber() % 5]);
  }
  char path[PRESET_PATH_SIZE];
  if (std::strstr(chatInputText, "/save") != nullptr) {
    char name[CHAT_INPUT_SIZE];
    // CommandName points into chatInputText, so the name is copied before that line is rewritten.
    CopyCut(name, sizeof name, CommandName(chatInputText));
    // The confirmation only for a file really written; otherwise the line
    // stays as typed.
    if (MakePresetPath(name, path) && SavePresetFile(path)) {
      char confirmation[CHAT_INPUT_SIZE + 32];
      std::snprintf(confirmation, sizeof confirmation, "Current DM settings saved as %s", name);
      CopyCut(chatInputText, sizeof chatInputText, confirmation);
    }
  }
  // Presets load only in the lobby. The command itself stays in the line and is logged and sent
  // like other text.
  if (std::strstr(chatInputText, "/load") != nullptr && inLobby == 1) {
    if (MakePresetPath(CommandName(chatInputText), path)) LoadPresetFile(path);
  }
  // An empty line just closes the input, with nothing logged or sent.
  if (chatInputText[0] != '\0') {
    char line[CHAT_INPUT_SIZE + 8];
    std::snprintf(line, sizeof line, "You: %s", chatInputText);
    AddChatLine(line);
    // Every sender uses this prefix: the receivers read the numbers of a
    // command at fixed places counted from it.
    if (netInGame == 1) {
      char sent[CHAT_INPUT_SIZE + 16];
      std::snprintf(sent, sizeof sent, "Player 2: %s", chatInputText);
      SendTextMessage(sent);
    }
  }
  chatInputText[0] = '\0';
}

// The right and bottom edges are outside, so rectangles that share an edge never both match.
bool Inside(int px, int py, int left, int top, int right, int bottom) {
  return px >= left && px < right && py >= top && py < bottom;
}

}  // namespace

int AddChatLine(const char* text) {
  // A new line restarts the countdown for the whole log, so older lines stay longer while talk
  // goes on.
  chatScrollTicks = 0;
  for (int k = 0; k < CHAT_LOG_LINES; ++k) {
    if (chatLogLines[k][0] == '\0') {
      CopyCut(chatLogLines[k], CHAT_LINE_SIZE, text);
      return 0;
    }
  }
  // All lines are taken: scrolling frees the last one, which then receives the text.
  ScrollChatLog();
  CopyCut(chatLogLines[CHAT_LOG_LINES - 1], CHAT_LINE_SIZE, text);
  return 0;
}

int ScrollChatLog() {
  for (int k = 0; k < CHAT_LOG_LINES - 1; ++k) {
    std::memcpy(chatLogLines[k], chatLogLines[k + 1], CHAT_LINE_SIZE);
  }
  // The last line must be blanked, or it would stay as a duplicate and not count as free.
  std::memset(chatLogLines[CHAT_LOG_LINES - 1], 0, CHAT_LINE_SIZE);
  return 0;
}

int RunChatPanel(int x, int y) {
  DrawPanel();
  // Runs after the drawing, so a line dropped here is still visible in this frame.
  if (++chatScrollTicks >= CHAT_SCROLL_TICKS) {
    chatScrollTicks = 0;
    ScrollChatLog();
  }
  // Counted down before Enter is tested: after a press sets 80, a key held down acts again on the
  // 80th following call.
  if (chatEnterDelay != 0) --chatEnterDelay;
  if (Held(VK_RETURN) && chatEnterDelay == 0) {
    chatEnterDelay = CHAT_ENTER_DELAY;
    if (chatInputActive == 0) {
      chatInputActive = 1;
    } else {
      // The second Enter only marks the line; it is sent below in this same call, after the
      // frame's keys are taken.
      chatEnterDelay = CHAT_SEND_NOW;
    }
  }
  if (chatInputActive == 0) {
    CopyPanelToBack(x, y);
    return 0;
  }
  char shown[CHAT_INPUT_SIZE + 1];
  // Built before the keys are read, so typing appears one frame later and the sending frame still
  // shows the line that SendTypedLine clears.
  std::snprintf(shown, sizeof shown, "%s_", chatInputText);
  TypeKeys();
  if (chatEnterDelay == CHAT_SEND_NOW) SendTypedLine();
  if (chatPanelSurface != nullptr) {
    DrawGdiText(shown, MeasureText("SAY: ") + 2, 64, INPUT_TEXT_WHITE, chatPanelSurface);
  }
  CopyPanelToBack(x, y);
  return 0;
}

void SlideChatPanel() { RunChatPanel(188, 480); }

// The longest value, -2147483648, takes 11 characters and the terminator.
void FormatInt(int value, char* text) { std::snprintf(text, 12, "%d", value); }

void DrawMatchScoreboard() {
  IDirectDrawSurface7* back = backSurface;
  if (back == nullptr) return;
  FillRectClipped(2, 55, 638, 220, 0, back);
  DrawRectOutline(2, 55, 638, 220, 1, 0xF800, back);
  for (int p = 0; p < 4; ++p) {
    DrawBitmapText(p == localPlayerIndex ? OWN_ROW_LABELS[p] : ROW_LABELS[p], 5, 80 + 20 * p,
                   back, 0);
  }
  DrawBitmapText("Your Goals:", 5, 160, back, 0);

  char text[80];
  std::snprintf(text, sizeof text, "Lives Remaining:  %d", players[localPlayerIndex].lives);
  DrawBitmapTextCentred(text, 320, 180, back);
  // The goals shown are the local player's alone, while the statistics below cover all four.
  const PlayerSetupRecord& goals = playerSetups[localPlayerIndex];
  if (goals.requireAllLimits == 1) DrawBitmapText("Note:  Must reach all goals!", 5, 180, back, 1);

  for (int c = 0; c < SCORE_COLUMNS; ++c) DrawBitmapTextCentred(SCORE_TITLES[c], SCORE_COLUMN_X[c], 60, back);
  for (int p = 0; p < 4; ++p) {
    const MatchStats& s = matchStats[p];
    // The total is summed here from player and enemy kills. The last two columns show hillCaptures
    // and flagTicks, the latter as a raw tick count.
    const int values[SCORE_COLUMNS] = {
        s.playerKills, s.enemyKills,   s.selfKills,    s.playerKills + s.enemyKills,
        s.deathsByEnemies, s.bombKills, s.goldFound,   s.hillCaptures, s.flagTicks,
    };
    for (int c = 0; c < SCORE_COLUMNS; ++c) {
      FormatInt(values[c], text);
      DrawBitmapTextCentred(text, SCORE_COLUMN_X[c], 80 + 20 * p, back);
    }
  }
  const int limits[SCORE_COLUMNS] = {
      goals.playerKillLimit, goals.enemyKillLimit,  goals.selfKillLimit,
      goals.totalKillLimit,  goals.enemyDeathLimit, goals.bombKillLimit,
      goals.goldLimit,       goals.hillCaptureLimit, goals.flagTimeLimit,
  };
  for (int c = 0; c < SCORE_COLUMNS; ++c) {
    FormatInt(limits[c], text);
    DrawBitmapTextCentred(text, SCORE_COLUMN_X[c], 160, back);
  }
}

void GameMenu::RunGameMenu() {
  BlitOrRestore(backSurface, RECT{x, y, x + MENU_WIDTH, y + MENU_HEIGHT}, multiMenuImage,
                RECT{0, 0, MENU_WIDTH, MENU_HEIGHT}, DDBLT_KEYSRC | DDBLT_WAIT);
  if (backSurface != nullptr) {
    DrawBitmapTextCentred("Forfeit Match", x + 40, y + 32, backSurface);
    DrawBitmapTextCentred("Toggle Chat", x + 40, y + 62, backSurface);
    DrawBitmapTextCentred("Close", x + 40, y + 92, backSurface);
    DrawBitmapTextCentred("Disconnect", x + 40, y + 122, backSurface);
  }
  if (chatToggleDelay != 0) --chatToggleDelay;

  // The menu lives in field pixels, which start 160 pixels into the screen: a cursor at 200 is at
  // field x 40. Only x is shifted.
  const int fieldX = cursorX - 160;
  const int fieldY = cursorY;
  if (mouseState.rgbButtons[0] != 0) {
    if (Inside(fieldX, fieldY, x, y + 24, x + 80, y + 48)) {
      ActorRecord& me = players[localPlayerIndex];
      me.lives = 0;
      me.state = 0;
      EmitDust(me.x, me.y);
    }
    // The 50-frame delay keeps a button held over several frames from flipping the panel each
    // time.
    if (Inside(fieldX, fieldY, x, y + 54, x + 80, y + 78) && chatToggleDelay <= 0) {
      chatToggleDelay = 50;
      chatPanelOn = chatPanelOn == 0 ? 1 : 0;
    }
    if (Inside(fieldX, fieldY, x, y + 84, x + 80, y + 108)) visible = 0;
    // Clearing netInGame keeps this branch from running twice, and the quit notices go out before
    // the session is closed.
    if (Inside(fieldX, fieldY, x, y + 114, x + 80, y + 138) && netInGame == 1) {
      netInGame = 0;
      SendQuitNoticesToPeers();
      CloseNetSession();
    }
  }
  if (Inside(fieldX, fieldY, x, y, x + MENU_WIDTH, y + MENU_HEIGHT)) {
    // The drag adds the mouse's relative movement while the right button is down and the cursor is
    // over the menu.
    if (mouseState.rgbButtons[1] != 0) {
      x += mouseState.lX;
      y += mouseState.lY;
    }
    // Clicks are swallowed only after the menu has used them. Close has already cleared visible,
    // so its own click is left in place.
    if (visible == 1) {
      mouseState.rgbButtons[0] = 0;
      mouseState.rgbButtons[1] = 0;
    }
  }
  // Limits x to 0-560 and y to 0-320 after the drag; the menu is already drawn, so a corrected
  // position shows in the next frame.
  if (x + MENU_WIDTH > 640) x = 640 - MENU_WIDTH;
  if (y + MENU_HEIGHT > 480) y = 480 - MENU_HEIGHT;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
}

void ResetChat() {
  std::memset(chatLogLines, 0, sizeof(chatLogLines));
  chatScrollTicks = 0;
  std::memset(chatInputText, 0, sizeof(chatInputText));
  chatEnterDelay = 0;
  chatPanelOn = 1;
  chatToggleDelay = 0;
  gameMenu = GameMenu{};
}
