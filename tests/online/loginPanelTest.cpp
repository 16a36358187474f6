/*
 * Drives the login panel frame by frame against a loopback web server and checks typing, focus,
 * submit, logout and drawing. The panel and the tests meet in globals such as loginName,
 * loginFocus, loggedIn and frameParity: a test sets them or the input state first, draws a frame,
 * and then looks at the globals, the server's requests or the pixels. The fixture's font is made
 * of flat colours, so a pixel on the surface tells which character was drawn there. Requests are
 * counted from a baseline taken at each reset, because one server serves a whole test with several
 * cases.
 */
#include "online/loginPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/modes.h"
#include "common/session.h"
#include "frontend/mainMenu.h"
#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "multiplayer/transport.h"
#include "online/login.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/online/webFixture.h"
#include "tests/testSupport.h"

namespace {

constexpr int PANEL_X = 100;
constexpr int PANEL_Y = 250;
constexpr int GLYPH_W = 10;

// Points inside the panel's parts.
constexpr int NAME_AT[2] = {PANEL_X + 90, PANEL_Y + 10};
constexpr int PASSWORD_AT[2] = {PANEL_X + 90, PANEL_Y + 35};
constexpr int BUTTON_AT[2] = {PANEL_X + 90, PANEL_Y + 57};
constexpr int OUTSIDE_AT[2] = {PANEL_X + 300, PANEL_Y + 10};

// Every glyph cell of the fixture's font is one flat pixel value, so the
// screen shows which character was drawn where.
std::uint16_t GlyphPixel(char c) { return static_cast<std::uint16_t>(0x0100 + c); }

// The panel on a display, talking to a loopback web server.
class LoginPanelTest : public webTest::WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    std::memcpy(savedWidths_, glyphWidths, sizeof(glyphWidths));
    for (int c = 0; c < 250; ++c) glyphWidths[c] = (c >= 32 && c <= 125) ? GLYPH_W : 0;
    // Codes 32 to 125 make 94 cells, so the atlas is 940 pixels wide and code c starts at 10 * (c
    // - 32); 'a', code 97, is at x = 650.
    fontAtlas = CreateImageSurface(GLYPH_W * 94, GLYPH_HEIGHT);
    for (int c = 32; c <= 125; ++c) {
      glyphX[c] = GLYPH_W * (c - 32);
      glyphY[c] = 0;
      FillRectClipped(glyphX[c], 0, glyphX[c] + GLYPH_W, GLYPH_HEIGHT,
                      GlyphPixel(static_cast<char>(c)), fontAtlas);
    }
    Reset();
  }
  // Keys are released and the widths put back because they are global and would carry over into
  // the next test. Reset asks the server for its requests, so it has to run before the base
  // fixture is torn down.
  void TearDown() override {
    host::ReleaseAllKeys();
    Reset();
    std::memcpy(glyphWidths, savedWidths_, sizeof(glyphWidths));
    WebFixture::TearDown();
  }

  // Also called between the cases of one test. It parks the cursor beside the panel, so a case
  // begins with no field or button under it, and takes the request count last as the new zero for
  // Logins.
  void Reset() {
    ResetLogin();
    ResetSession();
    ResetInput();
    ResetModes();
    cursorX = OUTSIDE_AT[0];
    cursorY = OUTSIDE_AT[1];
    loginsBefore_ = LoginRequests();
  }

  // One frame of the panel on a cleared screen.
  void Frame() {
    ClearSurface(backSurface, 0);
    DrawLoginPanel(PANEL_X, PANEL_Y);
  }
  void Hold(int key, bool held = true) { host::SetKeyHeld(key, held); }
  // A key pressed for `frames` frames, then released for one.
  void Press(int key, int frames = 1) {
    Hold(key);
    for (int i = 0; i < frames; ++i) Frame();
    Hold(key, false);
    // This frame lets the panel see the key up. Without it two presses in a row would look like
    // one long hold and type a single character.
    Frame();
  }
  // One frame with the left button down at a point, then one with it up.
  void Click(const int (&at)[2]) {
    cursorX = at[0];
    cursorY = at[1];
    mouseState.rgbButtons[0] = 0x80;
    Frame();
    // Only the state changes here and no frame is drawn, so with two clicks in a row the panel
    // sees the button down in both frames.
    mouseState.rgbButtons[0] = 0;
  }
  void Fill(const char* name, const char* password) {
    std::strcpy(loginName, name);
    std::strcpy(loginPassword, password);
  }
  // What the server will answer to the next login.
  void ServerReplies(const std::string& reply) { server.AddReply(reply); }
  // Login requests the server has had since the last Reset.
  int Logins() const { return LoginRequests() - loginsBefore_; }
  int LoginRequests() const {
    int count = 0;
    for (const host::HttpTestRequest& r : server.Requests()) {
      if (r.target.starts_with("/p_gameLogin.php?")) ++count;
    }
    return count;
  }

  static std::uint16_t Pixel(int x, int y) { return backSurface->Row(y)[x]; }

 private:
  int savedWidths_[250] = {};
  int loginsBefore_ = 0;
};

TEST_F(LoginPanelTest, EachPressTypesOneCharacterHoweverLongTheKeyIsHeld) {
  struct Case {
    int key;
    bool shift;
    int frames;
    const char* typed;
  };
  const Case cases[] = {
      {'A', false, 5, "a"},         {'A', true, 5, "A"},   {'Z', false, 1, "z"},
      {'7', false, 5, "7"},         {'0', false, 1, "0"},  {VK_NUMPAD0 + 7, false, 5, "7"},
      {VK_NUMPAD0, false, 1, "0"},  {VK_SPACE, false, 3, ""}, {VK_OEM_PERIOD, false, 3, ""},
      {VK_OEM_MINUS, false, 3, ""},
  };
  for (const Case& c : cases) {
    Reset();
    loginFocus = LOGIN_FOCUS_NAME;
    Hold(VK_SHIFT, c.shift);
    Press(c.key, c.frames);
    Hold(VK_SHIFT, false);
    EXPECT_STREQ(loginName, c.typed) << c.key << (c.shift ? " with shift" : "");
  }
}

TEST_F(LoginPanelTest, ReleasingAndPressingAgainTypesAgainIntoTheFocusedFieldOnly) {
  loginFocus = LOGIN_FOCUS_PASSWORD;
  Press('B', 4);
  Press('B', 4);
  Press(VK_NUMPAD0 + 3);
  EXPECT_STREQ(loginPassword, "bb3");
  EXPECT_STREQ(loginName, "");
}

TEST_F(LoginPanelTest, NothingIsTypedWithoutFocusOrWhileLoggedIn) {
  Press('A');
  EXPECT_STREQ(loginName, "");
  loggedIn = 1;
  // The focus is set so that being logged in is the one thing left to stop the key.
  loginFocus = LOGIN_FOCUS_NAME;
  Press('A');
  EXPECT_STREQ(loginName, "");
}

TEST_F(LoginPanelTest, FieldsStopTakingCharactersAtSixteenOrAt280Pixels) {
  struct Case {
    const char* before;
    int wideChar;  // a glyph made 20 pixels wide, or 0
    const char* after;
  };
  const std::string fifteen(15, 'q');
  const std::string sixteen(16, 'q');
  // With its terminator this name takes 80 bytes. At 790 pixels it is past both limits, so a key
  // must leave it as it is.
  const std::string longName(79, 'q');
  const Case cases[] = {
      {fifteen.c_str(), 0, "qqqqqqqqqqqqqqqa"},  // the sixteenth is taken
      {sixteen.c_str(), 0, sixteen.c_str()},     // a seventeenth is not
      {longName.c_str(), 0, longName.c_str()},   // nor anything after a long stored name
      {"", 'a', "aaaaaaaaaaaaa"},                // 13 x 20 = 260 fits, 14 x 20 = 280 does not
  };
  for (const Case& c : cases) {
    // Counting through the fields relies on the two focus values being neighbours, name first.
    for (int field = LOGIN_FOCUS_NAME; field <= LOGIN_FOCUS_PASSWORD; ++field) {
      Reset();
      char* text = field == LOGIN_FOCUS_NAME ? loginName : loginPassword;
      std::strcpy(text, c.before);
      if (c.wideChar != 0) glyphWidths[c.wideChar] = 20;
      loginFocus = field;
      // Twenty presses go past both limits, sixteen characters and the thirteen wide ones, so the
      // result shows where typing stopped.
      for (int i = 0; i < 20; ++i) Press('A');
      glyphWidths['a'] = GLYPH_W;
      EXPECT_STREQ(text, c.after) << c.before << " in field " << field;
    }
  }
}

TEST_F(LoginPanelTest, HeldBackspaceRemovesOneCharacterPerFrameFromTheFocusedField) {
  Fill("bob", "secret");
  loginFocus = LOGIN_FOCUS_PASSWORD;
  Hold(VK_BACK);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_STREQ(loginPassword, "sec");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_STREQ(loginPassword, "");
  EXPECT_STREQ(loginName, "bob");
  Hold(VK_BACK, false);

  loginFocus = LOGIN_FOCUS_NONE;
  Hold(VK_BACK);
  Frame();
  EXPECT_STREQ(loginName, "bob");
}

TEST_F(LoginPanelTest, ClicksChooseTheFieldAndAnyOtherClickDropsTheFocus) {
  Click(NAME_AT);
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NAME);
  Click(PASSWORD_AT);
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_PASSWORD);
  Click(OUTSIDE_AT);
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NONE);
  // Right and bottom edges lie outside a field.
  Click({PANEL_X + 180, PANEL_Y + 10});
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NONE);
  // Row 20 is in the gap: the name field ends above it and the password field begins at row 25,
  // whose left corner pixel counts as inside.
  Click({PANEL_X, PANEL_Y + 20});
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NONE);
  Click({PANEL_X, PANEL_Y + 25});
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_PASSWORD);
}

// The first frame moves the focus from none to the name; the next three are refused because the
// name is empty.
TEST_F(LoginPanelTest, HeldTabStepsTheFocusEachFrameButNotPastAnEmptyName) {
  Hold(VK_TAB);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NAME);

  std::strcpy(loginName, "bob");
  Frame();
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_PASSWORD);
  Frame();
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_PASSWORD);
  Hold(VK_SHIFT);
  Frame();
  EXPECT_EQ(loginFocus, LOGIN_FOCUS_NAME);
}

TEST_F(LoginPanelTest, TheReplyDecidesLoggedInAndTheFailureNotice) {
  struct Case {
    const char* reply;  // null: no server listens
    int loggedIn;
    int failed;
  };
  // LOGINOK alone is not enough: the fourth reply contains it, but BADPASSWORD stands before it
  // and the login fails.
  const Case cases[] = {
      {"LOGINOK\n", 1, 0},
      {"BADPASSWORD\n", 0, 1},
      {"", 0, 1},
      {"Welcome BADPASSWORD LOGINOK\n", 0, 1},
      {nullptr, 0, 1},
  };
  // PointAt changes the address the login uses, so the live one is kept for the later cases and
  // for the end of the test.
  const std::string live = server.HostAndPort();
  for (const Case& c : cases) {
    Reset();
    PointAt(c.reply != nullptr ? live : webTest::DeadServer());
    if (c.reply != nullptr) ServerReplies(c.reply);
    Fill("bob", "pw");
    loginFocus = LOGIN_FOCUS_PASSWORD;
    Press(VK_RETURN);
    EXPECT_EQ(loggedIn, c.loggedIn) << (c.reply ? c.reply : "no server");
    EXPECT_EQ(loginFailed, c.failed) << (c.reply ? c.reply : "no server");
    EXPECT_EQ(loginFocus, LOGIN_FOCUS_NONE);
    EXPECT_STREQ(loginName, "bob");
    EXPECT_STREQ(loginPassword, "pw") << "the fields keep their text";
  }
  PointAt(live);
}

TEST_F(LoginPanelTest, ClickingTheButtonSubmitsOnlyWithBothFieldsAndOnAnEvenFrame) {
  ServerReplies("LOGINOK");
  struct Case {
    const char* name;
    const char* password;
    int parity;
    int calls;
  };
  const Case cases[] = {
      {"bob", "pw", 1, 1},
      {"bob", "pw", -1, 0},
      {"", "pw", 1, 0},
      {"bob", "", 1, 0},
  };
  for (const Case& c : cases) {
    Reset();
    Fill(c.name, c.password);
    frameParity = c.parity;
    Click(BUTTON_AT);
    EXPECT_EQ(Logins(), c.calls) << c.name << "/" << c.password << " " << c.parity;
    EXPECT_EQ(loggedIn, c.calls);
    // From 307 the cursor goes to 347. In the logged-in panel a click at the old point means
    // logout, so a button still held could log out again if the cursor stayed.
    EXPECT_EQ(cursorY, BUTTON_AT[1] + 40 * c.calls) << "a submit moves the cursor down";
  }
}

TEST_F(LoginPanelTest, EnterSubmitsOnceFromThePasswordFieldOnly) {
  ServerReplies("BADPASSWORD");
  Fill("bob", "pw");
  loginFocus = LOGIN_FOCUS_NAME;
  Press(VK_RETURN, 3);
  EXPECT_EQ(Logins(), 0);

  loginFocus = LOGIN_FOCUS_PASSWORD;
  // The held key gives one request because a submit sets the focus to none, and Enter counts only
  // in the password field.
  Press(VK_RETURN, 5);
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(loginFailed, 1);
}

TEST_F(LoginPanelTest, LoginFailedStaysShownWhenAFieldIsClicked) {
  ServerReplies("BADPASSWORD");
  Fill("bob", "pw");
  Click(BUTTON_AT);
  ASSERT_EQ(loginFailed, 1);
  Click(NAME_AT);
  EXPECT_EQ(loginFailed, 1);
  EXPECT_EQ(Pixel(PANEL_X + 90, PANEL_Y + 69), 0xF800) << "the failure box's red outline";
  // The text is centred on x + 90: twelve glyphs make 120 pixels, so the L starts 60 to the left.
  EXPECT_EQ(Pixel(PANEL_X + 90 - 60, PANEL_Y + 73), GlyphPixel('L')) << "\"Login Failed\"";
}

TEST_F(LoginPanelTest, LogoutForgetsThePasswordKeepsTheNameAndDoesNotSubmitAgain) {
  ServerReplies("LOGINOK");
  Fill("bob", "pw");
  Click(BUTTON_AT);
  ASSERT_EQ(loggedIn, 1);
  ASSERT_EQ(Logins(), 1);
  loginFailed = 1;

  Click(BUTTON_AT);
  EXPECT_EQ(loggedIn, 0);
  EXPECT_EQ(loginFailed, 0);
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(cursorX, 320);
  EXPECT_EQ(cursorY, 240);
  EXPECT_STREQ(loginName, "bob");
  // All 80 bytes are compared: ending the string at its first byte would look empty but leave the
  // w of pw in memory.
  const char zeros[80] = {};
  EXPECT_EQ(std::memcmp(loginPassword, zeros, sizeof(zeros)), 0);
}

TEST_F(LoginPanelTest, ASuccessfulLoginStoresOnlyTheName) {
  // The old file is longer than the new one, so leftovers would show if it were not cut off before
  // writing.
  testSupport::WriteFile("lastlogin.txt", "someoneElse\r\nmore\r\n");
  ServerReplies("LOGINOK");
  Fill("Bob7", "hunter2");
  Click(BUTTON_AT);
  ASSERT_EQ(loggedIn, 1);
  ASSERT_EQ(Logins(), 1);
  EXPECT_NE(server.Requests().back().target.find("vLogin=Bob7&"), std::string::npos);
  EXPECT_EQ(testSupport::ReadFile("lastlogin.txt"), "Bob7\r\n");

  // A refused login leaves the stored name alone.
  testSupport::WriteFile("lastlogin.txt", "someoneElse\r\n");
  Reset();
  ServerReplies("BADPASSWORD");
  Fill("Bob7", "wrong");
  Click(BUTTON_AT);
  ASSERT_EQ(loginFailed, 1);
  EXPECT_EQ(testSupport::ReadFile("lastlogin.txt"), "someoneElse\r\n");

  // So does an error page, whatever it holds.
  Reset();
  server.AddStatusReply(404, "LOGINOK");
  Fill("Bob7", "wrong");
  Click(BUTTON_AT);
  EXPECT_EQ(loggedIn, 0);
  ASSERT_EQ(loginFailed, 1);
  EXPECT_EQ(testSupport::ReadFile("lastlogin.txt"), "someoneElse\r\n");
}

TEST_F(LoginPanelTest, TheLocalPlayerIsNamedAsTypedInTheSameFrameWhileLoggedOut) {
  std::strcpy(playerNames[0], "Player 1 and a much longer name than that");
  loginFocus = LOGIN_FOCUS_NAME;
  Hold('K');
  Frame();
  EXPECT_STREQ(playerNames[0], "k");
  // The 78 bytes after k and its terminator. The old name was longer, so its tail would still be
  // there if k were simply copied over it.
  const char tail[80 - 2] = {};
  EXPECT_EQ(std::memcmp(playerNames[0] + 2, tail, sizeof(tail)), 0) << "cleared first";
  Hold('K', false);

  loggedIn = 1;
  std::strcpy(loginName, "other");
  Frame();
  EXPECT_STREQ(playerNames[0], "k");
}

TEST_F(LoginPanelTest, ThePasswordIsShownAsOneAsteriskPerCharacter) {
  Fill("ab", "xyz");
  loginFocus = LOGIN_FOCUS_PASSWORD;
  Frame();
  const int textY = PANEL_Y + 27 + 1;
  std::string shown;
  // Reads one pixel from each of six cells, 10 apart, and takes off 0x0100 to get the character
  // back.
  for (int x = PANEL_X + 2; x < PANEL_X + 2 + 6 * GLYPH_W; x += GLYPH_W) {
    shown += static_cast<char>(Pixel(x, textY) - 0x0100);
  }
  EXPECT_EQ(shown, "*** / ");
  EXPECT_EQ(Pixel(PANEL_X + 2, PANEL_Y + 3), GlyphPixel('a'));
  // Searches the whole screen for the password's letters. The name ab shares none of them, so it
  // cannot set off the check.
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      for (char c : std::string("xyz")) ASSERT_NE(Pixel(x, y), GlyphPixel(c)) << x << "," << y;
    }
  }
}

TEST_F(LoginPanelTest, TheLoggedOutAndLoggedInPanelsAreFramedAsTheyShouldBe) {
  Frame();
  EXPECT_EQ(Pixel(PANEL_X - 1, PANEL_Y + 5), 0xFFE0);
  EXPECT_EQ(Pixel(PANEL_X - 2, PANEL_Y + 30), 0xFFE0);
  EXPECT_EQ(Pixel(PANEL_X + 19, PANEL_Y + 55), 0xFFE0);
  EXPECT_EQ(Pixel(PANEL_X + 5, PANEL_Y + 5), 0x0000);

  loggedIn = 1;
  std::strcpy(loginName, "bob");
  Frame();
  EXPECT_EQ(Pixel(PANEL_X - 1, PANEL_Y + 30), 0xFFE0);
  EXPECT_EQ(Pixel(PANEL_X - 2, PANEL_Y + 30), 0x0000) << "a 1-pixel outline";
  EXPECT_EQ(Pixel(PANEL_X + 19, PANEL_Y + 55), 0xFFFF);
  // bob is 30 pixels wide and centred on x + 90, so it starts at x + 75; the extra 1 reads inside
  // the glyph.
  EXPECT_EQ(Pixel(PANEL_X + 90 - 15 + 1, PANEL_Y + 26), GlyphPixel('b'));
}

TEST_F(LoginPanelTest, TheMultiplayerPageShowsThePanelMovedLeftByTheSlide) {
  menuBackgroundImage = CreateImageSurface(400, 300);
  menuButtonsImage = CreateImageSurface(200, 384);
  menuButtonsLitImage = CreateImageSurface(200, 384);
  cursorImage = CreateImageSurface(16, 16);
  menuPage = MENU_MULTIPLAYER;
  cursorX = 700;
  cursorY = 500;
  struct Case {
    int slideState;
    int offsetBefore;
    int panelX;  // where the frame's slide step leaves the panel
  };
  const Case cases[] = {
      {MENU_SLIDE_NONE, 0, 50},
      {MENU_SLIDE_IN, 215, 50 - 200},
  };
  for (const Case& c : cases) {
    menuSlideState = c.slideState;
    menuSlideOffset = c.offsetBefore;
    RunMainMenu();
    // The slide step takes 15 off the offset of 215, which puts the panel at -150. Its left side
    // is then off the screen, but the right outline is still visible at x = 30.
    const int outlineX = c.panelX + 180;  // the name field's right outline
    EXPECT_EQ(frontSurface->Row(255)[outlineX], 0xFFE0) << c.offsetBefore;
    EXPECT_EQ(frontSurface->Row(249)[outlineX - 10], 0xFFE0) << c.offsetBefore;
  }
  menuPage = MENU_TOP;
  menuSlideState = MENU_SLIDE_NONE;
  menuSlideOffset = 0;
}

}  // namespace
