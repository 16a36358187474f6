// The 640 x 480 level backgrounds, one per world (forest, underground, snow,
// fire, spooky), and the menu's 400 x 304 backdrop. Backgrounds are kept dim
// and soft so that tiles and figures stand out in front of them; they are
// drawn opaque and also fill dug holes, so no pixel of them is transparent.
#include <cmath>
#include <vector>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/palette.h"
#include "tools/assetGen/pixelFont.h"
#include "tools/assetGen/random.h"

namespace assetGen {
namespace {

// Smooth noise on a lattice of random values, summed over a few octaves.
class Noise {
 public:
  Noise(std::uint32_t seed, int cells) : cells_(cells), values_(static_cast<std::size_t>(cells) * cells) {
    Random rng(seed);
    for (double& v : values_) v = rng.Unit();
  }
  // u, v in lattice units (wrapping).
  double At(double u, double v) const {
    // Floor, unlike a plain cast, also rounds negative coordinates down, so the fractions u - x0
    // and v - y0 stay between 0 and 1.
    int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    double fx = Smooth(u - x0), fy = Smooth(v - y0);
    double a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    // Blends along x on the upper and lower lattice rows, then between the two results along y, so
    // the value never leaves the range of its four corners.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  }
  // Each octave is about twice as fine and half as strong as the one before. Dividing by the
  // summed weights (0.875 for three octaves) makes the result a weighted average, so thresholds
  // mean the same whatever the octave count.
  double Fractal(double u, double v, int octaves) const {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      sum += At(u, v) * amp;
      norm += amp;
      // All octaves read the same table; a factor slightly off 2 keeps their lattice points from
      // lining up.
      u *= 2.03;
      v *= 2.03;
      amp *= 0.5;
    }
    return sum / norm;
  }

 private:
  // The slope is zero at t = 0 and t = 1, so neighbouring cells join without visible creases.
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  double Value(int x, int y) const {
    // The second modulo brings negative indices back into range: with 16 cells, -1 becomes -1,
    // then 15.
    x = ((x % cells_) + cells_) % cells_;
    y = ((y % cells_) + cells_) % cells_;
    return values_[static_cast<std::size_t>(y) * cells_ + x];
  }
  int cells_;
  std::vector<double> values_;
};

void VerticalGradient(Canvas& c, Rgb top, Rgb bottom) {
  // Dividing by height - 1 makes the last row reach a fraction of exactly 1, so the canvas needs
  // at least two rows.
  for (int y = 0; y < c.height(); ++y) c.Fill(0, y, c.width(), 1, Mix(top, bottom, y / double(c.height() - 1)));
}

// Fills everything below a ridge line (given per column) with a colour,
// softly shaded by noise.
template <typename Ridge>
void Silhouette(Canvas& c, Ridge ridge, Rgb colour, const Noise& noise, double texture, double scale) {
  for (int x = 0; x < c.width(); ++x) {
    // A ridge above the canvas is cut to row 0, and one below it leaves the column untouched.
    // Pixels are overwritten, so layers must be painted from back to front.
    int top = static_cast<int>(ridge(x));
    for (int y = std::max(0, top); y < c.height(); ++y) {
      double n = noise.Fractal(x * scale, y * scale, 3);
      // The factor is centred on 1: with texture 0.3, noise 0 gives 0.85, 0.5 gives 1 and 1 gives
      // 1.15.
      c.Set(x, y, Shade(colour, 1 - texture / 2 + n * texture));
    }
  }
}

void Pine(Canvas& c, int cx, int baseY, int height, Rgb colour, Rgb snow, bool snowy) {
  for (int j = 0; j < height; ++j) {
    double t = j / double(height);                       // 0 at the tip
    // The fmod term restarts at every quarter of the height, which cuts the outline into four
    // tiers. At height 40, row 29 has half-width 11 and row 30 drops back to 8.
    int half = static_cast<int>((1 + t * height * 0.36) * (0.75 + 0.25 * std::fmod(t * 4, 1.0)));
    int y = baseY - height + j;
    c.Fill(cx - half, y, 2 * half + 1, 1, colour);
    // Snow covers the first fifth of each tier, painted over the green row just drawn.
    if (snowy && std::fmod(t * 4, 1.0) < 0.2) c.Fill(cx - half, y, 2 * half + 1, 1, snow);
  }
  // The lowest branches end at baseY - 1, so the trunk adds four rows below them.
  c.Fill(cx - 1, baseY, 3, 4, Shade(colour, 0.7));
}

Canvas Forest() {
  Canvas c(640, 480);
  VerticalGradient(c, {62, 104, 150}, {142, 176, 186});
  Noise clouds(11, 16), hills(12, 16), ground(13, 32);
  // Soft clouds.
  for (int y = 20; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = clouds.Fractal(x / 90.0, y / 40.0, 4);
      // Opacity starts at 0 on the threshold, which gives the clouds soft edges, and reaches its
      // cap of 0.6 at n = 0.73.
      if (n > 0.58) c.Blend(x, y, {214, 226, 232}, std::min(0.6, (n - 0.58) * 4));
    }
  // Far hills, then nearer hills with pines, then the forest floor.
  Silhouette(c, [&](int x) { return 250 + 40 * std::sin(x / 97.0) + 25 * std::sin(x / 41.0 + 1); },
             {92, 128, 122}, hills, 0.15, 1 / 60.0);
  // Trees and fireflies share this one generator, so adding or removing a draw shifts everything
  // placed after it.
  Random rng(0xF0E57);
  for (int k = 0; k < 46; ++k) {
    // Centres may lie a little outside the canvas, so that trees are also cut off by the left and
    // right edges.
    int x = rng.Below(660) - 10;
    Pine(c, x, 300 + 25 * std::sin(x / 70.0) + rng.Below(20), 40 + rng.Below(40), {58, 96, 74}, {}, false);
  }
  // Painted after the far pines, so it hides whatever part of them reaches below its ridge.
  Silhouette(c, [&](int x) { return 330 + 20 * std::sin(x / 53.0) + 10 * std::sin(x / 23.0); }, {56, 88, 60},
             hills, 0.2, 1 / 40.0);
  for (int k = 0; k < 34; ++k) {
    int x = rng.Below(660) - 10;
    Pine(c, x, 372 + rng.Below(30), 60 + rng.Below(60), {38, 66, 48}, {}, false);
  }
  Silhouette(c, [&](int x) { return 400 + 8 * std::sin(x / 31.0); }, {64, 52, 40}, ground, 0.3, 1 / 12.0);
  // A few fireflies.
  for (int k = 0; k < 30; ++k) c.Set(rng.Below(640), 300 + rng.Below(100), {230, 240, 140});
  return c;
}

Canvas Underground() {
  Canvas c(640, 480);
  Noise rock(21, 32), veins(22, 16);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = rock.Fractal(x / 40.0, y / 40.0, 5);
      Rgb base = Mix({38, 28, 26}, {84, 64, 50}, n);
      // Thin bright strata where the vein noise crosses its middle.
      double v = veins.Fractal(x / 120.0, y / 60.0, 3);
      // Keeping only noise within 0.01 of 0.5 traces a contour line; the line widens where the
      // noise changes slowly.
      if (std::fabs(v - 0.5) < 0.01) base = Mix(base, {150, 116, 60}, 0.35);
      c.Set(x, y, base);
    }
  Random rng(0xCA7E);
  // Pillars of darker rock further back.
  for (int k = 0; k < 6; ++k) {
    int cx = 40 + k * 110 + rng.Below(40);
    int w = 18 + rng.Below(22);
    for (int y = 0; y < 480; ++y) {
      // The wobble moves both edges together and so bends the pillar, while half changes its
      // width. Using k in the phases gives each pillar its own shape.
      double wobble = std::sin(y / 37.0 + k) * 10 + std::sin(y / 13.0 + 2 * k) * 3;
      int half = w + static_cast<int>(std::sin(y / 51.0 + k * 3) * 6);
      for (int x = cx - half + static_cast<int>(wobble); x < cx + half + static_cast<int>(wobble); ++x)
        c.Blend(x, y, {24, 18, 18}, 0.3);
    }
  }
  // Gold flecks and glints.
  for (int k = 0; k < 120; ++k) {
    int x = rng.Below(640), y = rng.Below(480);
    c.Set(x, y, rng.Chance(0.3) ? palette::kGoldLight : Rgb{170, 124, 40});
  }
  // Stalactites hanging from the top.
  for (int k = 0; k < 28; ++k) {
    int cx = rng.Below(640), len = 20 + rng.Below(60), w = 4 + rng.Below(8);
    for (int j = 0; j < len; ++j) {
      // Tapers evenly to a point: with w = 8 and len = 40 the top row is 17 pixels wide and the
      // last one 1.
      int half = static_cast<int>(w * (1 - j / double(len)));
      c.Fill(cx - half, j, 2 * half + 1, 1, Mix({56, 42, 36}, {30, 22, 20}, j / double(len)));
    }
  }
  return c;
}

Canvas Snow() {
  Canvas c(640, 480);
  VerticalGradient(c, {26, 40, 80}, {100, 126, 170});
  Noise mountains(31, 16), drift(32, 32);
  Random rng(0x5E0E);
  // Stars come before the mountains, which then cover those below the ridge.
  for (int k = 0; k < 140; ++k) c.Set(rng.Below(640), rng.Below(220), {220, 230, 250});  // stars
  // Mountains with snow caps, shaded on one side.
  for (int x = 0; x < 640; ++x) {
    // Rows count downwards, so the -1 turns the sine humps into peaks. With v fixed at 0 every
    // octave reads lattice row 0, and the noise varies only along x.
    double ridge = 210 + 70 * std::fabs(std::sin(x / 110.0)) * -1 + 60 * mountains.Fractal(x / 80.0, 0, 4);
    for (int y = static_cast<int>(ridge); y < 480; ++y) {
      double depth = (y - ridge) / 120.0;
      double slope = 0.9 + 0.1 * std::cos(x / 110.0 + (y - ridge) / 90.0);
      // A depth of 1 means 120 pixels below the ridge, so the snow cap is 42 pixels thick and the
      // rock is darkest from 120 pixels on.
      Rgb col = depth < 0.35 ? Rgb{220, 230, 246} : Mix({150, 166, 196}, {92, 108, 146}, std::min(1.0, depth));
      c.Set(x, y, Shade(col, slope));
    }
  }
  for (int k = 0; k < 40; ++k) {
    int x = rng.Below(660) - 10;
    Pine(c, x, 360 + rng.Below(40), 40 + rng.Below(50), {40, 70, 80}, {220, 232, 246}, true);
  }
  Silhouette(c, [&](int x) { return 400 + 10 * std::sin(x / 45.0); }, {176, 192, 218}, drift, 0.12, 1 / 30.0);
  // Flakes are drawn last so that they fall in front of the whole landscape.
  for (int k = 0; k < 260; ++k) {
    int x = rng.Below(640), y = rng.Below(480);
    c.Blend(x, y, {250, 252, 255}, 0.7);
    if (rng.Chance(0.3)) c.Blend(x + 1, y, {250, 252, 255}, 0.5);
  }
  return c;
}

Canvas Fire() {
  Canvas c(640, 480);
  VerticalGradient(c, {40, 10, 14}, {130, 40, 20});
  Noise smoke(41, 16), rock(42, 32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = smoke.Fractal(x / 80.0, y / 50.0, 4);
      if (n > 0.55) c.Blend(x, y, {40, 24, 24}, std::min(0.6, (n - 0.55) * 3));
    }
  // The volcano and its glowing crater.
  Silhouette(c, [&](int x) {
    // Within 36 pixels of column 420 the summit is nearly flat, falling 0.3 rows per column;
    // beyond that the flanks fall 1.3 rows per column, with a small ripple.
    double d = std::fabs(x - 420) / 200.0;
    return d < 0.18 ? 150 + d * 60 : 150 + (d - 0.18) * 260 + 8 * std::sin(x / 13.0);
  }, {58, 30, 30}, rock, 0.3, 1 / 30.0);
  for (int y = 150; y < 300; ++y) {
    // The lava streak spreads from about 6 pixels either side of the centre at row 150 to about 17
    // at row 299, while its opacity fades from 0.25 to almost nothing.
    double w = (y - 150) * 0.25;
    for (int x = static_cast<int>(420 - 6 - w * 0.3); x < 420 + 6 + w * 0.3; ++x)
      c.Blend(x, y, {250, 120, 30}, 0.25 * (300 - y) / 150.0);
  }
  // The integer division lowers the glow by one row every 8 columns, down to 5 rows at column 380.
  for (int x = 380; x < 460; ++x) c.Blend(x, 150 + std::abs(x - 420) / 8, {255, 180, 60}, 0.8);
  // Near cliffs and the lava river with its glow.
  Silhouette(c, [&](int x) { return 360 + 25 * std::sin(x / 60.0) + 12 * std::sin(x / 17.0); }, {44, 24, 26}, rock,
             0.35, 1 / 18.0);
  for (int y = 430; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Reuses the smoke noise with cells 30 wide and only 8 high, which stretches it into flat
      // streaks.
      double n = smoke.Fractal(x / 30.0, y / 8.0, 3);
      c.Set(x, y, Shade(Mix({200, 50, 10}, {255, 190, 50}, n), 0.8));
    }
  // The glow strengthens downwards from 0 at row 380 to 0.49 at row 429, just above the lava.
  for (int y = 380; y < 430; ++y)
    for (int x = 0; x < 640; ++x) c.Blend(x, y, {220, 70, 20}, (y - 380) / 50.0 * 0.5);
  Random rng(0xF12E);
  for (int k = 0; k < 90; ++k) c.Set(rng.Below(640), rng.Below(440), rng.Chance(0.5) ? Rgb{255, 200, 80} : Rgb{250, 110, 30});
  return c;
}

// Draws one branch from (x, y), then calls itself from its tip with shorter, thinner branches
// until depth 0. The generator is passed by reference, so every branch continues the same random
// sequence.
void DeadTree(Canvas& c, Random& rng, double x, double y, double angle, double length, int depth, Rgb colour) {
  // The sine is subtracted because rows count downwards, so an angle of pi / 2 points up.
  double x2 = x + std::cos(angle) * length, y2 = y - std::sin(angle) * length;
  double thick = std::max(1.0, depth * 1.3);
  // Steps of half a pixel along the branch leave no gaps; length must be above zero for the loop
  // to advance.
  for (double t = 0; t <= 1; t += 0.5 / length) {
    double px = x + (x2 - x) * t, py = y + (y2 - y) * t;
    c.Fill(static_cast<int>(px - thick / 2), static_cast<int>(py), static_cast<int>(thick) + 1, 1, colour);
  }
  if (depth == 0) return;
  int branches = 2 + rng.Below(2);
  for (int b = 0; b < branches; ++b)
    DeadTree(c, rng, x2, y2, angle + rng.Signed() * 0.9, length * (0.55 + rng.Unit() * 0.2), depth - 1, colour);
}

Canvas Spooky() {
  Canvas c(640, 480);
  VerticalGradient(c, {24, 14, 44}, {78, 50, 98});
  Random rng(0x5B00);
  for (int k = 0; k < 90; ++k) c.Set(rng.Below(640), rng.Below(260), {210, 200, 230});
  // The moon with a soft halo and a few craters.
  for (int r = 70; r > 46; r -= 2) c.Disc(500, 110, r, Mix({78, 56, 110}, {140, 120, 170}, (70 - r) / 24.0));
  c.Disc(500, 110, 44, {232, 226, 200});
  c.Disc(486, 98, 7, {206, 200, 176});
  c.Disc(516, 124, 9, {210, 204, 180});
  c.Disc(508, 92, 4, {206, 200, 176});
  Noise ground(51, 32), mist(52, 16);
  Silhouette(c, [&](int x) { return 330 + 30 * std::sin(x / 90.0) + 12 * std::sin(x / 27.0); }, {40, 28, 54}, ground,
             0.2, 1 / 30.0);
  for (int k = 0; k < 7; ++k) {
    int x = 30 + k * 95 + rng.Below(40);
    // Starts almost straight up, with four further levels of branches above the trunk.
    DeadTree(c, rng, x, 350 + rng.Below(20), 1.5708 + rng.Signed() * 0.1, 40 + rng.Below(30), 4, {26, 18, 34});
  }
  // Crosses and stones of a graveyard.
  for (int k = 0; k < 16; ++k) {
    int x = rng.Below(640), y = 390 + rng.Below(50);
    Rgb stone{64, 56, 78};
    if (rng.Chance(0.5)) {
      c.Fill(x, y - 14, 3, 16, stone);
      // The arm spans x - 4 to x + 6, centred on the middle column of the three-pixel upright.
      c.Fill(x - 4, y - 10, 11, 3, stone);
    } else {
      c.Fill(x - 5, y - 10, 11, 12, stone);
      // The disc is as wide as the slab and centred on its top edge, which rounds the headstone.
      c.Disc(x + 0.5, y - 10, 5.5, stone);
    }
  }
  // Covers the feet of the lower graves, so they seem to stand in the ground; the mist then goes
  // over both.
  Silhouette(c, [&](int x) { return 430 + 6 * std::sin(x / 40.0); }, {34, 24, 44}, ground, 0.25, 1 / 16.0);
  for (int y = 360; y < 470; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = mist.Fractal(x / 70.0, y / 14.0, 3);
      if (n > 0.5) c.Blend(x, y, {150, 140, 180}, std::min(0.35, (n - 0.5) * 1.5));
    }
  return c;
}

// The menu backdrop: a vault of gold ore under the title. Only its top 400 x
// 300 is shown, doubled to fill the screen.
Canvas MenuBackground() {
  Canvas c(400, 304);
  Noise rock(61, 32), veins(62, 16);
  for (int y = 0; y < 304; ++y)
    for (int x = 0; x < 400; ++x) {
      double n = rock.Fractal(x / 26.0, y / 26.0, 5);
      Rgb base = Mix({30, 24, 30}, {74, 60, 58}, n);
      double v = veins.Fractal(x / 60.0, y / 40.0, 3);
      double d = std::fabs(v - 0.5);
      // The gold is strongest in the middle of the vein and fades to nothing at its edges: weight
      // 0.75 at d = 0, 0.375 at d = 0.01.
      if (d < 0.02) base = Mix(base, palette::kGold, 0.75 * (1 - d / 0.02));
      // Light falls from the middle: darker towards the edges.
      double dx = (x - 200) / 200.0, dy = (y - 130) / 170.0;
      // Brightness falls from 1.15 at (200, 130) to 0.65 on an ellipse reaching 200 pixels
      // sideways and 170 up or down. The min holds it there out to the corners.
      base = Shade(base, 1.15 - 0.5 * std::min(1.0, dx * dx + dy * dy));
      c.Set(x, y, base);
    }
  Random rng(0x3E7);
  for (int k = 0; k < 90; ++k) {
    int x = rng.Below(400), y = rng.Below(300);
    c.Set(x, y, palette::kGoldLight);
  }
  // Ore crystals in the lower corners.
  for (int k = 0; k < 10; ++k) {
    // Five crystals start at column 20 and five at column 300, and all of them end at row 299, the
    // last one shown.
    int cx = k < 5 ? 20 + k * 14 : 300 + (k - 5) * 16, h = 16 + rng.Below(20);
    Rgb col = k % 2 ? Rgb{120, 200, 250} : Rgb{250, 200, 70};
    for (int j = 0; j < h; ++j) {
      // Widens by one pixel on each side every two rows, up to 9 pixels across from the ninth row
      // on.
      int half = std::min(j / 2, 4);
      c.Fill(cx - half, 300 - h + j, 2 * half + 1, 1, Shade(col, 0.7 + 0.3 * (j % 3 == 0)));
    }
  }
  // The title, with a dark shadow and a gold face.
  const std::string title = "OREVAULT X";
  int scale = 4;
  int x0 = 200 - TextWidth(title, scale) / 2;
  DrawText(c, x0 + 3, 27, title, {20, 12, 8}, scale);
  // The two recolouring passes below find the letters by this exact colour, so they must follow
  // this call.
  DrawText(c, x0, 24, title, palette::kGoldDark, scale);
  // Lighter upper half of each letter, for a metal look.
  for (int y = 24; y < 24 + 4 * 3; ++y)
    for (int x = x0; x < x0 + TextWidth(title, scale); ++x)
      if (c.At(x, y).r == palette::kGoldDark.r && c.At(x, y).g == palette::kGoldDark.g) c.Set(x, y, palette::kGold);
  // Must run after the pass above, because it looks for the kGold which that pass left in row 24.
  // It puts a highlight one pixel high along the tops of the letters.
  for (int x = x0; x < x0 + TextWidth(title, scale); ++x)
    if (c.At(x, 24).r == palette::kGold.r) c.Set(x, 24, palette::kGoldLight);
  DrawTextCentred(c, 200, 62, "DIG DEEP. GRAB THE GOLD. GET OUT.", {200, 180, 150});
  return c;
}

}  // namespace

// Each painter sets up its own canvas and generators from fixed seeds, so changing one picture
// leaves the others alone.
void MakeWorlds(AssetOutput& out) {
  out.Image("bg1.bmp", Forest());
  out.Image("bg2.bmp", Underground());
  out.Image("bg3.bmp", Snow());
  out.Image("bg4.bmp", Fire());
  out.Image("bg5.bmp", Spooky());
  out.Image("newbg2.bmp", MenuBackground());
}

}  // namespace assetGen
