// Received texts and slash commands, without sockets: the commands found
// anywhere in a text with their numbers at fixed offsets, what is shown in
// the chat log, and the map names a client refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/match.h"
#include "common/session.h"
#include "game/actor.h"
#include "levels/level.h"
#include "multiplayer/chat.h"
#include "multiplayer/messages.h"
#include "multiplayer/slashCommands.h"
#include "tests/multiplayer/netTestSupport.h"
#include "tests/testSupport.h"

namespace {

using netTest::Bytes;
using netTest::TextRecord;

// Each test starts from reset network, match and level state, playing as client number 1. Tests
// that need a host or an unassigned slot change those globals themselves.
class SlashCommandsTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    netTest::ResetNetState();
    ResetMatchRecords();
    ResetLevel();
    netInGame = 1;
    localPlayerIndex = 1;
  }
  // The base teardown runs last, mirroring SetUp, so the display fixture is still up during the
  // resets.
  void TearDown() override {
    ResetMatchRecords();
    ResetLevel();
    netTest::ResetNetState();
    DisplayFixture::TearDown();
  }
  // `sender` is the number written inside the record, while `slot` is the connection it is said to
  // arrive on. They are separate so that a test can make them disagree.
  static void Receive(const std::string& text, int sender = 0, int slot = 0) {
    const Bytes record = TextRecord(text, sender);
    HandleNetMessage(MSG_TEXT, record.data(), static_cast<DWORD>(record.size()), slot);
  }
  // Only a whole line matches, so a text cut to fit the log is not found under its full form.
  static bool Shown(const std::string& text) {
    for (const auto& line : chatLogLines) {
      if (text == line) return true;
    }
    return false;
  }
};

TEST_F(SlashCommandsTest, OptionCommandsSetTheirOptionFromTheNumberAtTheirOffset) {
  struct Case {
    const char* text;
    int* option;
    int value;
  };
  // Each number is read right after the command word and its space: index 4 in "/mi 0", 7 in
  // "/turbo 5". Too large a number stops at the int limit instead of wrapping.
  const Case cases[] = {
      {"/mi 0", &loadMapItems, 0},   {"/re 0", &respawnItems, 0},  {"/se 0", &loadMapEnemies, 0},
      {"/turbo 5", &turboMode, 5},   {"/rope 1", &infiniteRopes, 1}, {"/dark 3", &darkMode, 3},
      {"/turbo -2", &turboMode, -2}, {"/dark", &darkMode, 0},  // past the text's end reads zeros
      {"/turbo 99999999999", &turboMode, 2147483647},
  };
  // The option is first set to 77, which no case expects, so a command that does nothing fails
  // even where 0 is wanted.
  for (const Case& c : cases) {
    *c.option = 77;
    Receive(c.text);
    EXPECT_EQ(*c.option, c.value) << c.text;
    EXPECT_FALSE(Shown(c.text)) << c.text;
  }
}

TEST_F(SlashCommandsTest, NamesColoursAndEliminationsNamePlayersByNumber) {
  // The player number is at offset 4 and the name starts at 9. With a name of 71 characters the
  // text fills its 80-byte field exactly.
  Receive("/na 2 is Bob");
  EXPECT_STREQ(playerNames[2], "Bob");
  Receive("/na 2 is ");
  EXPECT_STREQ(playerNames[2], "");
  Receive("/na 3");  // the name starts past the text's end: empty
  EXPECT_STREQ(playerNames[3], "");
  Receive("/na 1 is " + std::string(71, 'n'));  // the longest a text holds
  EXPECT_EQ(std::strlen(playerNames[1]), 71u);
  Receive("/na 7 is Eve");  // no such player: nothing, still not shown
  EXPECT_FALSE(Shown("/na 7 is Eve"));

  Receive("/color 3 is 12");
  EXPECT_EQ(players[3].colour, 12);
  EXPECT_EQ(players[3].connected, 1);
  // An accepted colour also marks its player connected, so a 0 here shows the command was dropped.
  Receive("/color 2 is 16");  // no such skin
  EXPECT_EQ(players[2].connected, 0);

  std::strcpy(playerNames[2], "Ann");
  // "/dead " puts its number at offset 6, which in this text is the space before the prefix's 2.
  // Player 2 is therefore eliminated, not 3.
  Receive("Player 2: /dead 3");  // the number is read inside the prefix
  EXPECT_EQ(players[2].eliminated, 1);
  EXPECT_EQ(players[3].eliminated, 0);
  EXPECT_FALSE(Shown("Player 2: /dead 3"));

  players[1].connected = 1;
  players[1].state = 1;
  Receive("/quit 1");
  EXPECT_EQ(players[1].connected, 0);
  EXPECT_EQ(players[1].eliminated, 1);
  EXPECT_EQ(players[1].state, 0);

  Receive("/nighton");
  EXPECT_EQ(level.nightOn, 1);
  Receive("/nightoff");
  EXPECT_EQ(level.nightOn, 0);
}

TEST_F(SlashCommandsTest, CommandsAreFoundAnywhereAndChatIsShown) {
  respawnItems = 1;
  // Offset 4 falls on the "e" of "Player", which is no digit, so the option becomes 0.
  Receive("Player 2: /respawn");  // "/re" inside: the number at 4 is in the prefix
  EXPECT_EQ(respawnItems, 0);
  EXPECT_FALSE(Shown("Player 2: /respawn"));

  Receive("Item Respawn has been re-enabled.");  // toggles, and is chat
  EXPECT_EQ(respawnItems, 1);
  EXPECT_TRUE(Shown("Item Respawn has been re-enabled."));

  // The percent sequences must come out letter for letter, which would fail if the text were used
  // as a format string.
  Receive("Player 2: hello %s %n there");
  EXPECT_TRUE(Shown("Player 2: hello %s %n there"));
  Receive("/unknown 5");
  EXPECT_TRUE(Shown("/unknown 5"));
}

TEST_F(SlashCommandsTest, AClientTakesItsSlotFromTheFirstWhomOnly) {
  localPlayerIndex = 0;
  Receive("/whom 2");
  EXPECT_EQ(localPlayerIndex, 2);
  EXPECT_EQ(players[2].connected, 1);
  // Cleared so that the second "/whom" can be seen to mark the slot already held, 2, and not the 3
  // it names.
  players[2].connected = 0;
  Receive("/whom 3");
  EXPECT_EQ(localPlayerIndex, 2);
  EXPECT_EQ(players[2].connected, 1);
  EXPECT_EQ(players[3].connected, 0);

  // A host never takes a slot from a text.
  netIsHost = 1;
  localPlayerIndex = 0;
  // Sender and slot agree here, so only being the host can refuse it.
  Receive("/whom 3", 1, 1);
  EXPECT_EQ(localPlayerIndex, 0);
  EXPECT_EQ(players[3].connected, 0);
}

TEST_F(SlashCommandsTest, AHostTakesATextOnlyFromTheSlotItNamesAsSender) {
  netIsHost = 1;
  localPlayerIndex = 0;
  Receive("Player 2: hi", 2, 1);
  EXPECT_FALSE(Shown("Player 2: hi"));
  Receive("/dark 2", 2, 1);
  EXPECT_EQ(darkMode, 0);
  // The sender field decides, not the "Player 2" prefix: sender 1 on slot 1 is accepted.
  Receive("Player 2: hi", 1, 1);
  EXPECT_TRUE(Shown("Player 2: hi"));
}

TEST_F(SlashCommandsTest, AWireTextIsReadWithinItsFieldAndNeverPastIt) {
  // 84 bytes with no NUL in the text field: 80 characters are taken.
  Bytes record(84, 'z');
  std::memcpy(record.data() + 80, netTest::Ints({0}).data(), 4);
  HandleNetMessage(MSG_TEXT, record.data(), 84, 0);
  EXPECT_EQ(std::strlen(chatLogLines[0]), 79u);  // a log line holds 79
  EXPECT_EQ(std::string(chatLogLines[0]), std::string(79, 'z'));
}

TEST_F(SlashCommandsTest, MapNamesAreTakenOnlyWhenPlainAndNotTheGamesOwnFiles) {
  const char* refused[] = {
      "../x", "a/b", "a\\b", "c:evil", ".", "..", "", "serverLocation", "NEWDOWNLOADS",
      "currentversion", "LastLogin", "myLogin", "mygames", "colors", "allLengths", "load_debug",
      "debug_download", "tab\tname",
  };
  for (const char* name : refused) EXPECT_FALSE(IsAcceptableMapName(name)) << name;
  EXPECT_FALSE(IsAcceptableMapName(std::string(80, 'a').c_str()));
  const std::string longest(79, 'a');
  // Near misses of the refused names: an inner dot, a reserved word with a digit added, and the
  // longest length, 79.
  const char* taken[] = {"Arena", "Level 01", "my.level", "colors2", longest.c_str()};
  for (const char* name : taken) EXPECT_TRUE(IsAcceptableMapName(name)) << name;
}

TEST_F(SlashCommandsTest, ReadNumberAtReadsLikeAtoi) {
  struct Case {
    const char* text;
    int offset;
    int value;
  };
  // In "/se  -7x" offset 4 is the second space; it is skipped, the sign is taken and "x" ends the
  // number. Offsets outside the text give 0.
  const Case cases[] = {
      {"/se 1", 4, 1},     {"/se  -7x", 4, -7}, {"/se x", 4, 0},  {"/se", 4, 0},
      {"/se +3", 4, 3},    {"abc", 99, 0},      {"abc", -1, 0},   {"/t -99999999999", 3, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumberAt(c.text, c.offset), c.value) << c.text;
}

}  // namespace
