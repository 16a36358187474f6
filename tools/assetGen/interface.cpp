// The game's furniture: the cursor, the main-menu buttons, the play screen's
// side panel and bottom strip, the editor's panels, the lobby's widgets and
// titles, and the small markers (boxes, arrows, circles, check mark).
#include <cmath>
#include <string>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/palette.h"
#include "tools/assetGen/pixelFont.h"
#include "tools/assetGen/random.h"

namespace assetGen {
namespace {

using namespace palette;
constexpr double kPi = 3.14159265358979323846;

// Brushed dark metal, the ground of every panel.
void PanelFill(Canvas& c, int x, int y, int w, int h, Random& rng, Rgb base = kPanel) {
  for (int j = 0; j < h; ++j) {
    int streak = rng.Below(5) - 2;
    for (int i = 0; i < w; ++i) {
      int d = streak + rng.Below(3) - 1;
      c.Set(x + i, y + j, {ClampChannel(base.r + d), ClampChannel(base.g + d), ClampChannel(base.b + d)});
    }
  }
}

void Rivet(Canvas& c, int x, int y) {
  c.Fill(x, y, 2, 2, kPanelLight);
  c.Set(x + 1, y + 1, kPanelDark);
  c.Set(x, y, kSteelLight);
}

// A raised panel with a metal rim and rivets in its corners.
void Panel(Canvas& c, int x, int y, int w, int h, Random& rng) {
  PanelFill(c, x, y, w, h, rng);
  c.Frame(x, y, w, h, kPanelDark);
  c.Bevel(x + 1, y + 1, w - 2, h - 2, kPanelLight, Shade(kPanel, 0.6), 2);
  if (w > 20 && h > 20) {
    Rivet(c, x + 5, y + 5);
    Rivet(c, x + w - 7, y + 5);
    Rivet(c, x + 5, y + h - 7);
    Rivet(c, x + w - 7, y + h - 7);
  }
}

// A recessed well that texts and icons are drawn into.
void Inset(Canvas& c, int x, int y, int w, int h) {
  c.Fill(x, y, w, h, kPanelInset);
  c.Bevel(x, y, w, h, Shade(kPanel, 0.5), kPanelLight, 1);
}

void Label(Canvas& c, int centreX, int y, const std::string& text, Rgb colour = kGold, int scale = 1) {
  DrawTextShadowed(c, centreX, y, text, colour, kPanelDark, scale);
}

Canvas Cursor() {
  Canvas c(16, 16);
  static const char* arrow[16] = {"O...........", "OO..........", "OWO.........", "OWWO........",
                                  "OWWWO.......", "OWWWWO......", "OWWWWWO.....", "OWWWWWWO....",
                                  "OWWWWWWWO...", "OWWWWWWWWO..", "OWWWWOOOOO..", "OWWOWWO.....",
                                  "OWO.OWWO....", "OO..OWWO....", "O....OWWO...", ".....OOO...."};
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 12; ++i) {
      char ch = arrow[j][i];
      if (ch == 'O') c.Set(i, j, kInk);
      if (ch == 'W') c.Set(i, j, j < 3 ? kWhite : Mix(kWhite, kGoldLight, j / 16.0));
    }
  return c;
}

// Editor markers: hollow squares, so the tile under them stays visible.
Canvas MarkerBox(Rgb colour) {
  Canvas c(16, 16);
  c.Frame(0, 0, 16, 16, colour);
  c.Frame(1, 1, 14, 14, Shade(colour, 0.6));
  for (int k = 0; k < 3; ++k) {  // brighter corners
    c.Set(k, 0, Lighten(colour, 0.5));
    c.Set(0, k, Lighten(colour, 0.5));
    c.Set(15 - k, 15, Lighten(colour, 0.5));
    c.Set(15, 15 - k, Lighten(colour, 0.5));
  }
  return c;
}

Canvas RedX() {
  Canvas c(16, 16);
  for (int i = 2; i < 14; ++i) {
    c.Fill(i, i, 2, 1, kRed);
    c.Fill(15 - i - 1, i, 2, 1, kRed);
  }
  c.Outline(0, 0, 16, 16, kRedDark);
  return c;
}

Canvas DownArrow() {
  Canvas c(16, 16);
  c.Fill(6, 2, 4, 6, kGold);
  for (int j = 0; j < 6; ++j) c.Fill(2 + j, 8 + j, 12 - 2 * j, 1, j == 0 ? kGoldLight : kGold);
  c.Fill(6, 2, 1, 6, kGoldLight);
  c.Outline(0, 0, 16, 16, kInk);
  return c;
}

Canvas SmallArrow() {
  Canvas c(8, 8);
  for (int i = 0; i < 4; ++i) c.Fill(1 + i, i, 1, 8 - 2 * i, i == 0 ? kGoldDark : kGold);
  c.Fill(5, 3, 1, 2, kGoldLight);
  return c;
}

// Rows of four 32 x 32 frames: 0 the local player's highlight, 1 the
// invincible glow, 2 the invisible shimmer; the dashes turn frame by frame.
Canvas RadarCircle() {
  Canvas c(128, 96);
  const Rgb colours[3][2] = {{{255, 230, 80}, {250, 150, 30}},
                             {{255, 255, 240}, {250, 200, 60}},
                             {{140, 200, 255}, {70, 110, 220}}};
  for (int row = 0; row < 3; ++row)
    for (int f = 0; f < 4; ++f)
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
          double r = std::sqrt(dx * dx + dy * dy);
          if (r < 12.5 || r > 15) continue;
          double a = std::atan2(dy, dx) / (2 * kPi) + 0.5 + f / 32.0 * (row == 2 ? -1 : 1);
          double dash = std::fmod(a * 8, 1.0);
          if (dash > 0.6) continue;
          c.Set(f * 32 + x, row * 32 + y, r < 13.8 ? colours[row][1] : colours[row][0]);
        }
  return c;
}

// The light around the player at night: clear in the middle, a dithered
// edge, and opaque black outside (pixel value 1, never the key).
Canvas NightCircle() {
  Canvas c(112, 112);
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const double inner = 36, outer = 54;
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 112; ++x) {
      double dx = x + 0.5 - 56, dy = y + 0.5 - 56;
      double r = std::sqrt(dx * dx + dy * dy);
      double darkness = std::clamp((r - inner) / (outer - inner), 0.0, 1.0);
      if (darkness * 16 > bayer[y % 4][x % 4] + 0.5) c.Set(x, y, {0, 0, 0});
    }
  return c;
}

Canvas CheckMark() {
  Canvas c(16, 16);
  Rgb green{90, 230, 90};
  for (int i = 0; i < 4; ++i) c.Fill(3 + i, 8 + i, 2, 2, green);
  for (int i = 0; i < 7; ++i) c.Fill(7 + i, 10 - i - 1, 2, 2, green);
  c.Outline(0, 0, 16, 16, {20, 80, 20});
  return c;
}

// Main-menu buttons: sixteen rows of 200 x 24, row n - 1 for button n. The
// normal set is dark metal with gold words, the lit set warm gold with dark
// words. Row 16 is a blank plate.
const char* const kButtonWords[16] = {
    "SINGLE PLAYER", "MULTIPLAYER", "LEVEL EDITOR", "OPTIONS",    "NEW GAME",  "RESUME GAME",
    "CUSTOM LEVELS", "HOST GAME",   "JOIN GAME",    "NEW LEVEL",  "EDIT LEVEL", "CONTROLS",
    "CHEATS SHOP",   "EXIT GAME",   "BACK",         ""};

Canvas MenuButtons(bool lit) {
  Canvas c(200, 384);
  for (int n = 0; n < 16; ++n) {
    int y = n * 24;
    Rgb top = lit ? Rgb{255, 214, 96} : Rgb{64, 70, 94};
    Rgb bottom = lit ? Rgb{196, 122, 24} : Rgb{30, 34, 48};
    for (int j = 0; j < 24; ++j) c.Fill(1, y + j, 198, 1, Mix(top, bottom, j / 23.0));
    // Rounded ends: the corners stay transparent.
    c.Frame(0, y, 200, 24, lit ? Rgb{255, 246, 200} : kGoldDark);
    c.Bevel(1, y + 1, 198, 22, lit ? Rgb{255, 240, 180} : Rgb{100, 108, 136},
            lit ? Rgb{150, 90, 20} : Rgb{20, 22, 32}, 1);
    c.Clear(0, y);
    c.Clear(199, y);
    c.Clear(0, y + 23);
    c.Clear(199, y + 23);
    // Gems at both ends.
    for (int side = 0; side < 2; ++side) {
      int gx = side == 0 ? 8 : 188;
      c.Fill(gx, y + 10, 4, 4, lit ? kWhite : kGoldDark);
      c.Set(gx, y + 10, lit ? kGoldLight : kGold);
    }
    const std::string words = kButtonWords[n];
    if (lit) {
      DrawTextCentred(c, 100, y + 5, words, {60, 30, 8}, 2);
    } else {
      DrawTextShadowed(c, 100, y + 5, words, kGold, {12, 12, 18}, 2);
    }
  }
  return c;
}

// The editor's file panel, 240 x 144: name field (80, 32)-(224, 48); Save
// (32, 64), Select Brush (128, 64), Load (32, 104), Exit (128, 104), each
// 80 x 32.
Canvas EditorMenu() {
  Canvas c(240, 144);
  Random rng(0xED17);
  Panel(c, 0, 0, 240, 144, rng);
  Label(c, 120, 12, "LEVEL EDITOR");
  DrawText(c, 34, 37, "NAME:", kSteelLight);
  Inset(c, 80, 32, 144, 16);
  struct Button {
    int x, y;
    const char* line1;
    const char* line2;
  };
  const Button buttons[4] = {{32, 64, "SAVE", ""}, {128, 64, "SELECT", "BRUSH"}, {32, 104, "LOAD", ""},
                             {128, 104, "EXIT", ""}};
  for (const Button& b : buttons) {
    for (int j = 0; j < 32; ++j) c.Fill(b.x, b.y + j, 80, 1, Mix({76, 84, 114}, {36, 40, 58}, j / 31.0));
    c.Frame(b.x, b.y, 80, 32, kGoldDark);
    c.Bevel(b.x + 1, b.y + 1, 78, 30, {116, 124, 156}, {24, 26, 38}, 1);
    if (*b.line2 == '\0') {
      Label(c, b.x + 40, b.y + 12, b.line1);
    } else {
      Label(c, b.x + 40, b.y + 7, b.line1);
      Label(c, b.x + 40, b.y + 17, b.line2);
    }
  }
  return c;
}

// The in-match menu, 80 x 160: a title and four entry plates at y 24, 54,
// 84 and 114 (24 high); the game writes the entries' words.
Canvas MultiMenu() {
  Canvas c(80, 160);
  Random rng(0x3E7A);
  Panel(c, 0, 0, 80, 160, rng);
  Label(c, 40, 9, "MENU");
  for (int k = 0; k < 4; ++k) {
    int y = 24 + 30 * k;
    Inset(c, 4, y, 72, 24);
  }
  Rivet(c, 37, 148);
  return c;
}

// A spin box: the 32-pixel number field, then the up and down arrows on
// transparent ground in (32..44) x (0..12) and (32..44) x (12..24).
Canvas NumberEditBox() {
  Canvas c(48, 24);
  c.Fill(0, 0, 32, 24, {18, 20, 30});
  c.Frame(0, 0, 32, 24, kSteelDark);
  c.Frame(1, 1, 30, 22, {10, 10, 16});
  Rgb arrow{60, 200, 70};
  for (int j = 0; j < 5; ++j) {
    c.Fill(38 - j, 3 + j, 2 * j + 1, 1, arrow);
    c.Fill(38 - j, 20 - j, 2 * j + 1, 1, arrow);
  }
  c.Fill(32, 11, 12, 2, kSteelDark);  // the seam between the arrows
  return c;
}

// The lobby's column titles over the twelve spin-box columns (45 apart from
// x 10 of this picture), climbing to the right.
Canvas SlantTitles() {
  Canvas c(560, 40);
  const char* titles[12] = {"PLR KILLS", "ENEMY KILLS", "SELF KILLS", "ALL KILLS", "GOLD",    "HILLS",
                            "FLAG MINS", "LIVES",       "H-BOMBS",    "V-BOMBS",   "ROPES",   "GAS CANS"};
  for (int j = 0; j < 12; ++j) {
    int x = 14 + 45 * j;
    DrawTextSlanted(c, x + 1, 32, titles[j], kPanelDark, 0.45);
    DrawTextSlanted(c, x, 31, titles[j], j % 2 ? kGoldLight : kGold, 0.45);
    c.Fill(10 + 45 * j, 39, 44, 1, kGoldDark);
  }
  return c;
}

// The play screen's left panel, 160 x 600, drawn opaque. Wells for the bomb
// counts (y 5-72, around the texts at 19 to 57 and their descenders), dig
// charges and ropes (74-98, around "Dig Enemy / Rope Info" at 74 and 84),
// gas cans (99-119, the cans at 100-116), the gold box (around 15, 213 -
// 144, 271), the message log (12, 298) and the status box button (0, 476 -
// 160, 498), with the game's name at the foot.
Canvas BorderLeft(const Canvas& tiles, const Canvas& player, const Canvas& gold) {
  Canvas c(160, 600);
  Random rng(0xB0D1);
  PanelFill(c, 0, 0, 160, 600, rng);
  c.Bevel(0, 0, 160, 600, kPanelLight, kPanelDark, 2);
  c.Fill(156, 0, 4, 600, kSteelDark);  // the rail next to the field
  c.Fill(157, 0, 1, 600, kSteel);
  c.Fill(159, 0, 1, 600, kPanelDark);
  Inset(c, 4, 5, 150, 68);
  Inset(c, 4, 74, 150, 25);
  Inset(c, 4, 99, 150, 21);
  DrawText(c, 10, 106, "GAS", kSteel);
  // Emblem between the stock and the gold box: ore rock and a gold bar.
  for (int k = 0; k < 5; ++k) c.Paste(tiles, 32 % 6 * 16, 32 / 6 * 16, 16, 16, 40 + k * 16, 150);
  c.Paste(gold, 0, 0, 16, 16, 72, 134, 1);
  Label(c, 80, 198, "GOLD", kGold);
  Inset(c, 11, 209, 138, 66);
  Label(c, 80, 284, "MESSAGES", kSteel);
  Inset(c, 10, 294, 146, 188);
  // The status box button.
  for (int j = 0; j < 14; ++j) c.Fill(4, 483 + j, 150, 1, Mix({76, 84, 114}, {36, 40, 58}, j / 13.0));
  c.Frame(4, 483, 150, 14, kGoldDark);
  Label(c, 79, 487, "STATUS BOX", kGold);
  // The name at the foot, with the miner and his gold.
  Label(c, 78, 520, "OREVAULT", kGold, 2);
  Label(c, 78, 540, "X", kGoldLight, 2);
  c.Paste(player, 16, 16, 16, 16, 40, 560, 2);
  c.Paste(gold, 16, 0, 16, 16, 88, 560, 2);
  Rivet(c, 8, 588);
  Rivet(c, 142, 588);
  return c;
}

// The strip below the field, 640 x 120, drawn opaque; the chat panel sits in
// the well at (28, 20).
Canvas BorderTop(const Canvas& gold) {
  Canvas c(640, 120);
  Random rng(0xB0D2);
  PanelFill(c, 0, 0, 640, 120, rng);
  c.Bevel(0, 0, 640, 120, kPanelLight, kPanelDark, 2);
  c.Fill(0, 0, 640, 5, kSteelDark);
  c.Fill(0, 4, 640, 1, kPanelDark);
  c.Fill(0, 1, 640, 1, kSteel);
  Inset(c, 26, 18, 428, 84);
  Panel(c, 470, 16, 154, 88, rng);
  Label(c, 547, 34, "OREVAULT X", kGold, 2);
  for (int k = 0; k < 4; ++k) c.Paste(gold, 0, 0, 16, 16, 507 + k * 18, 66);
  for (int x = 12; x < 640; x += 100) Rivet(c, x, 110);
  return c;
}

// The brush palette's background, 640 x 480, shown at (80, 60): the wells
// for the tile sheet and the animated tiles, the sixteen brush buttons with
// their pictures, the teleport and world boxes and the help box.
Canvas EditorBackground(const AssetOutput& out) {
  Canvas c(640, 480);
  Random rng(0xED18);
  Panel(c, 0, 0, 640, 480, rng);
  Label(c, 320, 10, "SELECT BRUSH", kGold, 2);

  Label(c, 95, 36, "TILES", kSteelLight);
  Inset(c, 18, 46, 154, 104);
  Label(c, 275, 36, "ANIMATED TILES", kSteelLight);
  Inset(c, 198, 46, 154, 64);

  const Canvas& tiles = out.Picture("tileSheet.bmp");
  const Canvas& player = out.Picture("playerAnim2.bmp");
  const Canvas& enemy = out.Picture("enemyAnim.bmp");
  const Canvas& bombs = out.Picture("bombs.bmp");
  const Canvas& cart = out.Picture("cart1.bmp");
  const Canvas& box = out.Picture("box.bmp");
  const Canvas& redX = out.Picture("redX.bmp");
  struct Brush {
    const char* name;
    const Canvas* picture;
    int sx, sy;
    const Canvas* over;
  };
  const Brush brushes[16] = {
      {"SOLID", &tiles, 7 % 6 * 16, 7 / 6 * 16, &box},
      {"LADDER", &tiles, 2 * 16, 0, nullptr},
      {"BAR", &tiles, 3 * 16, 0, nullptr},
      {"GOLD", &out.Picture("goldBar.bmp"), 0, 0, nullptr},
      {"EXIT LDR", &out.Picture("goldLadder.bmp"), 0, 0, nullptr},
      {"ENEMY", &enemy, 0, 16, nullptr},
      {"PLAYER", &player, 0, 16, nullptr},
      {"H-BOMB", &bombs, 0, 0, nullptr},
      {"V-BOMB", &bombs, 16, 0, nullptr},
      {"CART", &cart, 0, 0, nullptr},
      {"NO DIG", &box, 0, 0, &redX},
      {"GAS CAN", &out.Picture("gasCan.bmp"), 0, 0, nullptr},
      {"SIGN", &out.Picture("sign1.bmp"), 0, 0, nullptr},
      {"KILL", &out.Picture("killtile.bmp"), 0, 0, nullptr},
      {"ICE", &out.Picture("iceBlock.bmp"), 0, 0, nullptr},
      {"ROPE", &out.Picture("rope1.bmp"), 0, 0, nullptr},
  };
  Label(c, 500, 24, "BRUSHES", kSteelLight);
  for (int k = 0; k < 16; ++k) {
    int x = 396 + 59 * (k % 4) + (k % 4 == 1 ? 1 : 0);
    int y = 36 + 68 * (k / 4);
    Inset(c, x, y, 32, 32);
    c.Paste(*brushes[k].picture, brushes[k].sx, brushes[k].sy, 16, 16, x, y, 2);
    if (brushes[k].over != nullptr) c.Paste(*brushes[k].over, x, y, 2);
    DrawTextCentred(c, x + 16, y + 35, brushes[k].name, kSteelLight);
  }

  Label(c, 95, 316, "WORLD", kSteelLight);
  for (int w = 0; w < 6; ++w) Inset(c, 20, 328 + 20 * w, 150, 19);
  Label(c, 276, 326, "TELEPORTS", kSteelLight);
  for (int i = 0; i < 8; ++i) Inset(c, 220 + 32 * (i % 4) - 2, 338 + 20 * (i / 4), 20, 18);
  Inset(c, 380, 288, 240, 172);
  return c;
}

}  // namespace

void MakeInterface(AssetOutput& out) {
  out.Image("mouse.bmp", Cursor());
  out.Image("box.bmp", MarkerBox({255, 140, 40}));
  out.Image("box2.bmp", MarkerBox({80, 230, 80}));
  out.Image("box3.bmp", MarkerBox({80, 200, 255}));
  out.Image("redX.bmp", RedX());
  out.Image("arrow1.bmp", DownArrow());
  out.Image("bombarrow.bmp", SmallArrow());
  out.Image("radarCircle.bmp", RadarCircle());
  out.Image("nightCircle.bmp", NightCircle());
  out.Image("checkMark.bmp", CheckMark());
  out.Image("gMenu.bmp", MenuButtons(false));
  out.Image("gMenuOn.bmp", MenuButtons(true));
  out.Image("editorMenu.bmp", EditorMenu());
  out.Image("multiMenu.bmp", MultiMenu());
  out.Image("numberEditBox.bmp", NumberEditBox());
  out.Image("slantTitles.bmp", SlantTitles());
  out.Image("borderLeft.bmp",
            BorderLeft(out.Picture("tileSheet.bmp"), out.Picture("playerAnim2.bmp"), out.Picture("goldBar.bmp")));
  out.Image("borderTop.bmp", BorderTop(out.Picture("goldBar.bmp")));
  out.Image("editorbg.bmp", EditorBackground(out));
}

}  // namespace assetGen
