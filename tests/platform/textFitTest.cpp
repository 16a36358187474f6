// Every fixed text that a screen draws inside a box of its own, measured with
// the game's font against that box: the text's ink must lie inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/ddraw.h"
#include "platform/display.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

enum class Anchor { LEFT, CENTRE, RIGHT };

// A text drawn at (x, y), its x the left end, the centre or the right end,
// and the rectangle its ink must stay within: the inside of the box the
// screen draws around it (right and bottom exclusive).
struct BoxedText {
  const char* where;
  const char* text;
  Anchor anchor;
  int x, y;
  RECT box;
};

// The rows of the text's ink, relative to the y it is drawn at, read from
// the glyphs of the font atlas; {15, -1} for a text without ink.
std::pair<int, int> InkRows(const char* text) {
  int top = GLYPH_HEIGHT;
  int bottom = -1;
  for (const char* p = text; *p != '\0'; ++p) {
    const int c = static_cast<unsigned char>(*p);
    for (int row = 0; row < GLYPH_HEIGHT; ++row) {
      const std::uint16_t* line = fontAtlas->Row(glyphY[c] + row) + glyphX[c];
      if (std::any_of(line, line + glyphWidths[c], [](std::uint16_t px) { return px != 0; })) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
    }
  }
  return {top, bottom};
}

class TextFitTest : public testSupport::FontFixture {};

TEST_F(TextFitTest, EveryBoxedTextFitsInsideItsBox) {
  // The login panel where the multiplayer page shows it, the controls panel
  // where the controls page shows it.
  constexpr int LX = 50, LY = 250;
  constexpr int CX = 80, CY = 210;
  const BoxedText cases[] = {
      // Progress and waiting boxes: between the two walking figures, and
      // whole inside the box copied to the screen. The text's top is the
      // box's middle row, so the tails of g and p may reach the frame's
      // bottom row, never below it.
      {"progress box", "Checking for updates...", Anchor::CENTRE, 320, 240, {237, 230, 403, 251}},
      {"progress box", "No updates available...", Anchor::CENTRE, 320, 240, {237, 230, 403, 251}},
      {"progress box", "Updating Statistics...", Anchor::CENTRE, 320, 240, {237, 230, 403, 251}},
      {"waiting box", "Waiting for response...", Anchor::CENTRE, 320, 240, {237, 230, 403, 251}},
      {"waiting box", "Waiting for response (3)", Anchor::CENTRE, 320, 240, {237, 230, 403, 251}},
      // Login panel.
      {"logged-in box", "You are successfully logged in as", Anchor::CENTRE, LX + 90, LY + 5,
       {LX, LY, LX + 180, LY + 45}},
      {"login button", "Submit Login!", Anchor::CENTRE, LX + 90, LY + 53, {LX + 20, LY + 50, LX + 160, LY + 65}},
      {"login button", "Logout", Anchor::CENTRE, LX + 90, LY + 53, {LX + 20, LY + 50, LX + 160, LY + 65}},
      {"failure box", "Login Failed", Anchor::CENTRE, LX + 90, LY + 72, {LX, LY + 70, LX + 180, LY + 85}},
      // Main menu.
      {"update button", "Check Updates", Anchor::CENTRE, 50, 206, {1, 204, 100, 219}},
      {"update button", "Download Now!", Anchor::CENTRE, 50, 222, {1, 220, 100, 235}},
      // Controls panel.
      {"OK! button", "OK!", Anchor::CENTRE, CX + 450, CY + 174, {CX + 420, CY + 170, CX + 479, CY + 189}},
      // Help sign banner: inside its one-pixel frame.
      {"help banner", "Dig left and right, and collect all the gold!", Anchor::CENTRE, 192, 0, {1, 1, 383, 15}},
      // Chat panel: the fifth log line above the input box's frame, the
      // typed line inside the input box.
      {"chat log", "You: Boom!  You can't run and you can't hide!", Anchor::LEFT, 5, 48, {4, 4, 420, 60}},
      {"chat input", "SAY: ", Anchor::LEFT, 2, 66, {2, 62, 422, 78}},
      // In-match menu: the labels on its 80-pixel buttons.
      {"in-match menu", "Forfeit Match", Anchor::CENTRE, 40, 32, {0, 28, 80, 46}},
      {"in-match menu", "Toggle Chat", Anchor::CENTRE, 40, 62, {0, 58, 80, 76}},
      {"in-match menu", "Disconnect", Anchor::CENTRE, 40, 122, {0, 118, 80, 136}},
      // Death, intro and result boxes of the play field.
      {"failure box", "You have failed your mission.", Anchor::CENTRE, 320, 200, {220, 190, 420, 290}},
      {"intro box", "Move your character to begin!", Anchor::CENTRE, 320, 275, {220, 190, 420, 290}},
      {"intro box", "Record Time: 10:59:99", Anchor::CENTRE, 320, 255, {220, 190, 420, 290}},
      {"death box", "You have died; your partner is the only hope!", Anchor::CENTRE, 320, 235,
       {160, 220, 480, 260}},
      {"result box", "Congratulations, you two have won!", Anchor::CENTRE, 320, 220, {160, 200, 480, 280}},
      {"result box", "Unfortunately, you have lost... Player 1 Won... (ha ha, get it?)", Anchor::CENTRE,
       320, 235, {160, 200, 480, 280}},
      {"result button", "Retry Level!", Anchor::CENTRE, 430, 264, {380, 260, 478, 278}},
      {"result button", "New Match!", Anchor::CENTRE, 210, 264, {162, 260, 260, 278}},
      // The play HUD: the notices on the field inside their frames, the
      // stock texts inside the wells of the left panel's picture
      // (borderLeft.bmp), the gold box's lines inside the 2-pixel
      // outline drawn around it.
      {"record banner", "You had a record time on the last level!", Anchor::CENTRE, 320, 423,
       {168, 420, 472, 440}},
      {"lobby notice", "New player awaits in lobby.", Anchor::CENTRE, 550, 454, {470, 452, 630, 467}},
      {"bomb well", "99 Horizontal Bombs", Anchor::RIGHT, 144, 19, {35, 6, 153, 72}},
      {"bomb well", "(press B to use)", Anchor::RIGHT, 144, 29, {35, 6, 153, 72}},
      {"bomb well", "99 Vertical Bombs", Anchor::RIGHT, 144, 47, {35, 6, 153, 72}},
      {"bomb well", "(press V to use)", Anchor::RIGHT, 144, 57, {35, 6, 153, 72}},
      {"dig well", "Dig Enemy /", Anchor::LEFT, 18, 74, {5, 75, 95, 98}},
      {"dig well", "Rope Info", Anchor::LEFT, 23, 84, {5, 75, 95, 98}},
      {"gold box", "Time:   99:59:98", Anchor::CENTRE, 80, 218, {15, 213, 144, 271}},
      {"gold box", "Record: 99:59:98", Anchor::CENTRE, 80, 228, {15, 213, 144, 271}},
      {"gold box", "99 of 99 Gold Bars", Anchor::CENTRE, 80, 243, {15, 213, 144, 271}},
      {"gold box", "All gold recovered!", Anchor::CENTRE, 80, 243, {15, 213, 144, 271}},
      {"gold box", "Exit to the top!", Anchor::CENTRE, 80, 253, {15, 213, 144, 271}},
      {"result button", "Rematch!", Anchor::CENTRE, 430, 264, {380, 260, 478, 278}},
      // Lobby.
      {"lobby button", "Waiting for Host to Launch", Anchor::CENTRE, 718, 415, {638, 410, 798, 430}},
      {"lobby button", "Waiting for Player 2...", Anchor::CENTRE, 718, 415, {638, 410, 798, 430}},
      {"lobby button", "Return to Main Menu", Anchor::CENTRE, 390, 415, {310, 410, 470, 430}},
      {"lobby button", "Change Game Setup", Anchor::CENTRE, 554, 415, {474, 410, 634, 430}},
      {"lobby bar", "Disconnect", Anchor::CENTRE, 400, 185, {350, 182, 450, 197}},
      {"lobby notice", "The game is already in progress.  Please wait one moment while it finishes.",
       Anchor::CENTRE, 400, 178, {100, 175, 700, 195}},
      {"cooperative box", "In Cooperative Mode, your goal is to work together to collect all of",
       Anchor::CENTRE, 400, 265, {200, 240, 600, 320}},
      {"cooperative box", "round continues until each player has died.  You have only one life.",
       Anchor::CENTRE, 400, 295, {200, 240, 600, 320}},
      {"spin box", "100", Anchor::CENTRE, 16, 7, {1, 1, 31, 23}},
      // Level browser tabs.
      {"browser tab", "Single Player", Anchor::CENTRE, 186, 111, {144, 109, 229, 123}},
      {"browser tab", "Custom/MP", Anchor::CENTRE, 272, 111, {229, 109, 315, 123}},
      {"browser tab", "Downloaded", Anchor::CENTRE, 357, 111, {315, 109, 400, 123}},
  };
  for (const BoxedText& c : cases) {
    SCOPED_TRACE(std::string(c.where) + ": \"" + c.text + "\"");
    const int width = MeasureText(c.text);
    const int left = c.anchor == Anchor::LEFT ? c.x : c.anchor == Anchor::CENTRE ? c.x - width / 2 : c.x - width;
    const auto [top, bottom] = InkRows(c.text);
    EXPECT_GE(left, c.box.left);
    EXPECT_LE(left + width, c.box.right);
    EXPECT_GE(c.y + top, c.box.top);
    EXPECT_LT(c.y + bottom, c.box.bottom);
  }
}

// Texts that share a line: each ends before the next begins, with room to
// tell them apart.
constexpr int GAP = 4;

TEST_F(TextFitTest, TheControlsRowsHoldTheirLabelsAndTheLongestValues) {
  // A row is 240 pixels: its label at the left, its value at the right.
  const char* const labels[] = {"Joystick Sensitivity", "Dig Forward", "Dig Behind",
                                "Dig Left",             "Dig Right",   "Drop Horizontal Bomb",
                                "Drop Vertical Bomb",   "Use Rope",    "Select Bomb Slider"};
  for (const char* label : labels) {
    for (const char* value : {"Press any button", "Button 50", "Slider 2", "unused"}) {
      EXPECT_LE(MeasureText(label) + GAP + MeasureText(value), 240) << label << " / " << value;
    }
  }
}

TEST_F(TextFitTest, TheShopsColumnsKeepApart) {
  // Names from x 40, statuses from 180, prices from 280, descriptions from
  // 340. The status's click area is 60 pixels wide: "Not enough gold" is
  // wider than any font that can be read would make it, and runs on towards
  // the price, never into it.
  const char* const names[] = {"SP Turbo Mode", "Fast Enemies",     "Psycho Enemies", "Infinite Bombs",
                               "Super Bomb Mode", "Invincibility",   "Dig Anything",   "The Endless Rope",
                               "Stretchy Man",  "Little People",     "Random Sounds",  "Chipmunk Mode",
                               "Blaster Master", "Freel(o)adder",    "Ghost Mode"};
  for (const char* name : names) EXPECT_LE(40 + MeasureText(name) + GAP, 180) << name;
  for (const char* status : {"BUY!", "ON", "OFF", "Not enough gold"}) {
    EXPECT_LE(180 + MeasureText(status) + GAP, 280) << status;
  }
  EXPECT_LE(280 + MeasureText("1000") + GAP, 340);
}

}  // namespace
