// Things that lie, fly or go off in the field: gold, bombs and their blasts,
// carts, ice, ropes, gas cans, teleports, signs, kill tiles, power-ups,
// hatchets, the flag, the particle colours and the pop-up icons.
#include <cmath>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/palette.h"
#include "tools/assetGen/random.h"

namespace assetGen {
namespace {

using namespace palette;
constexpr double kPi = 3.14159265358979323846;

// A gold bar lying on the floor of its cell; glint 0 is the plain bar and
// 1-3 sweep a shine across it.
void GoldBar(Canvas& c, int x, int y, int glint) {
  // Trapezoid ingot: top face narrower than the base.
  for (int j = 0; j < 7; ++j) {
    int inset = j < 3 ? 3 - j : 0;
    int left = 2 + inset, right = 14 - inset;
    for (int i = left; i < right; ++i) {
      Rgb col = j < 3 ? kGoldLight : (j == 6 ? kGoldDark : kGold);
      if (j >= 3 && i == left) col = kGoldDark;
      c.Set(x + i, y + 8 + j, col);
    }
  }
  c.Fill(x + 2, y + 15, 12, 1, Shade(kGoldDark, 0.7));
  if (glint > 0) {
    int gx = x + 2 + glint * 3;
    for (int j = 0; j < 7; ++j) {
      c.Set(gx + 3 - j / 2, y + 8 + j, kWhite);
    }
    c.Set(gx + 4, y + 6, kWhite);
    c.Set(gx + 4, y + 5, kGoldLight);
    c.Set(gx + 3, y + 6, kGoldLight);
    c.Set(gx + 5, y + 6, kGoldLight);
  }
}

void RoundBomb(Canvas& c, int x, int y, Rgb body) {
  c.Disc(x + 8, y + 9.5, 5.5, body);
  c.Disc(x + 6.5, y + 8, 1.6, Lighten(body, 0.5));
  c.Fill(x + 7, y + 3, 3, 2, kSteelDark);
  c.Line(x + 9, y + 3, x + 11, y + 1, {210, 170, 110});
  c.Set(x + 12, y + 0, {255, 230, 90});
  c.Set(x + 12, y + 1, {255, 140, 30});
}

// Cell 0 blows sideways, cell 1 up and down: arrows on the shell say which.
Canvas Bombs() {
  Canvas c(32, 16);
  RoundBomb(c, 0, 0, {60, 62, 78});
  RoundBomb(c, 16, 0, {120, 36, 40});
  Rgb arrow = kGoldLight;
  // Horizontal: <-> across the belly.
  c.Fill(4, 10, 8, 1, arrow);
  c.Set(5, 9, arrow);
  c.Set(5, 11, arrow);
  c.Set(10, 9, arrow);
  c.Set(10, 11, arrow);
  // Vertical: an up-down arrow.
  c.Fill(24, 6, 1, 8, arrow);
  c.Set(23, 7, arrow);
  c.Set(25, 7, arrow);
  c.Set(23, 12, arrow);
  c.Set(25, 12, arrow);
  return c;
}

// Heat of a blast: 1 white-hot to 0 dark smoke.
Rgb FireColour(double heat) {
  if (heat > 0.85) return {255, 252, 220};
  if (heat > 0.65) return {255, 226, 80};
  if (heat > 0.45) return {250, 150, 30};
  if (heat > 0.25) return {210, 64, 20};
  return {110, 90, 84};
}

// Seven frames of a blast along a strip `length` pixels long and 16 wide.
// across(i, j) maps strip coordinates to the canvas.
template <typename Put>
void Blast(int frame, int length, Random& rng, Put put) {
  // Frames 0-2 burst outward from the middle, 3 is the full blast, 4-6
  // burn down into smoke.
  static const double reach[7] = {0.3, 0.65, 1.0, 1.0, 1.0, 0.95, 0.85};
  static const double power[7] = {1.0, 1.0, 1.0, 0.9, 0.7, 0.5, 0.32};
  double half = length / 2.0;
  for (int i = 0; i < length; ++i)
    for (int j = 0; j < 16; ++j) {
      double along = std::fabs(i + 0.5 - half) / half;  // 0 centre, 1 ends
      double side = std::fabs(j + 0.5 - 8) / 8;          // 0 middle, 1 edge
      if (along > reach[frame]) continue;
      double thickness = 1.0 - 0.35 * along;
      if (side > thickness) continue;
      double heat = power[frame] * (1.05 - side * 0.7 - along * 0.35) + rng.Signed() * 0.12;
      if (frame >= 5 && rng.Chance(0.25 * (frame - 4))) continue;  // breaking up
      put(i, j, FireColour(heat));
    }
}

Canvas ExplodeX() {
  Canvas c(80, 112);
  Random rng(0xB1A57);
  for (int f = 0; f < 7; ++f) Blast(f, 80, rng, [&](int i, int j, Rgb col) { c.Set(i, f * 16 + j, col); });
  return c;
}

Canvas ExplodeY() {
  Canvas c(112, 80);
  Random rng(0xB1A58);
  for (int f = 0; f < 7; ++f) Blast(f, 80, rng, [&](int i, int j, Rgb col) { c.Set(f * 16 + j, i, col); });
  return c;
}

// A mine cart loaded with dynamite; the four frames turn its wheels.
Canvas Cart() {
  Canvas c(64, 16);
  for (int f = 0; f < 4; ++f) {
    int x = f * 16;
    // Sticks of dynamite sticking out of the top.
    for (int k = 0; k < 3; ++k) {
      c.Fill(x + 4 + k * 3, 2 + (k % 2), 2, 4, kRed);
      c.Set(x + 4 + k * 3, 1 + (k % 2), {230, 220, 200});
    }
    c.Fill(x + 1, 5, 14, 1, kSteelLight);
    c.Fill(x + 2, 6, 12, 5, {120, 84, 56});
    c.Fill(x + 2, 6, 12, 1, {170, 120, 80});
    c.Fill(x + 3, 8, 10, 1, {86, 58, 38});
    c.Fill(x + 1, 5, 1, 6, kSteel);
    c.Fill(x + 14, 5, 1, 6, kSteel);
    c.Fill(x + 3, 11, 10, 1, kSteelDark);
    for (int w = 0; w < 2; ++w) {
      double cx = x + 4.5 + w * 7, cy = 13;
      c.Disc(cx, cy, 2.6, {60, 60, 70});
      double a = f * kPi / 4;
      c.Set(static_cast<int>(cx + std::cos(a) * 1.6), static_cast<int>(cy + std::sin(a) * 1.6), kSteelLight);
      c.Set(static_cast<int>(cx - std::cos(a) * 1.6), static_cast<int>(cy - std::sin(a) * 1.6), kSteelLight);
    }
  }
  return c;
}

Canvas GasCan() {
  Canvas c(16, 16);
  c.Fill(3, 4, 10, 11, {206, 40, 34});
  c.Fill(3, 4, 10, 1, {240, 100, 90});
  c.Fill(12, 4, 1, 11, {140, 24, 24});
  c.Fill(3, 14, 10, 1, {140, 24, 24});
  c.Fill(5, 2, 4, 2, {150, 30, 30});  // handle
  c.ClearRect(6, 2, 2, 1);
  c.Fill(10, 2, 2, 2, kSteel);  // spout
  c.Line(5, 7, 10, 12, {250, 200, 60});
  c.Line(10, 7, 5, 12, {250, 200, 60});
  c.Outline(0, 0, 16, 16, kInk);
  return c;
}

Canvas Rope() {
  Canvas c(16, 16);
  Rgb rope{214, 174, 100}, dark{150, 110, 56};
  c.Ring(8, 9, 2.2, 6, rope);
  for (double a = 0; a < 2 * kPi; a += kPi / 6) {
    c.Set(static_cast<int>(8 + std::cos(a) * 4), static_cast<int>(9 + std::sin(a) * 4), dark);
  }
  c.Line(12, 6, 14, 2, rope);  // loose end with a hook
  c.Set(14, 1, kSteelLight);
  c.Set(13, 1, kSteelLight);
  c.Outline(0, 0, 16, 16, kInk);
  return c;
}

Canvas IceBlock() {
  Canvas c(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) c.Set(x, y, Mix(kIce, kIceDark, (x + y) / 30.0));
  c.Bevel(0, 0, 16, 16, {236, 250, 255}, {60, 120, 180}, 1);
  c.Line(3, 3, 6, 3, kWhite);
  c.Line(3, 3, 3, 6, kWhite);
  c.Line(8, 11, 12, 7, {220, 244, 255});
  c.Set(10, 4, kWhite);
  return c;
}

// A swirl that turns a third of the way each frame.
Canvas Teleport() {
  Canvas c(48, 16);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        double dx = x + 0.5 - 8, dy = (y + 0.5 - 8) * 1.15;
        double r = std::sqrt(dx * dx + dy * dy);
        if (r > 7.4) continue;
        double a = std::atan2(dy, dx) + f * 2 * kPi / 3 + r * 0.6;
        double arm = 0.5 + 0.5 * std::sin(a * 2);
        Rgb col = Mix({70, 30, 150}, {120, 230, 255}, arm * (1 - r / 9));
        if (r < 1.6) col = kWhite;
        if (r > 6.6) col = {180, 120, 255};
        c.Set(f * 16 + x, y, col);
      }
  return c;
}

// A wooden signpost with a question mark.
Canvas Sign() {
  Canvas c(16, 16);
  c.Fill(7, 10, 2, 6, kWoodDark);
  c.Fill(2, 2, 12, 9, kWood);
  c.Bevel(2, 2, 12, 9, kWoodLight, kWoodDark, 1);
  static const char* mark[6] = {".###.", "#...#", "...#.", "..#..", ".....", "..#.."};
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 5; ++i)
      if (mark[j][i] == '#') c.Set(6 + i, 3 + j, kWhite);
  c.Outline(0, 0, 16, 16, kInk);
  return c;
}

// The editor's mark for a cell that kills: a red hazard frame with spikes.
Canvas KillTile() {
  Canvas c(16, 16);
  for (int i = 0; i < 16; ++i) {
    c.Set(i, 0, (i / 2) % 2 ? kRed : Rgb{250, 220, 60});
    c.Set(i, 15, (i / 2) % 2 ? kRed : Rgb{250, 220, 60});
    c.Set(0, i, (i / 2) % 2 ? kRed : Rgb{250, 220, 60});
    c.Set(15, i, (i / 2) % 2 ? kRed : Rgb{250, 220, 60});
  }
  for (int k = 0; k < 3; ++k) {
    int bx = 3 + k * 4;
    for (int j = 0; j < 6; ++j) c.Fill(bx + j / 3, 13 - j, 3 - (j / 3) * 2 + 0, 1, kSteelLight);
  }
  c.Line(4, 4, 11, 4, kRed);
  c.Set(7, 3, kRed);
  c.Set(8, 3, kRed);
  return c;
}

// Power-ups, one row per kind, four frames of a pulsing glow:
// 0 invisibility, 1 invincibility, 2 megabomb, 3 turbo, 4 hatchet.
void Glow(Canvas& c, int x, int y, int frame, Rgb colour) {
  double r = 6.2 + (frame == 1 || frame == 3 ? 0.7 : frame == 2 ? 1.3 : 0);
  c.Ring(x + 8, y + 8, r - 1.2, r, Mix(colour, kWhite, 0.2));
}

void Hatchet(Canvas& c, int x, int y, double angle) {
  // Handle from the centre outwards, blade at its end.
  double ca = std::cos(angle), sa = std::sin(angle);
  auto put = [&](double u, double v, Rgb col) {
    int px = static_cast<int>(std::floor(x + 8 + u * ca - v * sa));
    int py = static_cast<int>(std::floor(y + 8 + u * sa + v * ca));
    if (px >= x && px < x + 16 && py >= y && py < y + 16) c.Set(px, py, col);
  };
  for (double u = -6; u <= 5; u += 0.5) {
    put(u, 0, kWoodLight);
    put(u, 0.6, kWood);
  }
  for (double u = 1.5; u <= 6; u += 0.5)
    for (double v = -5; v <= -0.5; v += 0.5) {
      double edge = -5 + (u - 1.5) * 0.2;
      if (v < edge) continue;
      put(u, v, v < -4 ? kWhite : kSteel);
    }
}

Canvas Powerups() {
  Canvas c(64, 80);
  for (int f = 0; f < 4; ++f) {
    int x = f * 16;
    // Invisibility: a ghostly figure that fades in and out.
    {
      int y = 0;
      double fade = 0.35 + 0.2 * (f % 2) + (f == 2 ? 0.25 : 0);
      Rgb ghost = Mix({60, 80, 140}, {220, 230, 255}, fade);
      c.Disc(x + 8, y + 7, 4.5, ghost);
      c.Fill(x + 4, y + 7, 9, 6, ghost);
      for (int i = 0; i < 9; i += 2) c.Set(x + 4 + i, y + 13, ghost);
      c.Set(x + 6, y + 6, kInk);
      c.Set(x + 10, y + 6, kInk);
      Glow(c, x, y, f, {120, 160, 255});
    }
    // Invincibility: a star that shines.
    {
      int y = 16;
      for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px) {
          double dx = px + 0.5 - 8, dy = py + 0.5 - 8.5;
          double a = std::atan2(dy, dx) + kPi / 2;
          double r = std::sqrt(dx * dx + dy * dy);
          double limit = 3 + 3.6 * std::pow(std::fabs(std::cos(a * 2.5)), 3);
          if (r <= limit) c.Set(x + px, y + py, r < 2.2 ? kWhite : f % 2 ? kGoldLight : kGold);
        }
      Glow(c, x, y, f, kGold);
    }
    // Megabomb: a large bomb with a burning fuse.
    {
      int y = 32;
      c.Disc(x + 8, y + 9, 6, {90, 30, 110});
      c.Disc(x + 6, y + 7, 1.8, {200, 150, 230});
      c.Line(x + 10, y + 3, x + 12, y + 1, {210, 170, 110});
      c.Set(x + 13, y + 0, f % 2 ? kGoldLight : kOrange);
      c.Set(x + 12, y + 0, f % 2 ? kOrange : kGoldLight);
      Glow(c, x, y, f, {200, 80, 255});
    }
    // Turbo: a lightning bolt.
    {
      int y = 48;
      static const char* bolt[14] = {"......###", ".....###.", "....###..", "...###...", "..######.",
                                     ".....###.", "....###..", "...###...", "..###....", ".###.....",
                                     ".##......", "##.......", "#........", "........."};
      for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 9; ++i)
          if (bolt[j][i] == '#') c.Set(x + 3 + i, y + 1 + j, f % 2 ? kWhite : Rgb{255, 236, 80});
      Glow(c, x, y, f, {255, 236, 80});
    }
    // Hatchet: an axe turning a little each frame.
    {
      int y = 64;
      Hatchet(c, x, y, -kPi / 4 + (f - 1.5) * 0.18);
      Glow(c, x, y, f, {120, 230, 120});
    }
  }
  for (int row = 0; row < 5; ++row)
    for (int f = 0; f < 4; ++f) c.Outline(f * 16, row * 16, 16, 16, kInk);
  return c;
}

Canvas Hatchets() {
  Canvas c(64, 16);
  for (int f = 0; f < 4; ++f) Hatchet(c, f * 16, 0, -kPi / 4 + f * kPi / 2);
  for (int f = 0; f < 4; ++f) c.Outline(f * 16, 0, 16, 16, kInk);
  return c;
}

Canvas GoldBars() {
  Canvas c(64, 16);
  for (int f = 0; f < 4; ++f) GoldBar(c, f * 16, 0, f);
  for (int f = 0; f < 4; ++f) c.Outline(f * 16, 0, 16, 16, kInk);
  return c;
}

Canvas Flag() {
  Canvas c(16, 16);
  c.Fill(2, 1, 1, 15, kSteelLight);
  c.Fill(3, 1, 1, 15, kSteelDark);
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 10; ++i) {
      int wave = static_cast<int>(std::round(std::sin(i * 0.7) * 1.0));
      c.Set(4 + i, 2 + j + wave, j < 1 ? Rgb{250, 120, 110} : kRed);
    }
  c.Fill(1, 0, 3, 1, kGold);
  c.Outline(0, 0, 16, 16, kInk);
  return c;
}

// Particle colours: 0-7 earth, stone and smoke tones (bursts pick among
// them); 1 also serves the water drips, 4 the embers, 7 the dust of deaths;
// (0, 1) is the sparkle colour.
Canvas Particles() {
  Canvas c(8, 8);
  c.FillAll({120, 110, 100});
  const Rgb colours[8] = {{124, 80, 44},  {110, 170, 230}, {176, 140, 96},  {140, 136, 130},
                          {255, 140, 40}, {92, 60, 36},    {84, 82, 86},    {206, 200, 190}};
  for (int i = 0; i < 8; ++i) c.Set(i, 0, colours[i]);
  c.Set(0, 1, {255, 250, 200});
  return c;
}

// Pop-up icons: 0 player kills, 1 enemy kills, 2 self kills, 3 gold found.
Canvas MpIcons(const Canvas& player, const Canvas& enemy, const Canvas& gold) {
  Canvas c(64, 16);
  // A crossed pick and sword over the miner's head.
  c.Paste(player, 4, 0, 8, 8, 4, 4, 1);
  c.Line(1, 14, 14, 1, kSteelLight);
  c.Line(1, 1, 14, 14, kSteel);
  c.Paste(enemy, 0, 16, 16, 16, 16, 0);
  // A skull.
  c.Disc(32 + 8, 7, 5.5, {236, 230, 210});
  c.Fill(32 + 5, 10, 7, 4, {236, 230, 210});
  c.Fill(32 + 5, 6, 2, 2, kInk);
  c.Fill(32 + 9, 6, 2, 2, kInk);
  c.Set(32 + 8, 9, kInk);
  for (int i = 0; i < 3; ++i) c.Set(32 + 6 + i * 2, 13, kInk);
  c.Paste(gold, 16, 0, 16, 16, 48, 0);
  for (int k = 0; k < 4; ++k) c.Outline(k * 16, 0, 16, 16, kInk);
  return c;
}

// The HUD's dig charge: cell 0 a lit green lamp, cell 1 the lamp dark.
Canvas DigLight() {
  Canvas c(32, 16);
  for (int k = 0; k < 2; ++k) {
    int x = k * 16;
    c.Disc(x + 8, 8, 6, k == 0 ? Rgb{40, 120, 40} : Rgb{50, 54, 60});
    c.Disc(x + 8, 8, 4.5, k == 0 ? Rgb{90, 230, 90} : Rgb{80, 86, 96});
    c.Disc(x + 7, 7, 1.6, k == 0 ? Rgb{220, 255, 220} : Rgb{110, 116, 126});
  }
  return c;
}

}  // namespace

void MakeItems(AssetOutput& out) {
  out.Image("goldBar.bmp", GoldBars());
  out.Image("particles.bmp", Particles());
  out.Image("bombs.bmp", Bombs());
  out.Image("explodeX2.bmp", ExplodeX());
  out.Image("explodeY.bmp", ExplodeY());
  out.Image("cart1.bmp", Cart());
  out.Image("gasCan.bmp", GasCan());
  out.Image("rope1.bmp", Rope());
  out.Image("iceBlock.bmp", IceBlock());
  out.Image("teleportAnim.bmp", Teleport());
  out.Image("sign1.bmp", Sign());
  out.Image("killtile.bmp", KillTile());
  out.Image("powerups.bmp", Powerups());
  out.Image("hatchet.bmp", Hatchets());
  out.Image("flag1.bmp", Flag());
  out.Image("digLight.bmp", DigLight());
  out.Image("mpIcons.bmp", MpIcons(out.Picture("playerAnim2.bmp"), out.Picture("enemyAnim.bmp"),
                                   out.Picture("goldBar.bmp")));
}

}  // namespace assetGen
