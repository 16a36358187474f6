// The session's talk and match information: the five-line chat log, the
// chat panel with its input line and local commands, the scoreboard shown
// while TAB is held, and the small in-match menu.
#pragma once

#include "common/session.h"  // chatInputActive

constexpr int CHAT_LOG_LINES = 5;
constexpr int CHAT_LINE_SIZE = 80;   // a log line holds at most 79 characters
constexpr int CHAT_INPUT_SIZE = 120;
constexpr int CHAT_INPUT_MAX = 70;   // characters typing may reach
constexpr int CHAT_INPUT_MAX_WIDTH = 280;  // pixels the typed text stays under
constexpr int CHAT_SLASH_MAX = 10;   // "/" is typed only below this length
constexpr int CHAT_SCROLL_TICKS = 500;
constexpr int CHAT_ENTER_DELAY = 80;
constexpr int CHAT_SEND_NOW = 101;   // chatEnterDelay: send the line in this call
constexpr int CHAT_SLASH_LATCH = 11; // the keyLatches entry of the slash key

// Line 0 oldest; an empty string is a free line.
extern char chatLogLines[CHAT_LOG_LINES][CHAT_LINE_SIZE];
extern int chatScrollTicks;  // panel calls since a line was added or scrolled away
extern char chatInputText[CHAT_INPUT_SIZE];
// chatInputActive, the open input line, is in common/session.
extern int chatEnterDelay;
extern int chatPanelOn;      // 1 at start; toggled by the in-match menu
extern int chatToggleDelay;  // frames before Toggle Chat takes another click

// Appends a line, scrolling when all five are taken. A text longer than a
// line is cut to 79 characters. Returns 0.
int AddChatLine(const char* text);
// Drops the oldest line. Returns 0.
int ScrollChatLog();
// One frame of the chat panel at screen (x, y): draws it into backSurface,
// takes Enter and typing, and sends a finished line. Returns 0.
int RunChatPanel(int x, int y);
// The join page's chat log below its panel.
void SlideChatPanel();
// The value in decimal; `text` holds at least 12 bytes.
void FormatInt(int value, char* text);
// The statistics of the four players and the local player's goals, drawn
// into backSurface in field coordinates.
void DrawMatchScoreboard();

// The in-match menu, at (x, y) in field pixels.
struct GameMenu {
  int x;
  int y;
  int visible;

  // One frame: draws the menu into backSurface, takes its clicks and the
  // right-button drag, swallows clicks on it and keeps it in the field.
  void RunGameMenu();
};

// All zero at start.
extern GameMenu gameMenu;

// The chat log empty, the input line empty, the panel on, the in-match
// menu hidden. (Whether the input line is open is the session's.)
void ResetChat();
