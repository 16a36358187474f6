/*
 * Draws the login panel and handles its input in one pass per call: boxes and logout first, then
 * clicks, TAB and Enter, then the field text, and typed keys last, so a new character shows on the
 * next call. loggedIn picks the layout and is tested again at each step, because a logout or
 * submit can change it midway. The typed text stays in loginName and loginPassword between calls,
 * and the name is mirrored into playerNames[0] while logged out.
 */
#include "online/loginPanel.h"

#include <cstring>
#include <string>

#include "common/modes.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "levels/textFile.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/webServices.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// Pixels are 5-6-5: 0xF800 sets the five red bits, 0xFFE0 red and green together.
constexpr DWORD BLACK = 0x0000;
constexpr DWORD YELLOW = 0xFFE0;
constexpr DWORD WHITE = 0xFFFF;
constexpr DWORD RED = 0xF800;

// Where a logout leaves the cursor, and how far a click on the login button
// moves it down.
constexpr int LOGOUT_CURSOR_X = 320;
constexpr int LOGOUT_CURSOR_Y = 240;
constexpr int SUBMIT_CURSOR_DROP = 40;

constexpr DWORD BACKSPACE_PAUSE_MS = 100;
constexpr const char* FOCUS_MARKER = " / ";

struct Box {
  int left, top, right, bottom;
  // Right and bottom are exclusive: a button from y + 50 to y + 65 takes hits on rows y + 50 to y
  // + 64.
  bool Contains(int px, int py) const { return px >= left && px < right && py >= top && py < bottom; }
};

struct PanelLayout {
  Box name, password, button, loggedInBox, failureBox;
  int centreX;
};

// Drawing and hit tests share these boxes, so what is seen is what is clicked. Login and logout
// use the same button box.
PanelLayout LayOut(int x, int y) {
  PanelLayout p{};
  p.name = {x, y, x + LOGIN_FIELD_WIDTH, y + LOGIN_FIELD_HEIGHT};
  p.password = {x, y + LOGIN_PASSWORD_TOP, x + LOGIN_FIELD_WIDTH,
                y + LOGIN_PASSWORD_TOP + LOGIN_FIELD_HEIGHT};
  p.button = {x + 20, y + 50, x + 160, y + 65};
  p.loggedInBox = {x, y, x + LOGIN_FIELD_WIDTH, y + 45};
  p.failureBox = {x, y + 70, x + LOGIN_FIELD_WIDTH, y + 85};
  p.centreX = x + 90;
  return p;
}

void FillBox(const Box& b, DWORD pixel) { FillRectClipped(b.left, b.top, b.right, b.bottom, pixel, backSurface); }
void OutlineBox(const Box& b, int thickness, DWORD pixel) {
  DrawRectOutline(b.left, b.top, b.right, b.bottom, thickness, pixel, backSurface);
}

// The high bit means down at this moment, so this is true on every call while the key is held,
// unlike the latched keys used for typing.
bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The field that takes typed keys, or null without focus.
char* FocusedField() {
  if (loginFocus == LOGIN_FOCUS_NAME) return loginName;
  if (loginFocus == LOGIN_FOCUS_PASSWORD) return loginPassword;
  return nullptr;
}

bool BothFieldsFilled() { return loginName[0] != '\0' && loginPassword[0] != '\0'; }

// While logged out, the typed name is the local player's name.
void CopyNameToLocalPlayer() {
  std::memset(playerNames[0], 0, sizeof(playerNames[0]));
  CopyText(playerNames[0], sizeof(playerNames[0]), loginName);
}

// Blocks the panel until LogInToServer returns its result. Callers check first that both fields
// are filled.
void Submit() {
  loginFailed = 0;
  loginFocus = LOGIN_FOCUS_NONE;
  loggedIn = LogInToServer();
  if (loggedIn == 0) loginFailed = 1;
  if (loggedIn == 1) WriteLastLoginName();
}

void LogOut() {
  // Besides forgetting the password, this keeps the logout click from logging in again:
  // DrawLoginPanel tests the same click against the same button next, and BothFieldsFilled is now
  // false. The name stays for the next login.
  std::memset(loginPassword, 0, sizeof(loginPassword));
  loggedIn = 0;
  loginFailed = 0;
  cursorX = LOGOUT_CURSOR_X;
  cursorY = LOGOUT_CURSOR_Y;
}

// Field text as shown: the text, then the focus marker, cut to 79 characters.
void ShowFieldText(const std::string& text, bool focused, int x, int y) {
  char shown[80];
  CopyText(shown, sizeof(shown), (focused ? text + FOCUS_MARKER : text).c_str());
  DrawBitmapText(shown, x, y, backSurface, 1);
}

// Appends a typed character while the field holds fewer than 16 characters
// and the text with it stays narrower than 280 pixels.
void AppendTyped(char* field, char c) {
  const std::size_t length = std::strlen(field);
  // Must come before the copy: a name read from lastlogin.txt can have up to 79 characters, while
  // trial has room for 16 and the terminator.
  if (length >= LOGIN_FIELD_MAX_CHARS) return;
  char trial[LOGIN_FIELD_MAX_CHARS + 1];
  std::memcpy(trial, field, length);
  trial[length] = c;
  trial[length + 1] = '\0';
  if (MeasureText(trial) >= LOGIN_FIELD_MAX_WIDTH) return;
  field[length] = c;
  field[length + 1] = '\0';
}

// Digits, keypad digits and letters, each once per press.
void TakeTypedKeys(char* field) {
  // Virtual-key codes of digits and letters equal their ASCII codes, so the key serves as the
  // character. Keys pressed within one frame are appended in loop order, not in the order typed.
  for (int key = '0'; key <= '9'; ++key) {
    if (TakeLatchedKey(key, key)) AppendTyped(field, static_cast<char>(key));
  }
  for (int key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key) {
    // Keypad codes are not ASCII, so they are shifted: VK_NUMPAD7 gives '7'.
    if (TakeLatchedKey(key, key)) AppendTyped(field, static_cast<char>('0' + key - VK_NUMPAD0));
  }
  const bool shift = Held(VK_SHIFT);
  for (int key = 'A'; key <= 'Z'; ++key) {
    if (TakeLatchedKey(key, key)) {
      AppendTyped(field, static_cast<char>(shift ? key : key - 'A' + 'a'));
    }
  }
}

}  // namespace

int DrawLoginPanel(int x, int y) {
  const PanelLayout panel = LayOut(x, y);
  // Taken before LogOut or a submit moves the cursor, so every test in this call uses the point
  // that was clicked.
  const int hitX = cursorX;
  const int hitY = cursorY;
  const bool click = mouseState.rgbButtons[0] != 0;

  if (loggedIn == 0) {
    for (const Box* b : {&panel.name, &panel.password, &panel.button}) {
      FillBox(*b, BLACK);
      OutlineBox(*b, 2, YELLOW);
    }
    DrawBitmapTextCentred("Submit Login!", panel.centreX, y + 53, backSurface);
  } else {
    FillBox(panel.loggedInBox, BLACK);
    OutlineBox(panel.loggedInBox, 1, YELLOW);
    DrawBitmapTextCentred("You are successfully logged in as", panel.centreX, y + 5, backSurface);
    DrawBitmapTextCentred(loginName, panel.centreX, y + 25, backSurface);
    FillBox(panel.button, BLACK);
    OutlineBox(panel.button, 2, WHITE);
    DrawBitmapTextCentred("Logout", panel.centreX, y + 53, backSurface);
    if (click && panel.button.Contains(hitX, hitY)) LogOut();
  }

  if (click) {
    // A click outside both fields therefore drops the focus, and while logged in no field can gain
    // it.
    loginFocus = LOGIN_FOCUS_NONE;
    if (loggedIn == 0) {
      if (panel.name.Contains(hitX, hitY)) loginFocus = LOGIN_FOCUS_NAME;
      if (panel.password.Contains(hitX, hitY)) loginFocus = LOGIN_FOCUS_PASSWORD;
    }
    // With another frameParity nothing is submitted in this call; a mouse button still held is
    // tested again in the next.
    if (panel.button.Contains(hitX, hitY) && BothFieldsFilled() && frameParity == 1) {
      Submit();
      // Takes the cursor off the 15-pixel-high button, which reads "Logout" after a success: a
      // click at y + 55 ends at y + 95, so a mouse button still down does not log out at once.
      cursorY += SUBMIT_CURSOR_DROP;
    }
  }

  // TAB is read held: each frame it is down moves the focus one step.
  if (loggedIn == 0 && Held(VK_TAB)) {
    if (loginFocus == LOGIN_FOCUS_NONE) {
      loginFocus = LOGIN_FOCUS_NAME;
    } else if (loginFocus == LOGIN_FOCUS_NAME) {
      // An empty name keeps the focus here. Without Shift the password field is the last stop, so
      // a long TAB settles there.
      if (loginName[0] != '\0') loginFocus = LOGIN_FOCUS_PASSWORD;
    } else if (loginFocus == LOGIN_FOCUS_PASSWORD) {
      if (Held(VK_SHIFT)) loginFocus = LOGIN_FOCUS_NAME;
    }
  }

  // The submit clears the focus, so a held Enter logs in once.
  if (Held(VK_RETURN) && loginFocus == LOGIN_FOCUS_PASSWORD && BothFieldsFilled() &&
      frameParity == 1) {
    Submit();
  }

  // Tested afresh after both submit paths, so a refused login shows its failure box in this same
  // call.
  if (loggedIn == 0) {
    CopyNameToLocalPlayer();
    ShowFieldText(loginName, loginFocus == LOGIN_FOCUS_NAME, x + 2, y + 2);
    ShowFieldText(std::string(std::strlen(loginPassword), '*'), loginFocus == LOGIN_FOCUS_PASSWORD,
                  x + 2, y + 27);
    if (loginFailed == 1) {
      FillBox(panel.failureBox, BLACK);
      OutlineBox(panel.failureBox, 1, RED);
      DrawBitmapTextCentred("Login Failed", panel.centreX, y + 72, backSurface);
    }
  }

  char* field = FocusedField();
  if (field == nullptr || loggedIn != 0) return 0;
  TakeTypedKeys(field);
  // Backspace is read held and removes one character per call; the pause, which stalls the calling
  // thread, limits that to about ten a second.
  if (Held(VK_BACK) && field[0] != '\0') {
    field[std::strlen(field) - 1] = '\0';
    Sleep(BACKSPACE_PAUSE_MS);
  }
  // Keep the local player's name in step with what was just typed.
  CopyNameToLocalPlayer();
  return 0;
}
