/*
 * Runs one frame of the menu page where a player picks or types the address of a game to join.
 * DrawJoinGamePanel stores the panel's origin, which the drawing helpers and the cursor test work
 * from, then runs the fetch button, the game list and the address field in that order, taking
 * input as it draws. A clicked row and typed keys both fill directIpText, the one buffer that
 * Connect hands to StartClient. The mouse button is read as held, not as newly pressed, so the
 * page bars sleep after a turn to slow the repeat.
 */
#include "multiplayer/joinPanel.h"

#include <cstring>

#include "common/modes.h"
#include "common/session.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "multiplayer/chat.h"
#include "multiplayer/transport.h"
#include "online/webServices.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

int hostedGamesPage = 0;
// Larger than typing needs, because a clicked row can copy up to 79 characters into it.
char directIpText[DIRECT_IP_SIZE] = "";

namespace {

constexpr DWORD RED = 0xF800;
constexpr DWORD GREEN = 0x1FE0;
constexpr DWORD DARK_GREEN = 0x0C80;
constexpr DWORD DARK_RED = 0x9000;
constexpr DWORD WHITE = 0xFFFF;

constexpr int MAIN_DIGIT_MAX_WIDTH = 280;
// The period and the keypad's decimal key share this latch.
constexpr int PERIOD_LATCH = 7;
constexpr int VK_PERIOD = 190;

// The panel's origin; every rectangle of the panel is relative to it.
int panelX = 0;
int panelY = 0;

bool CursorIn(int left, int top, int right, int bottom) {
  const int x = cursorX - panelX;
  const int y = cursorY - panelY;
  return x >= left && x < right && y >= top && y < bottom;
}

bool LeftDown() { return mouseState.rgbButtons[0] != 0; }
bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

void Fill(int left, int top, int right, int bottom, DWORD pixel) {
  FillRectClipped(panelX + left, panelY + top, panelX + right, panelY + bottom, pixel, backSurface);
}
void Outline(int left, int top, int right, int bottom, int thickness, DWORD pixel) {
  DrawRectOutline(panelX + left, panelY + top, panelX + right, panelY + bottom, thickness, pixel,
                  backSurface);
}
void Text(const char* text, int x, int y) { DrawBitmapText(text, panelX + x, panelY + y, backSurface, 1); }
void TextCentred(const char* text, int x, int y) {
  DrawBitmapTextCentred(text, panelX + x, panelY + y, backSurface);
}
void TextRight(const char* text, int x, int y) {
  DrawBitmapTextRight(text, panelX + x, panelY + y, backSurface);
}

// A field of a hosted game as it may be drawn or copied: at most 79
// characters and always NUL-ended, whatever the entry holds.
struct EntryText {
  char text[80];
};
EntryText Bounded(const char (&field)[80]) {
  // Zero-filled first, so the at most 79 bytes copied are followed by a NUL even when the field
  // has none.
  EntryText out{};
  std::memcpy(out.text, field, strnlen(field, sizeof(out.text) - 1));
  return out;
}

void Connect() {
  StartClient(directIpText, sizeof(directIpText));
}

// A side bar that turns the page: its letters written downwards.
bool RunPageBar(int left, const char* word, int centreX) {
  const int right = left + 15;
  Fill(left, 0, right, 135, 0);
  Outline(left, 0, right, 135, 2, RED);
  const bool over = CursorIn(left, 0, right, 135);
  if (over) Fill(left, 0, right, 135, DARK_RED);
  char letter[2] = {0, 0};
  for (int i = 0; i < 4; ++i) {
    letter[0] = word[i];
    TextCentred(letter, centreX, 20 + 10 * i);
  }
  for (int i = 0; i < 5; ++i) {
    letter[0] = "games"[i];
    TextCentred(letter, centreX, 70 + 10 * i);
  }
  return over && LeftDown();
}

void RunGameList() {
  if (hostedGames == nullptr) {
    Text("No games available.  Try starting your own!", 2, 20);
    return;
  }
  // Page 1 starts at entry 5 and shows entries 5 to 9. Rows past the end are skipped, so a page
  // number left over from a longer list shows blank rows but can still be turned back.
  const int first = JOIN_ROWS_PER_PAGE * hostedGamesPage;
  for (int r = 0; r < JOIN_ROWS_PER_PAGE; ++r) {
    const int i = first + r;
    if (i < 0 || i >= hostedGameCount) continue;
    const HostedGameEntry& entry = hostedGames[i];
    const EntryText name = Bounded(entry.name);
    const EntryText address = Bounded(entry.address);
    Text(name.text, 2, 20 + 20 * r);
    TextRight(address.text, 299, 20 + 20 * r);
    if (!CursorIn(1, 20 + 20 * r, 299, 35 + 20 * r)) continue;
    Outline(1, 20 + 20 * r, 299, 35 + 20 * r, 1, GREEN);
    if (!LeftDown()) continue;
    // Clearing the whole buffer ends the copied address with a NUL and leaves nothing of a longer
    // earlier one.
    std::memset(directIpText, 0, sizeof(directIpText));
    std::memcpy(directIpText, address.text, std::strlen(address.text));
    Connect();
  }
  // With 11 games, page 1 gives 5 + 5 < 11 and shows the bar; page 2 gives 10 + 5 and does not.
  if (static_cast<long long>(first) + JOIN_ROWS_PER_PAGE < hostedGameCount &&
      RunPageBar(301, "more", 308)) {
    ++hostedGamesPage;
    Sleep(150);
  }
  if (hostedGamesPage > 0 && RunPageBar(-16, "prev", -8)) {
    if (--hostedGamesPage < 0) hostedGamesPage = 0;
    Sleep(150);
  }
}

void Append(char c) {
  const std::size_t length = std::strlen(directIpText);
  directIpText[length] = c;
  directIpText[length + 1] = '\0';
}

void TypeAddress() {
  for (int key = '0'; key <= '9'; ++key) {
    if (!TakeLatchedKey(key, key)) continue;
    const std::size_t length = std::strlen(directIpText);
    if (length >= DIRECT_IP_MAX) continue;
    // The digit is tried in a copy and kept only if the whole text stays narrower than 280 pixels.
    char wider[DIRECT_IP_SIZE];
    std::memcpy(wider, directIpText, length);
    wider[length] = static_cast<char>(key);
    wider[length + 1] = '\0';
    if (MeasureText(wider) < MAIN_DIGIT_MAX_WIDTH) Append(static_cast<char>(key));
  }
  for (int key = VK_NUMPAD0; key <= VK_NUMPAD0 + 9; ++key) {
    if (!TakeLatchedKey(key, key)) continue;
    if (std::strlen(directIpText) < DIRECT_IP_MAX) Append(static_cast<char>('0' + key - VK_NUMPAD0));
  }
  // Both keys must be up before another period is taken. The latch is set even when the field is
  // full, so pressing one key while the other is held adds nothing.
  if (!Held(VK_DECIMAL) && !Held(VK_PERIOD)) {
    keyLatches[PERIOD_LATCH] = 0;
  } else if (keyLatches[PERIOD_LATCH] == 0) {
    keyLatches[PERIOD_LATCH] = 1;
    if (std::strlen(directIpText) < DIRECT_IP_MAX) Append('.');
  }
  const std::size_t length = std::strlen(directIpText);
  // Backspace has no latch: held down, it removes one character, waits 100 ms and removes the next
  // on a later frame. An address longer than 16 characters must be shortened this way before
  // typing is accepted.
  if (Held(VK_BACK) && length > 0) {
    directIpText[length - 1] = '\0';
    Sleep(100);
  }
}

}  // namespace

void DrawJoinGamePanel(int x, int y) {
  panelX = x;
  panelY = y;
  // The text is kept NUL-ended within its field whatever wrote it.
  directIpText[DIRECT_IP_SIZE - 1] = '\0';

  Fill(0, 0, 300, 120, 0);
  Outline(0, 0, 300, 120, 2, RED);
  Text("Server Name", 2, 2);
  TextRight("IP Address", 295, 2);
  Fill(2, 14, 298, 16, WHITE);

  Fill(0, 120, 300, 135, 0);
  Outline(0, 120, 300, 135, 2, RED);
  TextCentred("Check for Games", 150, 122);
  if (CursorIn(0, 120, 300, 135)) {
    Fill(0, 120, 300, 135, DARK_GREEN);
    TextCentred("Check for Games", 150, 122);
    if (LeftDown() && frameParity == 1) FetchHostedGames();
  }

  RunGameList();

  Fill(0, 136, 300, 151, 0);
  Outline(0, 136, 246, 151, 2, GREEN);
  Text("Direct Connect:", 2, 138);
  TextRight(directIpText, 238, 138);
  // Runs after the address is drawn, so a typed character shows on the next frame, while the
  // address of a clicked row shows on this one.
  TypeAddress();

  Outline(250, 136, 299, 151, 2, RED);
  TextCentred("GO!", 275, 138);
  if (CursorIn(250, 136, 299, 151) && LeftDown()) {
    Connect();
    connecting = 1;
  }

  SlideChatPanel();
}

void ResetJoinPanel() {
  hostedGamesPage = 0;
  std::memset(directIpText, 0, sizeof(directIpText));
}
