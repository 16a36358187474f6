// The tile sheet (96 x 96, picture t at column t mod 6, row t div 6), the
// seven animated tiles and the editor's gold-ladder marker.
//
// Picture numbers the game itself relies on: 2 the ladder (forest,
// underground, classic), 4 the escape ladder that appears once the gold is
// gone, 14 the ladder of the snow and fire worlds, 19 the ladder of the
// spooky world. The rest are ours; each world has its bricks, its stone that
// cannot be dug, its bar and its ladder:
//
//   0 (brush mode, never drawn in a level)   1 forest turf    2 wooden ladder
//   3 forest log bar    4 escape ladder      5 mossy boulder (undiggable)
//   6 forest earth      7 cave brick         8 granite block (undiggable)
//   9 iron pipe bar    10 mine prop         11 leafy bush
//  12 snow-capped brick 13 frozen stone (undiggable)   14 steel ladder
//  15 frosted bar      16 basalt brick      17 obsidian (undiggable)
//  18 fire chain bar   19 bone ladder       20 crypt brick
//  21 riveted iron (undiggable)             22 cobwebbed chain bar
//  23 classic brick    24 classic concrete (undiggable)   25 classic bar
//  26 packed snow      27 ice crystal       28 plank floor
//  29 stone pillar     30 grass tuft        31 mushroom
//  32 gold-ore rock    33 pumpkin           34 gravestone    35 bones
#include <cmath>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/palette.h"
#include "tools/assetGen/random.h"

namespace assetGen {
namespace {

// Paints the still tiles into one sheet and the animated ones into strips, then hands each
// finished canvas to AssetOutput under its file name. The small painters take the top-left corner
// of a 16 x 16 cell and draw over what is there, so later strokes cover earlier ones and untouched
// pixels keep their state. Those with a grain or scatter draw from a Random passed by reference.
// TileSheet shares one generator among its cells, which ties their look to the order they are
// painted in.
constexpr double kPi = 3.14159265358979323846;

// Below(2 * amount + 1) - amount gives a shift from -amount to +amount: for 10 it is 0..20 less
// 10. All three channels get the same shift, so the brightness varies while the hue roughly holds,
// and each call takes one number from rng.
Rgb Jitter(Rgb c, Random& rng, int amount) {
  int d = rng.Below(2 * amount + 1) - amount;
  return {ClampChannel(c.r + d), ClampChannel(c.g + d), ClampChannel(c.b + d)};
}

// Speckled fill: the base colour with small random brightness changes.
void Speckle(Canvas& c, int x, int y, int w, int h, Rgb base, Random& rng, int amount) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) c.Set(x + i, y + j, Jitter(base, rng, amount));
}

// Running-bond bricks, 8 x 4 with a pixel of mortar.
void Bricks(Canvas& c, int x, int y, Rgb brick, Rgb mortar, Random& rng, int brickW = 8,
            int brickH = 4) {
  c.Fill(x, y, 16, 16, mortar);
  for (int row = 0; row * brickH < 16; ++row) {
    // Odd rows move half a brick to the right. Starting at -brickW fills the gap this leaves on
    // the left: with width 8 the bricks of an odd row begin at -4, 4 and 12, and the two outer
    // ones are cut by the cell edge.
    int offset = (row % 2) * (brickW / 2);
    for (int bx = -brickW; bx < 16; bx += brickW) {
      int left = bx + offset;
      // The tone is drawn before any clipping, so even a brick that lies wholly outside the cell
      // takes a number from rng. Skipping such bricks would change the grain of everything painted
      // after them.
      Rgb tone = Jitter(brick, rng, 12);
      // Stopping one pixel short in both directions leaves the mortar showing to the right of and
      // below each brick.
      for (int j = 0; j < brickH - 1; ++j)
        for (int i = 0; i < brickW - 1; ++i) {
          int px = left + i, py = row * brickH + j;
          if (px < 0 || px >= 16 || py >= 16) continue;
          Rgb p = Jitter(tone, rng, 5);
          if (j == 0) p = Lighten(p, 0.22);
          if (j == brickH - 2) p = Shade(p, 0.8);
          c.Set(x + px, y + py, p);
        }
    }
  }
}

// A single dressed stone with a bevel: the look of what cannot be dug.
void Block(Canvas& c, int x, int y, Rgb face, Random& rng, bool rivets = false) {
  Speckle(c, x, y, 16, 16, face, rng, 6);
  c.Bevel(x, y, 16, 16, Lighten(face, 0.35), Shade(face, 0.5), 2);
  if (rivets) {
    Rgb light = Lighten(face, 0.55), dark = Shade(face, 0.45);
    for (int k = 0; k < 4; ++k) {
      // The low bit of k picks the column and the high bit the row, so k = 0..3 gives (3,3),
      // (11,3), (3,11) and (11,11), two-pixel rivets equally far from all sides.
      int rx = x + (k % 2 ? 11 : 3), ry = y + (k / 2 ? 11 : 3);
      c.Fill(rx, ry, 2, 2, light);
      c.Set(rx + 1, ry + 1, dark);
    }
  }
}

void Ladder(Canvas& c, int x, int y, Rgb rail, Rgb rung) {
  Rgb railDark = Shade(rail, 0.6), rungDark = Shade(rung, 0.65);
  for (int j = 0; j < 16; ++j) {
    c.Set(x + 2, y + j, Lighten(rail, 0.2));
    c.Set(x + 3, y + j, railDark);
    c.Set(x + 12, y + j, Lighten(rail, 0.2));
    c.Set(x + 13, y + j, railDark);
  }
  // Rungs sit on rows 1, 5, 9 and 13. The next cell down starts again at its row 1, four rows on,
  // so stacked ladders keep an even spacing.
  for (int r = 1; r < 16; r += 4) {
    c.Fill(x + 4, y + r, 8, 1, rung);
    c.Fill(x + 4, y + r + 1, 8, 1, rungDark);
  }
}

// The bar runs along the top of the cell, where the hands hold it.
void Bar(Canvas& c, int x, int y, Rgb colour, int thickness = 2) {
  // The bar takes thickness + 1 rows starting at row 1: a lit row, thickness - 1 rows of plain
  // colour and a shaded row. Thickness 2 covers rows 1-3 and thickness 3 covers rows 1-4.
  c.Fill(x, y + 1, 16, 1, Lighten(colour, 0.35));
  c.Fill(x, y + 2, 16, thickness - 1, colour);
  c.Fill(x, y + 1 + thickness, 16, 1, Shade(colour, 0.55));
}

void Turf(Canvas& c, int x, int y, Random& rng) {
  Speckle(c, x, y, 16, 16, {122, 78, 44}, rng, 10);
  for (int k = 0; k < 5; ++k) c.Set(x + rng.Below(16), y + 6 + rng.Below(10), {164, 130, 96});
  for (int i = 0; i < 16; ++i) {
    // Grass is 3 or 4 pixels deep with a dark edge beneath, so it reaches row 4 at most and cannot
    // cover the pebbles, which start at row 6.
    int depth = 3 + rng.Below(2);
    for (int j = 0; j < depth; ++j) c.Set(x + i, y + j, Jitter(j == 0 ? Rgb{120, 210, 70} : Rgb{70, 160, 50}, rng, 8));
    c.Set(x + i, y + depth, Rgb{48, 110, 36});
  }
}

void Earth(Canvas& c, int x, int y, Random& rng) {
  Speckle(c, x, y, 16, 16, {116, 74, 42}, rng, 10);
  for (int k = 0; k < 6; ++k) {
    // Below(15) stops at 14, which leaves room for the shadow one pixel right and down without
    // spilling into the neighbouring cell of the sheet.
    int px = x + rng.Below(15), py = y + rng.Below(15);
    c.Set(px, py, {160, 128, 96});
    c.Set(px + 1, py + 1, {78, 48, 28});
  }
}

void Boulder(Canvas& c, int x, int y, Random& rng) {
  Block(c, x, y, {112, 118, 112}, rng);
  for (int k = 0; k < 14; ++k) c.Set(x + 2 + rng.Below(12), y + 2 + rng.Below(5), Jitter({72, 150, 60}, rng, 14));
  c.Line(x + 5, y + 9, x + 9, y + 12, {70, 74, 70});
}

void Frozen(Canvas& c, int x, int y, Random& rng) {
  Block(c, x, y, {120, 150, 190}, rng);
  c.Line(x + 3, y + 4, x + 7, y + 8, {200, 230, 255});
  c.Line(x + 8, y + 10, x + 12, y + 6, {200, 230, 255});
}

void SnowBrick(Canvas& c, int x, int y, Random& rng) {
  Bricks(c, x, y, {110, 150, 196}, {60, 84, 120}, rng);
  for (int i = 0; i < 16; ++i) {
    // The remainder is zero at every third column (0, 3, ... 15), which makes the snow hang one
    // pixel lower there without using rng.
    int depth = 3 + (i * 7 % 3 == 0 ? 1 : 0);
    for (int j = 0; j < depth; ++j) c.Set(x + i, y + j, j == depth - 1 ? Rgb{200, 220, 240} : Rgb{246, 250, 255});
  }
}

void Basalt(Canvas& c, int x, int y, Random& rng) {
  // Five-pixel courses do not divide 16: they start at rows 0, 5, 10 and 15, and the last shows
  // only its lit top row. The bright mortar reads as glowing cracks.
  Bricks(c, x, y, {78, 62, 66}, {200, 70, 20}, rng, 8, 5);
  for (int k = 0; k < 3; ++k) c.Set(x + rng.Below(16), y + rng.Below(16), {255, 150, 40});
}

void Obsidian(Canvas& c, int x, int y, Random& rng) {
  Block(c, x, y, {50, 36, 62}, rng);
  c.Line(x + 3, y + 3, x + 6, y + 6, {150, 110, 190});
  c.Set(x + 11, y + 5, {150, 110, 190});
}

void Chain(Canvas& c, int x, int y, Rgb link) {
  for (int i = 0; i < 16; i += 4) {
    // Links at 0 and 8 are seen face on, those at 4 and 12 edge on. The pattern repeats every 8
    // pixels, so chains in neighbouring cells join without a break.
    bool upright = (i / 4) % 2 == 0;
    if (upright) {
      c.Frame(x + i, y + 1, 4, 3, link);
    } else {
      c.Fill(x + i, y + 2, 4, 1, Shade(link, 0.75));
    }
  }
}

void Crypt(Canvas& c, int x, int y, Random& rng) {
  Bricks(c, x, y, {96, 82, 120}, {44, 36, 60}, rng, 8, 4);
  for (int k = 0; k < 4; ++k) c.Set(x + rng.Below(16), y + rng.Below(16), {70, 120, 70});
}

void Cobweb(Canvas& c, int x, int y) {
  Chain(c, x, y, {150, 150, 160});
  Rgb web{200, 200, 210};
  c.Line(x + 10, y + 4, x + 15, y + 9, web);
  c.Line(x + 12, y + 4, x + 12, y + 10, web);
  c.Line(x + 10, y + 8, x + 15, y + 6, web);
}

void ClassicBrick(Canvas& c, int x, int y) {
  c.Fill(x, y, 16, 16, {200, 76, 12});
  for (int r = 0; r < 16; r += 4) {
    c.Fill(x, y + r + 3, 16, 1, {250, 180, 140});
    // Each course has one upright joint, at x = 8 in the first and third and x = 0 in the others.
    // It is 3 pixels tall because the fourth row is already mortar.
    int off = (r / 4) % 2 ? 0 : 8;
    c.Fill(x + off, y + r, 1, 3, {250, 180, 140});
  }
}

void Prop(Canvas& c, int x, int y) {
  // A mine's timber frame: two posts and a cap.
  Rgb wood = palette::kWood, dark = palette::kWoodDark;
  c.Fill(x, y, 16, 3, wood);
  c.Fill(x, y + 3, 16, 1, dark);
  c.Fill(x + 1, y + 4, 3, 12, wood);
  c.Fill(x + 12, y + 4, 3, 12, wood);
  // The dark strips repaint the right-hand column of each post, so they must come after the posts.
  c.Fill(x + 3, y + 4, 1, 12, dark);
  c.Fill(x + 14, y + 4, 1, 12, dark);
  c.Set(x + 5, y + 1, dark);
  c.Set(x + 10, y + 1, dark);
}

void Bush(Canvas& c, int x, int y, Random& rng) {
  for (int k = 0; k < 5; ++k) c.Disc(x + 3 + k * 2.5, y + 9 + (k % 2) * 2, 3.6, {50, 140, 50});
  for (int k = 0; k < 18; ++k) {
    int px = x + 1 + rng.Below(14), py = y + 5 + rng.Below(10);
    // Only pixels already covered by the discs take a leaf speck, which keeps the outline of the
    // bush and the clear background around it. Fewer than 18 specks may therefore land.
    if (c.Opaque(px, py)) c.Set(px, py, rng.Chance(0.5) ? Rgb{90, 190, 70} : Rgb{30, 96, 40});
  }
  c.Set(x + 5, y + 8, {230, 60, 60});
  c.Set(x + 10, y + 10, {230, 60, 60});
}

void PackedSnow(Canvas& c, int x, int y, Random& rng) {
  Speckle(c, x, y, 16, 16, {226, 236, 248}, rng, 8);
  for (int k = 0; k < 5; ++k) c.Set(x + rng.Below(16), y + rng.Below(16), {170, 190, 220});
}

void Crystal(Canvas& c, int x, int y) {
  // A shard widens from its tip, 1, 3, then 5 pixels, and keeps that width down to the floor; in
  // each call below top + h is 16. The left side is lightened as a lit facet. Neighbouring shards
  // share a column, where the later one wins.
  auto shard = [&](int cx, int top, int h, Rgb col) {
    for (int j = 0; j < h; ++j) {
      int half = std::min(j, 2);
      for (int i = -half; i <= half; ++i) c.Set(x + cx + i, y + top + j, i < 0 ? Lighten(col, 0.4) : col);
    }
  };
  shard(8, 2, 14, {120, 200, 250});
  shard(4, 8, 8, {90, 170, 230});
  shard(12, 7, 9, {150, 220, 255});
}

void Planks(Canvas& c, int x, int y, Random& rng) {
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 16; ++i) c.Set(x + i, y + j, Jitter(j == 0 ? palette::kWoodLight : palette::kWood, rng, 8));
  c.Fill(x, y + 6, 16, 1, palette::kWoodDark);
  c.Set(x + 2, y + 3, palette::kWoodDark);
  c.Set(x + 13, y + 3, palette::kWoodDark);
}

void Pillar(Canvas& c, int x, int y, Random& rng) {
  Speckle(c, x + 3, y, 10, 16, {150, 146, 136}, rng, 6);
  c.Fill(x + 3, y, 1, 16, {196, 192, 182});
  c.Fill(x + 12, y, 1, 16, {90, 88, 80});
  c.Fill(x + 2, y, 12, 2, {180, 176, 166});
  c.Fill(x + 2, y + 14, 12, 2, {120, 116, 108});
}

void GrassTuft(Canvas& c, int x, int y) {
  Rgb g1{100, 200, 70}, g2{56, 140, 46};
  c.Line(x + 3, y + 15, x + 1, y + 9, g2);
  c.Line(x + 5, y + 15, x + 5, y + 7, g1);
  c.Line(x + 7, y + 15, x + 9, y + 8, g2);
  c.Line(x + 10, y + 15, x + 12, y + 10, g1);
  c.Line(x + 12, y + 15, x + 14, y + 11, g2);
  c.Set(x + 5, y + 6, {250, 230, 80});
}

void Mushroom(Canvas& c, int x, int y) {
  c.Fill(x + 6, y + 9, 4, 7, {236, 226, 200});
  c.Fill(x + 9, y + 9, 1, 7, {190, 176, 150});
  for (int j = 0; j < 6; ++j) {
    // The cap rows are 6, 8 and then 12 pixels wide. The even widths keep the cap centred over the
    // 4-pixel stalk.
    int half = j < 2 ? 3 + j : 6;
    c.Fill(x + 8 - half, y + 3 + j, 2 * half, 1, j == 5 ? Rgb{150, 30, 30} : Rgb{220, 50, 44});
  }
  c.Set(x + 5, y + 5, palette::kWhite);
  c.Set(x + 9, y + 4, palette::kWhite);
  c.Fill(x + 11, y + 6, 2, 1, palette::kWhite);
}

void OreRock(Canvas& c, int x, int y, Random& rng) {
  Speckle(c, x, y, 16, 16, {96, 84, 78}, rng, 10);
  for (int k = 0; k < 4; ++k) {
    int px = x + 2 + rng.Below(11), py = y + 2 + rng.Below(11);
    c.Fill(px, py, 2, 2, palette::kGold);
    c.Set(px, py, palette::kGoldLight);
    c.Set(px + 1, py + 1, palette::kGoldDark);
  }
}

void Pumpkin(Canvas& c, int x, int y) {
  c.Disc(x + 8, y + 10.5, 5.5, {236, 120, 20});
  c.Fill(x + 7, y + 4, 2, 2, {70, 120, 40});
  c.Line(x + 5, y + 6, x + 5, y + 15, {190, 84, 10});
  c.Line(x + 11, y + 6, x + 11, y + 15, {190, 84, 10});
  Rgb glow{255, 230, 90};
  c.Set(x + 6, y + 9, glow);
  c.Set(x + 10, y + 9, glow);
  c.Fill(x + 6, y + 12, 5, 1, glow);
}

void Gravestone(Canvas& c, int x, int y) {
  Rgb stone{140, 140, 150}, dark{90, 90, 100};
  c.Fill(x + 3, y + 5, 10, 11, stone);
  c.Disc(x + 8, y + 6, 5, stone);
  c.Fill(x + 12, y + 5, 1, 11, dark);
  c.Fill(x + 7, y + 5, 2, 7, dark);
  c.Fill(x + 5, y + 7, 6, 2, dark);
  c.Fill(x + 1, y + 15, 14, 1, {70, 110, 60});
}

void Bones(Canvas& c, int x, int y) {
  Rgb bone{232, 226, 204}, dark{150, 144, 126};
  c.Disc(x + 8, y + 6, 4, bone);
  c.Fill(x + 6, y + 9, 5, 2, bone);
  c.Set(x + 6, y + 6, palette::kInk);
  c.Set(x + 7, y + 6, palette::kInk);
  c.Set(x + 9, y + 6, palette::kInk);
  c.Set(x + 10, y + 6, palette::kInk);
  c.Set(x + 8, y + 8, dark);
  c.Line(x + 2, y + 12, x + 13, y + 15, bone);
  c.Line(x + 2, y + 15, x + 13, y + 12, bone);
  c.Set(x + 1, y + 12, bone);
  c.Set(x + 14, y + 15, bone);
}

void BrushModeCell(Canvas& c, int x, int y) {
  // Dotted frame: "no picture", the editor's brush mode.
  for (int i = 1; i < 15; i += 2) {
    c.Set(x + i, y + 1, {110, 110, 130});
    c.Set(x + i, y + 14, {110, 110, 130});
    c.Set(x + 1, y + i, {110, 110, 130});
    c.Set(x + 14, y + i, {110, 110, 130});
  }
}

}  // namespace

// Serves both tile 4 of the sheet and goldLadder.bmp, so the two stay identical.
static Canvas GoldLadderPicture() {
  Canvas c(16, 16);
  Ladder(c, 0, 0, palette::kGold, palette::kGoldLight);
  c.Set(4, 5, palette::kWhite);
  c.Set(11, 13, palette::kWhite);
  return c;
}

static Canvas TileSheet() {
  Canvas s(96, 96);
  // One generator runs through all the cells, so adding, removing or reordering a random draw
  // changes the grain of the random tiles after it.
  Random rng(0x711E5);
  auto at = [](int t, int* x, int* y) {
    *x = (t % 6) * 16;
    *y = (t / 6) * 16;
  };
  int x = 0, y = 0;
  // Moves x and y to the corner of picture t and returns true, so the ifs below skip nothing; they
  // only tie a position to its painting. Picture 14, for example, lands at column 2, row 2, or
  // (32, 32).
  auto cell = [&](int t) {
    at(t, &x, &y);
    return true;
  };

  if (cell(0)) BrushModeCell(s, x, y);
  if (cell(1)) Turf(s, x, y, rng);
  if (cell(2)) Ladder(s, x, y, palette::kWoodLight, palette::kWood);
  if (cell(3)) {
    Bar(s, x, y, {150, 100, 56}, 3);
    s.Set(x + 5, y + 2, palette::kWoodDark);
    s.Set(x + 12, y + 3, palette::kWoodDark);
  }
  if (cell(4)) s.Paste(GoldLadderPicture(), x, y);
  if (cell(5)) Boulder(s, x, y, rng);
  if (cell(6)) Earth(s, x, y, rng);
  if (cell(7)) Bricks(s, x, y, {150, 104, 70}, {74, 50, 36}, rng);
  if (cell(8)) Block(s, x, y, {128, 124, 132}, rng);
  if (cell(9)) {
    Bar(s, x, y, {120, 130, 146}, 3);
    // Four rows tall to wrap the whole pipe, since a bar of thickness 3 covers rows 1-4.
    s.Fill(x + 7, y + 1, 2, 4, {80, 86, 98});
  }
  if (cell(10)) Prop(s, x, y);
  if (cell(11)) Bush(s, x, y, rng);
  if (cell(12)) SnowBrick(s, x, y, rng);
  if (cell(13)) Frozen(s, x, y, rng);
  if (cell(14)) Ladder(s, x, y, palette::kSteelLight, palette::kSteel);
  if (cell(15)) {
    Bar(s, x, y, {170, 200, 230}, 2);
    // Icicles hang at columns 1, 6 and 11, and i % 3 makes them end on rows 8, 7 and 9.
    for (int i = 1; i < 16; i += 5) s.Line(x + i, y + 5, x + i, y + 7 + (i % 3), {220, 240, 255});
  }
  if (cell(16)) Basalt(s, x, y, rng);
  if (cell(17)) Obsidian(s, x, y, rng);
  if (cell(18)) Chain(s, x, y, {200, 120, 60});
  if (cell(19)) Ladder(s, x, y, {230, 224, 200}, {200, 194, 170});
  if (cell(20)) Crypt(s, x, y, rng);
  if (cell(21)) Block(s, x, y, {84, 88, 104}, rng, true);
  if (cell(22)) Cobweb(s, x, y);
  if (cell(23)) ClassicBrick(s, x, y);
  if (cell(24)) {
    s.Fill(x, y, 16, 16, {170, 170, 170});
    s.Bevel(x, y, 16, 16, {230, 230, 230}, {100, 100, 100}, 1);
  }
  if (cell(25)) s.Fill(x, y + 1, 16, 2, {230, 230, 230});
  if (cell(26)) PackedSnow(s, x, y, rng);
  if (cell(27)) Crystal(s, x, y);
  if (cell(28)) Planks(s, x, y, rng);
  if (cell(29)) Pillar(s, x, y, rng);
  if (cell(30)) GrassTuft(s, x, y);
  if (cell(31)) Mushroom(s, x, y);
  if (cell(32)) OreRock(s, x, y, rng);
  if (cell(33)) Pumpkin(s, x, y);
  if (cell(34)) Gravestone(s, x, y);
  if (cell(35)) Bones(s, x, y);
  return s;
}

namespace {

Canvas Water() {
  Canvas c(48, 16);
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 16; ++i) {
      // One full wave spans the 16 pixels, so the surface meets that of the next cell. Each frame
      // shifts it by a third of a wave, and a fourth frame would equal the first.
      double crest = 3 + 1.6 * std::sin((i + f * 16 / 3.0) * 2 * kPi / 16);
      for (int j = 0; j < 16; ++j) {
        if (j < crest) continue;
        Rgb col = Mix({60, 140, 230}, {20, 50, 140}, j / 16.0);
        // Exactly one whole row lies between crest and crest + 1, so each column gets a single
        // pixel of foam. With a crest of 4.6 that is row 5.
        if (j < crest + 1) col = {200, 236, 255};
        c.Set(f * 16 + i, j, col);
      }
      if ((i + f * 5) % 7 == 0) c.Set(f * 16 + i, 10 + (i % 3), {120, 190, 250});
    }
  return c;
}

Canvas Sparkle() {
  Canvas c(48, 16);
  for (int f = 0; f < 3; ++f) {
    // The crystal is drawn on a canvas of its own first, so that only its opaque pixels are tinted
    // and the background stays clear.
    Canvas gem(16, 16);
    Crystal(gem, 0, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (gem.Opaque(x, y)) {
          Rgb p = gem.At(x, y);
          c.Set(f * 16 + x, y, Mix(p, {200, 120, 255}, 0.35));
        }
    // A four-pointed glint that moves over the crystal.
    static const int gx[3] = {8, 4, 12};
    static const int gy[3] = {4, 10, 9};
    // Each glint sits two rows below the tip of a different shard, the first row at full width, so
    // all five pixels of the cross fall on crystal.
    int cx = f * 16 + gx[f], cy = gy[f];
    c.Set(cx, cy, palette::kWhite);
    c.Set(cx - 1, cy, {230, 230, 255});
    c.Set(cx + 1, cy, {230, 230, 255});
    c.Set(cx, cy - 1, {230, 230, 255});
    c.Set(cx, cy + 1, {230, 230, 255});
  }
  return c;
}

Canvas Stalactite() {
  Canvas c(16, 16);
  Random rng(0xD819);
  Speckle(c, 0, 0, 16, 5, {100, 90, 84}, rng, 8);
  for (int j = 5; j < 14; ++j) {
    // Whole-number division narrows the stone in steps: 8 pixels wide on row 5, 6 on rows 6-8, 4
    // on rows 9-11 and 2 on rows 12-13, matching the width of the drop below.
    int half = std::max(0, (14 - j) / 3);
    c.Fill(7 - half, j, 2 * half + 2, 1, Mix({110, 100, 94}, {150, 140, 130}, (j - 5) / 9.0));
  }
  c.Fill(2, 5, 3, 2, {100, 90, 84});
  c.Fill(12, 5, 2, 3, {100, 90, 84});
  c.Fill(7, 14, 2, 2, {120, 190, 250});  // the drop about to fall
  c.Set(7, 14, palette::kWhite);
  return c;
}

Canvas Reeds() {
  Canvas c(48, 16);
  for (int f = 0; f < 3; ++f) {
    int sway = f - 1;
    for (int k = 0; k < 4; ++k) {
      int base = 2 + k * 4;
      int top = 3 + (k % 2) * 3;
      Rgb col = k % 2 ? Rgb{90, 180, 60} : Rgb{60, 140, 50};
      // The roots stay on row 15 while the tips move: tall reeds by two pixels, short ones by one.
      // The outermost tips reach columns 0 and 15, so no reed leans into the next frame.
      c.Line(f * 16 + base, 15, f * 16 + base + sway * (k % 2 ? 1 : 2), top, col);
      if (k % 2 == 0) c.Fill(f * 16 + base + sway * 2, top, 1, 3, {130, 86, 50});
    }
  }
  return c;
}

Canvas Lava() {
  Canvas c(48, 16);
  Random rng(0x1A7A);
  for (int f = 0; f < 3; ++f) {
    for (int i = 0; i < 16; ++i) {
      // 0.8 a pixel gives about two waves across the cell, and 2.1 a frame is close to a third of
      // a turn, so the three frames nearly close the loop.
      double crest = 3 + std::sin((i * 0.8 + f * 2.1)) * 1.2;
      for (int j = 0; j < 16; ++j) {
        if (j < crest) continue;
        // Colour follows the depth below the moving surface, not the row, and is capped at the
        // darkest red from 10 pixels down.
        Rgb col = Mix({255, 210, 60}, {200, 40, 10}, std::min(1.0, (j - crest) / 10.0));
        c.Set(f * 16 + i, j, Jitter(col, rng, 10));
      }
    }
    // A bubble that swells and bursts.
    int bx = f * 16 + 5 + f * 3;
    if (f < 2) c.Ring(bx + 0.5, 8.5, f + 0.5, f + 1.6, {255, 240, 150});
    else c.Set(bx, 3, {255, 240, 150});
  }
  return c;
}

Canvas Blade() {
  Canvas c(64, 16);
  for (int f = 0; f < 4; ++f) {
    double turn = f * (2 * kPi / 8) / 4;  // eight teeth: a quarter tooth a frame
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
        double r = std::sqrt(dx * dx + dy * dy);
        double a = std::atan2(dy, dx) - turn;
        // Adding 16 keeps the value positive, because atan2 less the turn can be negative and fmod
        // would then return a negative remainder.
        double tooth = std::fmod(a / (2 * kPi) * 8 + 16, 1.0);  // 0..1 across a tooth
        // The rim drops from 7.8 at the start of a tooth to 5.6 at its end and then jumps back,
        // which gives the saw its hooked outline.
        double edge = 5.6 + 2.2 * (1 - tooth);
        if (r > edge) continue;
        Rgb col = r < 2 ? Rgb{70, 74, 86} : r < 5 ? Rgb{176, 184, 198} : Rgb{228, 232, 240};
        // Four darker spokes, each a fifth of a quarter turn wide, make the turning visible on the
        // otherwise plain disc.
        if (r >= 2 && r < 5 && std::fmod(a / (2 * kPi) * 4 + 8, 1.0) < 0.2) col = {130, 136, 150};
        c.Set(f * 16 + x, y, col);
      }
    c.Set(f * 16 + 8, 8, {200, 40, 40});
  }
  return c;
}

Canvas Torch() {
  Canvas c(80, 24);
  for (int f = 0; f < 5; ++f) {
    int x0 = f * 16;
    // The bracket and the stick.
    c.Fill(x0 + 7, 12, 3, 11, palette::kWood);
    c.Fill(x0 + 9, 12, 1, 11, palette::kWoodDark);
    c.Fill(x0 + 5, 12, 7, 2, palette::kSteelDark);
    c.Fill(x0 + 6, 19, 5, 2, palette::kSteelDark);
    // The flame grows from frame 0 to frame 4 and leans a little.
    double height = 6 + f * 1.2;
    double lean = (f % 2 ? 0.8 : -0.6);
    for (int j = 0; j < 12; ++j) {
      double t = j / height;  // 0 at the base
      // Rows above the tip are skipped, which also keeps the square root below from getting a
      // negative number. Frame 0 is 6 pixels high and frame 4 is 10.8, so the flame fits in the 12
      // rows above the stick.
      if (t > 1) continue;
      double half = 3.2 * std::sqrt(1 - t) * (1 - t * 0.3);
      double cx = x0 + 8.5 + lean * t * 2;
      for (int i = 0; i < 16; ++i) {
        double d = std::fabs(x0 + i + 0.5 - cx);
        if (d > half) continue;
        // Heat is 1 at the middle of the base and falls towards the sides and the tip. The added
        // 0.01 prevents a division by zero at the tip, where half is 0.
        double heat = 1 - d / (half + 0.01) * 0.6 - t * 0.5;
        Rgb col = heat > 0.75 ? Rgb{255, 250, 200} : heat > 0.5 ? Rgb{255, 210, 60} : Rgb{240, 110, 30};
        c.Set(x0 + i, 11 - j, col);
      }
    }
  }
  return c;
}

}  // namespace

// Strips hold their frames side by side, 16 pixels apart: three for Water, Sparkle, Reeds and
// Lava, four for Blade and five for Torch, whose frames are 24 tall. Stalactite is a single
// picture.
void MakeTiles(AssetOutput& out) {
  out.Image("tileSheet.bmp", TileSheet());
  out.Image("goldLadder.bmp", GoldLadderPicture());
  out.Image("anim1.bmp", Water());
  out.Image("anim2.bmp", Sparkle());
  out.Image("anim3.bmp", Stalactite());
  out.Image("anim4.bmp", Reeds());
  out.Image("anim5.bmp", Lava());
  out.Image("anim6.bmp", Blade());
  out.Image("torchAnim1.bmp", Torch());
}

}  // namespace assetGen
