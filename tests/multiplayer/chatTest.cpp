/*
 * Drives the chat log, the chat panel with its input line and slash commands, the match scoreboard
 * and the in-game menu frame by frame, then reads the results back from globals, preset files and
 * pixels. Nothing is passed around: keys, log lines, delays, setups and surfaces are all shared
 * globals, so the fixture resets them before and after each test. A simulated key only counts once
 * a panel call has seen it, and one more call must see it up before it can type again. Enter also
 * starts a delay that has to run out before the next Enter is taken, which is why the helpers wait
 * between opening and sending.
 */
#include "multiplayer/chat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/match.h"
#include "common/session.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/keyboard.h"
#include "host/random.h"
#include "host/testing/keyboard.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// The array index is the screen order, oldest first. With five lines in place, the sixth shifts
// every line up by one, so index 0 goes from "one" to "two" and "six" lands at index 4.
TEST(ChatLog, LinesFillFromTheTopAndASixthDropsTheOldest) {
  ResetChat();
  const char* texts[6] = {"one", "two", "three", "four", "five", "six"};
  for (int i = 0; i < 5; ++i) AddChatLine(texts[i]);
  for (int k = 0; k < 5; ++k) EXPECT_STREQ(chatLogLines[k], texts[k]);
  // A made-up nonzero count, so that the zero below can only come from the sixth line. A scroll
  // forced by a new line restarts the idle timer, and the lines that remain get their full time.
  chatScrollTicks = 42;
  AddChatLine(texts[5]);
  EXPECT_EQ(chatScrollTicks, 0);
  for (int k = 0; k < 5; ++k) EXPECT_STREQ(chatLogLines[k], texts[k + 1]);
}

// Scrolling blanks the slot it frees. A new line takes the first empty slot, here index 1, rather
// than the bottom one, so "b" stays where it is.
TEST(ChatLog, AFreedLineIsFilledBeforeScrolling) {
  ResetChat();
  AddChatLine("a");
  AddChatLine("b");
  ScrollChatLog();
  EXPECT_STREQ(chatLogLines[0], "b");
  EXPECT_STREQ(chatLogLines[1], "");
  AddChatLine("c");
  EXPECT_STREQ(chatLogLines[1], "c");
}

// A line from a peer may be longer than a log line: it is cut at 79
// characters and leaves the next line alone.
TEST(ChatLog, ALongLineIsCutToItsBuffer) {
  ResetChat();
  const std::string longText(300, 'x');
  AddChatLine(longText.c_str());
  EXPECT_EQ(std::strlen(chatLogLines[0]), 79u);
  EXPECT_STREQ(chatLogLines[1], "");
  // Four of these fill the slots left and the fifth forces a scroll, so the cut is checked both
  // when a slot is filled and when lines are moved up.
  for (int i = 0; i < 5; ++i) AddChatLine(longText.c_str());
  for (int k = 0; k < 5; ++k) EXPECT_EQ(std::strlen(chatLogLines[k]), 79u);
}

constexpr int GLYPH_W = 10;
// The value encodes the character: 'H' (0x48) is drawn as 0x0148. It is never 0, so a glyph can't
// be mistaken for a surface cleared to 0.
std::uint16_t GlyphPixel(char c) { return static_cast<std::uint16_t>(0x0100 + c); }

// A display with a flat font: every glyph GLYPH_W pixels wide, each one a
// single pixel value so the screen shows which character sits where.
class ChatScreenTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // The width table is a global that other tests share. It is saved before the flat widths go in
    // and put back in TearDown.
    std::memcpy(savedWidths_, glyphWidths, sizeof glyphWidths);
    SetGlyphWidth(GLYPH_W);
    // Characters 32 to 125 make 94 glyphs in a single row, each at 10 * (c - 32): 'A' (65) starts
    // at x 330.
    fontAtlas = CreateImageSurface(GLYPH_W * 94, GLYPH_HEIGHT);
    for (int c = 32; c <= 125; ++c) {
      glyphX[c] = GLYPH_W * (c - 32);
      glyphY[c] = 0;
      FillRectClipped(glyphX[c], 0, glyphX[c] + GLYPH_W, GLYPH_HEIGHT,
                      GlyphPixel(static_cast<char>(c)), fontAtlas);
    }
    chatPanelSurface = CreateImageSurface(424, 80);
    multiMenuImage = CreateImageSurface(80, 160);
    ResetChat();
    ResetInput();
    ResetSession();
    ResetMatchRecords();
  }
  void TearDown() override {
    host::ReleaseAllKeys();
    ResetChat();
    ResetSession();
    ResetMatchRecords();
    std::memcpy(glyphWidths, savedWidths_, sizeof glyphWidths);
    DisplayFixture::TearDown();
  }
  // Codes outside the atlas get width 0, so they add nothing to a measured line. Tests may call
  // this again to change the measured width; the atlas keeps its 10-pixel cells.
  void SetGlyphWidth(int w) {
    for (int c = 0; c < 250; ++c) glyphWidths[c] = (c >= 32 && c <= 125) ? w : 0;
  }

  // One panel call is one tick of the scroll timer and of the Enter delay. The pixel checks add
  // their offsets to this same origin, 188, 500.
  void Frame() { RunChatPanel(188, 500); }
  void Hold(int key, bool held = true) { host::SetKeyHeld(key, held); }
  // A key held for `frames` panel calls, then released for one.
  void Press(int key, int frames = 1) {
    // The extra call with the key up lets the panel see the release; without it a second press of
    // the same key would look like one long hold. A press therefore costs frames + 1 calls, which
    // matters wherever a test checks a delay.
    Hold(key);
    for (int i = 0; i < frames; ++i) Frame();
    Hold(key, false);
    Frame();
  }
  void WaitOutEnter() {
    // The delay starts at 80, so 200 calls are ample. The bound keeps a delay that never reaches 0
    // from hanging the test.
    for (int i = 0; i < 200 && chatEnterDelay != 0; ++i) Frame();
  }
  void OpenInput() {
    // The first wait covers a delay left by an earlier send, without which this Enter would be
    // ignored. The second covers the delay this Enter starts, so the caller can send at once.
    WaitOutEnter();
    Press(VK_RETURN);
    ASSERT_EQ(chatInputActive, 1);
    WaitOutEnter();
  }
  void Type(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c == '/') {
        Press(VK_OEM_2);
      } else if (*c == ' ') {
        Press(VK_SPACE);
      } else if (*c >= 'a' && *c <= 'z') {
        // Letter keys have the code of the capital: 'a' (97) is pressed as 65. Without Shift the
        // panel turns it back into a lower-case letter, so this helper can't produce capitals.
        Press(*c - 32);
      } else {
        Press(*c);
      }
    }
  }
  // Types a whole line into a freshly opened input and sends it.
  void Say(const char* text) {
    OpenInput();
    // The text goes straight into the input buffer, past the key mapping and the typing limits.
    // That is how a command can hold characters such as '.', which have no case in Type.
    std::strcpy(chatInputText, text);
    WaitOutEnter();
    Press(VK_RETURN);
  }
  std::uint16_t BackPixel(int x, int y) {
    // The right and bottom edges of the rectangle are exclusive, so this cuts exactly one pixel.
    return testSupport::CutPixels(backSurface, RECT{x, y, x + 1, y + 1})[0];
  }

 private:
  int savedWidths_[250] = {};
};

TEST_F(ChatScreenTest, IdleLinesScrollAwayEvery500PanelCalls) {
  AddChatLine("first");
  AddChatLine("second");
  for (int i = 0; i < 499; ++i) Frame();
  EXPECT_STREQ(chatLogLines[0], "first");
  Frame();
  EXPECT_STREQ(chatLogLines[0], "second");
  EXPECT_EQ(chatScrollTicks, 0);
}

TEST_F(ChatScreenTest, TheClosedPanelIsCopiedToTheBackSurfaceWithTheLog) {
  AddChatLine("Hi");
  // Starts from a known background, so the pixels read below must come from this one frame.
  // Offsets 5 and 15 are the middles of the first and second 10-pixel glyphs.
  ClearSurface(backSurface, 0);
  Frame();
  EXPECT_EQ(BackPixel(188 + 5, 500), GlyphPixel('H'));
  EXPECT_EQ(BackPixel(188 + 15, 500), GlyphPixel('i'));
  // The outlines lie just outside their rectangles.
  EXPECT_EQ(BackPixel(188 + 1, 500 + 40), 0x1FE0);
  EXPECT_EQ(BackPixel(188 + 1, 500 + 66), 0x96FF);
}

TEST_F(ChatScreenTest, EnterOpensTheInputAndTypingIsIgnoredWhileClosed) {
  Press('A');
  EXPECT_STREQ(chatInputText, "");
  Press(VK_RETURN);
  EXPECT_EQ(chatInputActive, 1);
  EXPECT_EQ(chatEnterDelay, 80 - 1);  // Press runs one more call
  // Enter held on is not taken again until the delay runs out.
  Press(VK_RETURN, 40);
  // The second press begins with 79 left and lasts 41 calls, so it ends inside the delay. If Enter
  // were taken here, the empty line would be sent and the input closed.
  EXPECT_EQ(chatInputActive, 1);
}

TEST_F(ChatScreenTest, AHeldKeyTypesOneCharacterPerPress) {
  OpenInput();
  Press('H', 30);
  Press('I', 5);
  Press('H');
  EXPECT_STREQ(chatInputText, "hih");
}

// With Shift, a digit gives the character 16 codes lower in ASCII, not the one printed on a
// keyboard: '1' (0x31) gives '!' (0x21), '9' gives ')' and '0' gives a space.
TEST_F(ChatScreenTest, ShiftGivesUpperCaseAndTheCharactersBelowTheDigits) {
  struct Case {
    int key;
    bool shift;
    char typed;
  } cases[] = {
      {'Q', false, 'q'}, {'Q', true, 'Q'}, {'7', false, '7'},
      {'1', true, '!'},  {'0', true, ' '}, {'9', true, ')'},
  };
  OpenInput();
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison sees only the character just typed.
    chatInputText[0] = '\0';
    Hold(VK_SHIFT, c.shift);
    Press(c.key);
    Hold(VK_SHIFT, false);
    EXPECT_EQ(std::string(chatInputText), std::string(1, c.typed)) << "key " << c.key;
  }
}

TEST_F(ChatScreenTest, BackspaceRemovesOneCharacterPerPressAndStopsAtEmpty) {
  OpenInput();
  Type("abc");
  Press(VK_BACK, 20);
  EXPECT_STREQ(chatInputText, "ab");
  // Three presses for two characters: the last one meets an empty line and must leave it empty.
  Press(VK_BACK);
  Press(VK_BACK);
  Press(VK_BACK);
  EXPECT_STREQ(chatInputText, "");
}

TEST_F(ChatScreenTest, TypingStopsUnder280Pixels) {
  OpenInput();
  // 27 glyphs of 10 pixels measure 270; a 28th would reach 280.
  for (int i = 0; i < 30; ++i) Press('A');
  EXPECT_EQ(std::strlen(chatInputText), 27u);
  // Space has its own key, so it is tried separately: it has to obey the same width limit as the
  // letters.
  Press(VK_SPACE);
  EXPECT_EQ(std::strlen(chatInputText), 27u);
}

TEST_F(ChatScreenTest, TypingStopsAt70Characters) {
  // At 3 pixels a glyph, 70 characters measure 210, well under the 280-pixel limit, so only the
  // character count can stop the typing here.
  SetGlyphWidth(3);
  OpenInput();
  for (int i = 0; i < 75; ++i) Press('B');
  EXPECT_EQ(std::strlen(chatInputText), 70u);
}

TEST_F(ChatScreenTest, SlashIsTypedOnlyBelowTenCharactersWithItsOwnLatch) {
  OpenInput();
  Press(VK_OEM_2, 10);
  EXPECT_STREQ(chatInputText, "/");
  EXPECT_EQ(keyLatches[CHAT_SLASH_LATCH], 0);
  // Nine characters are still below ten, so one slash is accepted and makes ten; the next is
  // refused. The refusal depends on the length alone, since the latch was released in between.
  std::strcpy(chatInputText, "123456789");
  Press(VK_OEM_2);
  EXPECT_STREQ(chatInputText, "123456789/");
  Press(VK_OEM_2);
  EXPECT_STREQ(chatInputText, "123456789/");
}

TEST_F(ChatScreenTest, ASentLineIsLoggedBehindYouAndTheInputCloses) {
  OpenInput();
  Type("hi there");
  WaitOutEnter();
  Press(VK_RETURN);
  EXPECT_EQ(chatInputActive, 0);
  EXPECT_STREQ(chatInputText, "");
  EXPECT_STREQ(chatLogLines[0], "You: hi there");
  EXPECT_EQ(chatEnterDelay, 80 - 1);
}

TEST_F(ChatScreenTest, AnEmptyLineIsNotLogged) {
  // Enter on an empty input still closes it, but no bare "You: " reaches the log.
  Say("");
  EXPECT_EQ(chatInputActive, 0);
  EXPECT_STREQ(chatLogLines[0], "");
}

// "You: " and the save confirmation in front of a 60-character name run
// past a log line: the line is cut, the preset keeps its whole name.
TEST_F(ChatScreenTest, ALongSaveConfirmationIsCutToTheLogLine) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("presets");
  const std::string name(60, 'n');
  Say(("/save " + name).c_str());
  EXPECT_TRUE(std::filesystem::exists("presets/" + name));
  // The fixed text is 34 characters and the name 60, 94 in all, so 45 characters of the name
  // survive the cut to 79.
  EXPECT_EQ(std::strlen(chatLogLines[0]), 79u);
  EXPECT_EQ(std::string(chatLogLines[0], 34), "You: Current DM settings saved as ");
  EXPECT_STREQ(chatLogLines[1], "");
}

TEST_F(ChatScreenTest, RespawnTogglesItemRespawnOnTheHostOnly) {
  netIsHost = 1;
  Say("/respawn");
  EXPECT_EQ(respawnItems, 0);
  EXPECT_STREQ(chatLogLines[0], "You: Item Respawn has been disabled.");
  Say("/respawn");
  EXPECT_EQ(respawnItems, 1);
  EXPECT_STREQ(chatLogLines[1], "You: Item Respawn has been re-enabled.");

  // On a client the command is not recognised: the setting stays as it was and the text is logged
  // like ordinary chat.
  netIsHost = 0;
  Say("/respawn");
  EXPECT_EQ(respawnItems, 1);
  EXPECT_STREQ(chatLogLines[2], "You: /respawn");
}

TEST_F(ChatScreenTest, WooLogsOneOfTheTauntsNeverItself) {
  const std::string taunts[5] = {
      "You: Ha!  I nailed you!",
      "You: You're lucky to be alive after that!",
      "You: Boom!  You can't run and you can't hide!",
      "You: You have you chance to beat me!",
      "You: Hey, why don't you just give up now?",
  };
  bool seen[5] = {};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Fixed seeds make the picks repeat from run to run. Forty of them have to bring up each of
    // the five taunts at least once.
    SeedRandom(seed);
    Say("/woo");
    const std::string line = chatLogLines[4][0] != '\0' ? chatLogLines[4] : chatLogLines[0];
    int found = -1;
    for (int t = 0; t < 5; ++t) {
      if (line == taunts[t]) found = t;
    }
    ASSERT_NE(found, -1) << line;
    seen[found] = true;
    std::memset(chatLogLines, 0, sizeof chatLogLines);
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(ChatScreenTest, SaveWritesThePresetNamedFromTheSeventhCharacter) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("presets");
  // "/save " takes six characters, so the name begins at index 6.
  Say("/save myset");
  EXPECT_TRUE(std::filesystem::exists("presets/myset"));
  EXPECT_EQ(std::filesystem::file_size("presets/myset"), 352u);
  EXPECT_STREQ(chatLogLines[0], "You: Current DM settings saved as myset");
}

TEST_F(ChatScreenTest, SaveWithNoNameOrABadNameWritesNothing) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("presets");
  Say("/save");
  Say("/save ../up");
  // "presets/../up" would resolve to "up" in the working directory, so that is where a file
  // written outside the folder would appear.
  EXPECT_FALSE(std::filesystem::exists("up"));
  EXPECT_TRUE(std::filesystem::is_empty("presets"));
  // Nothing was written, so nothing claims it was: the lines stay as typed.
  EXPECT_STREQ(chatLogLines[0], "You: /save");
  EXPECT_STREQ(chatLogLines[1], "You: /save ../up");
}

TEST_F(ChatScreenTest, SaveThatCannotWriteItsFileClaimsNothing) {
  testSupport::ScopedWorkDir dir;  // no "presets/" to write into
  // The folder is missing, so the write fails. The confirmation depends on the file having been
  // written; otherwise the typed command is logged in its place.
  Say("/save myset");
  EXPECT_FALSE(std::filesystem::exists("presets/myset"));
  EXPECT_STREQ(chatLogLines[0], "You: /save myset");
}

TEST_F(ChatScreenTest, LoadReadsAPresetOnlyInTheLobby) {
  testSupport::ScopedWorkDir dir;
  std::filesystem::create_directory("presets");
  playerSetups[1].lives = 9;
  respawnItems = 1;
  Say("/save keep");
  // Changed after the save, so a load that takes effect shows as 9 and one that is refused leaves
  // 2. The log can't tell the two apart, because it holds the typed command either way.
  playerSetups[1].lives = 2;

  Say("/load keep");
  EXPECT_EQ(playerSetups[1].lives, 2);
  EXPECT_STREQ(chatLogLines[1], "You: /load keep");

  inLobby = 1;
  Say("/load keep");
  EXPECT_EQ(playerSetups[1].lives, 9);
  EXPECT_STREQ(chatLogLines[2], "You: /load keep");
  std::memset(playerSetups, 0, sizeof playerSetups);
}

TEST_F(ChatScreenTest, TheScoreboardShowsEveryRowAndTheLocalGoals) {
  std::memset(matchStats, 0, sizeof matchStats);
  std::memset(playerSetups, 0, sizeof playerSetups);
  // Rows are 20 pixels apart from y 80, so index 2 is the row at y 120 and the goals follow the
  // four players at y 160.
  localPlayerIndex = 2;
  players[2].lives = 3;
  matchStats[1].playerKills = 3;
  matchStats[1].enemyKills = 4;
  matchStats[3].flagTicks = 5;
  playerSetups[2].flagTimeLimit = 4500;
  playerSetups[2].requireAllLimits = 1;
  playerSetups[0].goldLimit = 8;  // another slot's goals are not shown
  ClearSurface(backSurface, 0);
  DrawMatchScoreboard();

  // The local row is in capitals, the others not.
  EXPECT_EQ(BackPixel(15, 80), GlyphPixel('l'));
  // x 15 falls in the second glyph of the name, where capitals and small letters differ.
  EXPECT_EQ(BackPixel(15, 120), GlyphPixel('L'));
  EXPECT_EQ(BackPixel(15, 140), GlyphPixel('l'));
  EXPECT_EQ(BackPixel(5, 160), GlyphPixel('Y'));
  // Player 2 (index 1): total kills 7 centred on x 288.
  EXPECT_EQ(BackPixel(283, 100), GlyphPixel('7'));
  // Player kills also stand alone in their own column, apart from the total of 3 + 4.
  EXPECT_EQ(BackPixel(91, 100), GlyphPixel('3'));
  // Player 4: flag ticks under "Cart Kills".
  EXPECT_EQ(BackPixel(603, 140), GlyphPixel('5'));
  // Goals: the local slot's flag limit, in ticks; gold goal 0.
  EXPECT_EQ(BackPixel(588, 160), GlyphPixel('4'));
  // The 0 is the local slot's gold goal; an 8 here would mean slot 0's goals were drawn. Numbers
  // are centred: "4500" is 40 pixels wide around x 608, so its first digit starts at 588.
  EXPECT_EQ(BackPixel(475, 160), GlyphPixel('0'));
  EXPECT_EQ(BackPixel(5, 180), GlyphPixel('N'));
  EXPECT_EQ(BackPixel(1, 100), 0xF800);
  players[2].lives = 0;
  std::memset(matchStats, 0, sizeof matchStats);
  std::memset(playerSetups, 0, sizeof playerSetups);
}

class GameMenuTest : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    // The fields are x, y and visible. The tests give their click points as offsets from this
    // corner, 100, 50.
    gameMenu = GameMenu{100, 50, 1};
  }
  void TearDown() override {
    ResetActors();
    ChatScreenTest::TearDown();
  }
  // One frame with the left button down at a point of the field.
  void ClickAt(int fieldX, int fieldY) {
    // The field starts 160 pixels to the right of the cursor's origin, and the menu's position is
    // in field coordinates.
    cursorX = fieldX + 160;
    cursorY = fieldY;
    // 0x80 is the bit DirectInput sets for a pressed button. It is set on each call because a
    // visible menu clears it once it has run.
    mouseState.rgbButtons[0] = 0x80;
    gameMenu.RunGameMenu();
  }
};

TEST_F(GameMenuTest, TheEntriesActOnTheirRectangles) {
  players[0].lives = 4;
  players[0].state = 1;
  ClickAt(100 + 40, 50 + 10);  // the title: nothing
  EXPECT_EQ(players[0].lives, 4);
  EXPECT_EQ(gameMenu.visible, 1);
  EXPECT_EQ(mouseState.rgbButtons[0], 0);  // swallowed

  ClickAt(100 + 79, 50 + 47);
  EXPECT_EQ(players[0].lives, 0);
  EXPECT_EQ(players[0].state, 0);

  // This entry hides the menu. The button is swallowed only if the menu is still visible
  // afterwards, so the click that closes it stays pressed.
  ClickAt(100 + 40, 50 + 84);
  EXPECT_EQ(gameMenu.visible, 0);
  EXPECT_EQ(mouseState.rgbButtons[0], 0x80);  // a hidden menu swallows nothing
}

TEST_F(GameMenuTest, ToggleChatWaitsFiftyFramesBetweenClicks) {
  ClickAt(140, 50 + 60);
  EXPECT_EQ(chatPanelOn, 0);
  // The first click switched the panel off and started the wait. These 49 are ignored but count it
  // down, as does the one after them that is finally taken.
  for (int i = 0; i < 49; ++i) ClickAt(140, 50 + 60);
  EXPECT_EQ(chatPanelOn, 0);
  ClickAt(140, 50 + 60);
  EXPECT_EQ(chatPanelOn, 1);
}

TEST_F(GameMenuTest, DisconnectEndsTheSessionOnlyWhileOneRuns) {
  netInGame = 1;
  ClickAt(140, 50 + 120);
  EXPECT_EQ(netInGame, 0);
}

// The right button drags by the mouse's relative motion, and the corner is held to 0-560 by 0-320:
// 100 + 600 is cut to 560, 50 + 500 to 320, and negative results to 0.
TEST_F(GameMenuTest, DraggingKeepsTheMenuInTheField) {
  struct Case {
    int dx, dy, x, y;
  } cases[] = {
      {30, 0, 130, 50}, {600, 0, 560, 50}, {0, 500, 100, 320}, {-500, -500, 0, 0},
  };
  for (const Case& c : cases) {
    gameMenu = GameMenu{100, 50, 1};
    // Ten pixels inside the menu's corner on both axes, so the drag starts on the menu.
    cursorX = 160 + 110;
    cursorY = 60;
    mouseState = DIMOUSESTATE{};
    mouseState.lX = c.dx;
    mouseState.lY = c.dy;
    mouseState.rgbButtons[1] = 0x80;
    gameMenu.RunGameMenu();
    EXPECT_EQ(gameMenu.x, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(gameMenu.y, c.y) << c.dx << "," << c.dy;
    EXPECT_EQ(mouseState.rgbButtons[1], 0);
  }
}

}  // namespace
