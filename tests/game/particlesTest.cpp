/*
 * Checks particles, the emitters that create them and the animated tiles. SpawnParticle fills a
 * free slot of the global particle table, UpdateParticle moves, draws and eventually frees that
 * slot, and the emitters spawn whole groups, some with a sound. The tests read the results from
 * the table, the back buffer and the sound channels, and seed the random generator where the
 * outcome depends on it. The tile animation tests step frame counters, draw from a sheet and check
 * the records that start-up fills. The particle fixtures clear the table and the level around each
 * test, because both are shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "frontend/cheats.h"
#include "game/particles.h"
#include "host/ddraw.h"
#include "host/dsound.h"
#include "host/random.h"
#include "host/window.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "tests/testSupport.h"

namespace {

// Pixel values of the particle image: colour n (0-7) on row 0, colour 8 at (0, 1).
constexpr std::uint16_t kRowColour = 0x0100;
constexpr std::uint16_t kSparkle = 0x2222;
constexpr std::uint16_t kBackground = 0x0005;

std::uint16_t ColourPixel(int n) { return static_cast<std::uint16_t>(kRowColour + n); }

// A display with a known particle image, an empty level and a free particle
// table; the back buffer is filled with kBackground so drawn pixels show.
class ParticleTest : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    particlesImage = CreateImageSurface(8, 8);
    ASSERT_NE(particlesImage, nullptr);
    for (int x = 0; x < 8; ++x) {
      particlesImage->Row(0)[x] = ColourPixel(x);
      // The filler differs from every colour a test expects, so a read from the wrong place in the
      // image shows up.
      for (int y = 1; y < 8; ++y) particlesImage->Row(y)[x] = 0x7777;
    }
    // This must come after the loop, which has just put filler into the same pixel.
    particlesImage->Row(1)[0] = kSparkle;
    ClearSurface(backSurface, kBackground);
    ClearLevel();
    ClearParticles();
  }
  void TearDown() override {
    ClearParticles();
    ClearLevel();
    DisplayFixture::TearDown();
  }
  static void ClearLevel() { ResetLevel(); }
  static std::uint16_t Back(int x, int y) { return backSurface->Row(y)[x]; }
  static int LiveCount() {
    int live = 0;
    // Adding up the states gives a count because a slot's state is 1 when live and 0 when free.
    for (const Particle& p : particles) live += p.state;
    return live;
  }
  // The pointers lead into the global table, so they show the slots as they are now and go stale
  // in meaning once the table is cleared or a slot is used again.
  static std::vector<const Particle*> Live() {
    std::vector<const Particle*> live;
    for (const Particle& p : particles)
      if (p.state == 1) live.push_back(&p);
    return live;
  }
};

TEST_F(ParticleTest, SpawnTakesTheFirstFreeSlotAndSetsEveryField) {
  // The arguments are x, y, vx, vy, drift mode, colour, gravity and lifetime. The result is 0 when
  // a slot was found and 1 when the table is full.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(SpawnParticle(i, 0, 0, 0, 0, 0, 0, 0), 0);
  // Slot 1 is freed with old values left in it, so the next spawn has to choose it over slot 3 and
  // overwrite its tick and random colour flag.
  particles[1].state = 0;
  particles[1].tick = 3;
  particles[1].randomColour = 1;

  EXPECT_EQ(SpawnParticle(10, 20, -1, -3, 2, 5, 1, 9), 0);
  const Particle& p = particles[1];
  EXPECT_EQ(p.state, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  EXPECT_EQ(p.vx, -1);
  EXPECT_EQ(p.vy, -3);
  EXPECT_EQ(p.driftMode, 2);
  EXPECT_EQ(p.randomColour, 0);
  EXPECT_EQ(p.colour, 5);
  EXPECT_EQ(p.gravity, 1);
  EXPECT_EQ(p.lifetime, 9);
  EXPECT_EQ(p.tick, 0);
  EXPECT_EQ(particles[3].state, 0);

  // Colour -1: a random colour every frame.
  EXPECT_EQ(SpawnParticle(0, 0, 0, 0, 0, -1, 0, 0), 0);
  EXPECT_EQ(particles[3].randomColour, 1);
  EXPECT_EQ(particles[3].colour, 0);
}

TEST_F(ParticleTest, AFullTableRefusesASpawnAndChangesNothing) {
  // The table holds 500 particles: the 501st spawn is refused.
  constexpr int kTable = 500;
  for (int i = 0; i < kTable; ++i) ASSERT_EQ(SpawnParticle(i, 1, 0, 0, 0, 3, 0, 0), 0) << i;
  EXPECT_EQ(SpawnParticle(7, 7, 1, 1, 1, 1, 1, 1), 1);
  for (int i = 0; i < kTable; ++i) {
    ASSERT_EQ(particles[i].x, i);
    ASSERT_EQ(particles[i].colour, 3);
  }
  // Freeing only the last slot shows that the search goes to the very end of the table.
  particles[kTable - 1].state = 0;
  EXPECT_EQ(SpawnParticle(7, 7, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(particles[kTable - 1].x, 7);
}

TEST_F(ParticleTest, RisesTwentyFramesSlowingEveryFourthThenFallsAtMostEight) {
  SpawnParticle(320, 300, 0, -5, 0, 2, 1, 0);
  Particle& p = particles[0];
  std::vector<int> ys{p.y};
  // The limit of 200 entries ends the loop even if the particle were never freed.
  while (p.state == 1 && ys.size() < 200) {
    p.UpdateParticle();
    ys.push_back(p.y);
  }
  for (int frame = 1; frame <= 20; ++frame) {
    // Gravity changes the speed after the move of each fourth frame, so frames 1 to 4 rise 5
    // pixels each, frames 5 to 8 rise 4, and so on. The whole rise is 4 * (5 + 4 + 3 + 2 + 1) = 60
    // pixels.
    EXPECT_EQ(ys[frame - 1] - ys[frame], 5 - (frame - 1) / 4) << frame;
  }
  EXPECT_EQ(ys[20], 300 - 60);
  // The speed is 0 for these four frames, until the next gravity step starts the fall.
  for (int frame = 21; frame <= 24; ++frame) EXPECT_EQ(ys[frame], ys[20]) << frame;
  int fastest = 0;
  for (std::size_t f = 21; f < ys.size(); ++f) {
    ASSERT_GE(ys[f], ys[f - 1]) << f;
    fastest = std::max(fastest, ys[f] - ys[f - 1]);
  }
  EXPECT_EQ(fastest, 8);
  // It fell out through the bottom of the field.
  EXPECT_EQ(p.state, 0);
  EXPECT_GE(ys.back(), 480);
  EXPECT_EQ(p.x, 320);
}

TEST_F(ParticleTest, MovesSidewaysOnlyEveryFourthFrame) {
  SpawnParticle(100, 100, 3, 0, 0, 0, 0, 0);
  Particle& p = particles[0];
  // The speed of 3 is applied once per fourth update, not spread over the four. Without gravity, y
  // stays put.
  const int expected[] = {100, 100, 100, 103, 103, 103, 103, 106};
  for (int x : expected) {
    p.UpdateParticle();
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, 100);
  }
}

// The sideways speed is redrawn at the fourth-frame step where vy reaches 0.
TEST_F(ParticleTest, DriftModeRedrawsTheSidewaysSpeedWhenTheRiseEnds) {
  struct Case {
    int driftMode;
    int low;
    int high;
  };
  // The starting speed of 9 lies outside both random ranges, so a redrawn speed cannot be mistaken
  // for the old one. Modes 0 and 3 must keep it.
  const Case cases[] = {{1, -2, 2}, {2, -4, 0}, {0, 9, 9}, {3, 9, 9}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SeedRandom(seed);
      ClearParticles();
      SpawnParticle(200, 200, 9, -1, c.driftMode, 0, 1, 0);
      Particle& p = particles[0];
      // Three updates bring the particle to just before its fourth-frame step; the speed must
      // still be untouched here.
      for (int frame = 0; frame < 3; ++frame) p.UpdateParticle();
      ASSERT_EQ(p.vx, 9);
      p.UpdateParticle();  // the step: x += 9, then vy -1 -> 0
      ASSERT_EQ(p.x, 209);
      ASSERT_EQ(p.vy, 0);
      ASSERT_GE(p.vx, c.low) << c.driftMode;
      ASSERT_LE(p.vx, c.high) << c.driftMode;
      seen.insert(p.vx);
    }
    // The 40 seeds together must produce each value of the range: -2 to 2 gives 2 - (-2) + 1 = 5
    // different speeds, and an unchanged 9 gives one.
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.driftMode;
  }
}

TEST_F(ParticleTest, ALifetimeEndsAfterItsLastDrawnFrame) {
  SpawnParticle(50, 60, 0, 1, 0, 6, 0, 3);
  Particle& p = particles[0];
  for (int frame = 1; frame <= 3; ++frame) {
    p.UpdateParticle();
    // The move comes before the drawing, so the first pixel is at y = 61. The third frame still
    // draws, at 63, and frees the slot afterwards.
    EXPECT_EQ(Back(50, 60 + frame), ColourPixel(6)) << frame;
    EXPECT_EQ(p.state, frame < 3 ? 1 : 0) << frame;
  }
}

TEST_F(ParticleTest, ASparkleLivesExactlyTwentyFrames) {
  SeedRandom(7);
  EmitAmbientSparkles(304, 200);
  ASSERT_EQ(LiveCount(), 8);
  for (int frame = 1; frame <= 20; ++frame) {
    for (Particle& p : particles)
      if (p.state == 1) p.UpdateParticle();
    // The count drops from 8 to 0 in one frame, because all the sparkles are spawned together with
    // the same lifetime.
    EXPECT_EQ(LiveCount(), frame < 20 ? 8 : 0) << frame;
  }
}

TEST_F(ParticleTest, ASpawnInsideASolidCellIsDrawnOnceThenFreed) {
  // The level is indexed by column and then row, in cells of 16 pixels. The particle at (83, 116)
  // lies in column 83 / 16 = 5 and row 116 / 16 = 7.
  level.tileType[5][7] = SOLID;
  SpawnParticle(5 * 16 + 3, 7 * 16 + 4, 0, 0, 0, 8, 0, 0);
  particles[0].UpdateParticle();
  EXPECT_EQ(Back(83, 116), kSparkle);
  EXPECT_EQ(particles[0].state, 0);

  // Other cell kinds let it live.
  level.tileType[6][7] = LADDER;
  SpawnParticle(6 * 16, 7 * 16, 0, 0, 0, 2, 0, 0);
  particles[0].UpdateParticle();
  EXPECT_EQ(particles[0].state, 1);
}

// A particle that steps out of the field is freed without drawing: its pixel
// would otherwise land beside or below the field, or off the back buffer.
TEST_F(ParticleTest, LeavingTheFieldFreesWithoutDrawing) {
  struct Case {
    int x, y, vx, vy, updates;
    int endX, endY;
  };
  // Sideways movement waits for the fourth update, so those cases need four, while vertical
  // movement happens on the first.
  const Case cases[] = {
      {639, 100, 1, 0, 4, 640, 100},   // right edge, on the fourth frame
      {0, 100, -1, 0, 4, -1, 100},     // left edge
      {300, 479, 0, 1, 1, 300, 480},   // bottom edge
      {300, 0, 0, -1, 1, 300, -1},     // top edge
      {300, 477, 0, 8, 1, 300, 485},
  };
  for (const Case& c : cases) {
    ClearParticles();
    ClearSurface(backSurface, kBackground);
    SpawnParticle(c.x, c.y, c.vx, c.vy, 0, 3, 0, 0);
    Particle& p = particles[0];
    for (int i = 0; i < c.updates; ++i) p.UpdateParticle();
    EXPECT_EQ(p.state, 0) << c.x << "," << c.y;
    EXPECT_EQ(p.x, c.endX);
    EXPECT_EQ(p.y, c.endY);
    // A negative position has no pixel to look up; for those cases the count over the whole buffer
    // below does the checking.
    if (c.endX >= 0 && c.endY >= 0) {
      EXPECT_EQ(Back(c.endX, c.endY), kBackground) << c.x << "," << c.y;
    }
    // Only the frames spent inside the field drew, all at the start point.
    int drawn = 0;
    for (std::uint16_t pixel : backSurface->pixels) drawn += pixel == ColourPixel(3);
    // With four updates the first three draw on the same start pixel, which counts once. With a
    // single update the particle leaves before it draws anything.
    EXPECT_EQ(drawn, c.updates > 1 ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(ParticleTest, DrawsItsColourFromTheParticleImage) {
  // Colours 0 to 7 come from the first image row and 8 from the start of the second. Each is drawn
  // at its own x, so an earlier pixel cannot pass for a later one.
  const int colours[] = {0, 1, 4, 7, 8};
  for (int colour : colours) {
    ClearParticles();
    SpawnParticle(10 + colour, 10, 0, 0, 0, colour, 0, 0);
    particles[0].UpdateParticle();
    EXPECT_EQ(Back(10 + colour, 10), colour == 8 ? kSparkle : ColourPixel(colour)) << colour;
  }

  // A random colour is one of the eight on the first row, a new one every frame.
  SeedRandom(3);
  ClearParticles();
  SpawnParticle(400, 400, 0, 0, 0, -1, 0, 0);
  std::set<std::uint16_t> seen;
  // With a fixed seed, 64 frames must show all eight colours. The upper bound of 0x0107 also rules
  // out the sparkle colour. Lifetime 0 sets no limit, so the particle lives through them all.
  for (int frame = 0; frame < 64; ++frame) {
    particles[0].UpdateParticle();
    const std::uint16_t pixel = Back(400, 400);
    ASSERT_GE(pixel, ColourPixel(0));
    ASSERT_LE(pixel, ColourPixel(7));
    seen.insert(pixel);
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST_F(ParticleTest, ALostBackBufferStartsARecoveryPass) {
  SpawnParticle(10, 10, 0, 0, 0, 1, 0, 0);
  host::LoseAllSurfaces();
  // Zero is set first, so that the 500 can only come from the update that finds the buffer lost.
  // The same call also restores the buffer.
  restoreCountdown = 0;
  particles[0].UpdateParticle();
  EXPECT_EQ(restoreCountdown, 500);
  EXPECT_EQ(backSurface->IsLost(), DD_OK);
}

// ---- Emitters ----

// ParticleTest with the seven effects loaded, each at its own rate, so that
// a channel's frequency tells which effect it plays.
class EmitterTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    effects_.Load();
    // A fixed seed makes the random speeds and positions the same in every run.
    SeedRandom(12345);
  }
  void TearDown() override {
    effects_.Release();
    ParticleTest::TearDown();
  }
  static DWORD RateOf(int id) { return testSupport::TestSoundEffects::EffectTestRate(id); }
  // The effects played so far, by the rate of each taken channel.
  static std::vector<int> SoundsPlayed() { return testSupport::TestSoundEffects::Played(); }

  // Members are built in this order and destroyed in reverse, so the working directory exists
  // before the effects object and outlasts it.
  testSupport::ScopedWorkDir dir_;
  testSupport::TestSoundEffects effects_;
};

TEST_F(EmitterTest, BurstCoversTheCellOnceAndTheHalvesFlyInward) {
  EmitBurst(160, 96);
  const auto live = Live();
  ASSERT_EQ(live.size(), 256u);
  // With 256 live particles, all inside a 16 by 16 cell, 256 different positions mean that each
  // pixel was used exactly once.
  std::set<std::pair<int, int>> cells;
  std::set<int> leftSpeeds, rightSpeeds;
  for (const Particle* p : live) {
    const int i = p->x - 160;
    const int j = p->y - 96;
    ASSERT_TRUE(i >= 0 && i < 16 && j >= 0 && j < 16) << p->x << "," << p->y;
    cells.insert({i, j});
    // Columns 0 to 7 move right or stay, column 8 stays, and columns 9 to 15 move left or stay.
    // The two sets confirm that both speeds really occur on each side.
    if (i < 8) {
      ASSERT_TRUE(p->vx == 0 || p->vx == 1) << i;
      leftSpeeds.insert(p->vx);
    } else if (i == 8) {
      ASSERT_EQ(p->vx, 0);
    } else {
      ASSERT_TRUE(p->vx == 0 || p->vx == -1) << i;
      rightSpeeds.insert(p->vx);
    }
    ASSERT_GE(p->vy, -5);
    ASSERT_LE(p->vy, -1);
    ASSERT_EQ(p->driftMode, 1);
    ASSERT_EQ(p->randomColour, 1);
    ASSERT_EQ(p->gravity, 1);
    ASSERT_EQ(p->lifetime, 0);
  }
  EXPECT_EQ(cells.size(), 256u);
  EXPECT_EQ(leftSpeeds.size(), 2u);
  EXPECT_EQ(rightSpeeds.size(), 2u);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_DIG});
}

TEST_F(EmitterTest, DustCoversTheBoxOnceInColourSeven) {
  EmitDust(32, 400);
  const auto live = Live();
  ASSERT_EQ(live.size(), 256u);
  std::set<std::pair<int, int>> cells;
  for (const Particle* p : live) {
    cells.insert({p->x - 32, p->y - 400});
    ASSERT_GE(p->x, 32);
    ASSERT_LT(p->x, 48);
    ASSERT_GE(p->y, 400);
    ASSERT_LT(p->y, 416);
    ASSERT_GE(p->vx, -2);
    ASSERT_LE(p->vx, 0);
    ASSERT_GE(p->vy, -7);
    ASSERT_LE(p->vy, -1);
    ASSERT_EQ(p->driftMode, 2);
    ASSERT_EQ(p->randomColour, 0);
    ASSERT_EQ(p->colour, 7);
    ASSERT_EQ(p->gravity, 1);
    ASSERT_EQ(p->lifetime, 0);
  }
  EXPECT_EQ(cells.size(), 256u);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_DEATH});
}

// The smoke and the ambient emitters, with the ranges of each field.
TEST_F(EmitterTest, SmokeAndAmbientEmittersPlaceTheirCountsInTheirRanges) {
  struct Range {
    int low, high;
  };
  struct Case {
    const char* name;
    void (*emit)(int, int);
    int count;
    Range dx, dy, vx, vy, drift;
    int colour;  // -1: random
    int lifetime;
  };
  // The ranges include both ends and are offsets from the point passed to the emitter; {0, 0}
  // means that the field never varies.
  const Case cases[] = {
      {"smoke", EmitSmoke, 50, {0, 0}, {0, 0}, {-2, 1}, {-5, -3}, {2, 2}, -1, 0},
      {"sparkles", EmitAmbientSparkles, 8, {0, 15}, {8, 15}, {0, 3}, {-2, -2}, {1, 1}, 8, 20},
      {"drips", EmitAmbientDrips, 16, {0, 15}, {0, 0}, {0, 0}, {0, 2}, {0, 0}, 1, 0},
      {"embers", EmitAmbientEmbers, 8, {0, 15}, {8, 15}, {-2, 1}, {-7, -7}, {-1, 1}, 4, 0},
  };
  for (const Case& c : cases) {
    ClearParticles();
    c.emit(240, 320);
    const auto live = Live();
    EXPECT_EQ(static_cast<int>(live.size()), c.count) << c.name;
    std::set<int> dripColumns;
    for (const Particle* p : live) {
      auto in = [&](int v, Range r) { return v >= r.low && v <= r.high; };
      EXPECT_TRUE(in(p->x - 240, c.dx)) << c.name << " x " << p->x;
      EXPECT_TRUE(in(p->y - 320, c.dy)) << c.name << " y " << p->y;
      EXPECT_TRUE(in(p->vx, c.vx)) << c.name << " vx " << p->vx;
      EXPECT_TRUE(in(p->vy, c.vy)) << c.name << " vy " << p->vy;
      EXPECT_TRUE(in(p->driftMode, c.drift)) << c.name << " drift " << p->driftMode;
      EXPECT_EQ(p->randomColour, c.colour == -1 ? 1 : 0) << c.name;
      // For a random colour the stored colour does not matter, so only the flag is checked.
      if (c.colour != -1) {
        EXPECT_EQ(p->colour, c.colour) << c.name;
      }
      EXPECT_EQ(p->gravity, 1) << c.name;
      EXPECT_EQ(p->lifetime, c.lifetime) << c.name;
      dripColumns.insert(p->x);
    }
    if (c.emit == EmitAmbientDrips) {
      // Sixteen drips in sixteen different columns means one for each column of the cell.
      EXPECT_EQ(dripColumns.size(), 16u);
    }
  }
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(EmitterTest, WithTheTableFullEmittersPlaceNothingButStillSound) {
  for (int i = 0; i < PARTICLE_COUNT; ++i) SpawnParticle(i, 0, 0, 0, 0, 0, 0, 0);
  // A copy is needed because the emitters work on the live table; comparing it with itself would
  // prove nothing.
  const std::vector<Particle> before(particles, particles + PARTICLE_COUNT);
  EmitBurst(0, 0);
  EmitDust(16, 0);
  EmitSmoke(32, 0);
  EmitAmbientSparkles(48, 0);
  EmitAmbientDrips(64, 0);
  EmitAmbientEmbers(80, 0);
  for (int i = 0; i < PARTICLE_COUNT; ++i) ASSERT_EQ(particles[i].x, before[i].x) << i;
  // Burst and dust play their sound whether or not a particle found a slot; the other four
  // emitters are silent.
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{SOUND_DIG, SOUND_DEATH}));
}

TEST_F(EmitterTest, ADustCloudTakesOnlyTheSlotsLeft) {
  // This leaves 100 free slots for a cloud of 256, so 100 particles are placed and the remaining
  // 156 spawns are refused.
  for (int i = 0; i < PARTICLE_COUNT - 100; ++i) SpawnParticle(i, 0, 0, 0, 0, 0, 0, 0);
  EmitDust(100, 100);
  EXPECT_EQ(LiveCount(), PARTICLE_COUNT);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{SOUND_DEATH});
}

// ---- Tile animations ----

TileAnimation Strip(int frameCount, int delay, int pingPong) {
  TileAnimation a{};
  a.frameCount = frameCount;
  a.delay = delay;
  a.pingPong = pingPong;
  // The step is the direction of travel, so it must start at 1 for the strip to run forwards.
  // Frame and tick start at 0 from the empty initializer.
  a.step = 1;
  a.width = 16;
  a.height = 16;
  return a;
}

// The frame shown after each call, once per step; every frame stays `delay`
// calls.
TEST(TileAnimationStep, PlainStripsRestartAndPingPongRunsBackAndForth) {
  struct Case {
    const char* name;
    TileAnimation animation;
    std::vector<int> frames;  // frame after each group of `delay` calls
  };
  // A plain strip goes from its last frame to 0. A ping-pong strip turns round and shows each end
  // frame once per turn: 3, 4, 3 and later 1, 0, 1.
  const Case cases[] = {
      {"three frames", Strip(3, 10, 0), {1, 2, 0, 1, 2, 0}},
      {"four frames", Strip(4, 4, 0), {1, 2, 3, 0, 1}},
      {"one frame", Strip(1, 10, 0), {0, 0, 0}},
      {"torch", Strip(5, 7, 1), {1, 2, 3, 4, 3, 2, 1, 0, 1, 2}},
      {"two ping-pong", Strip(2, 1, 1), {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    TileAnimation a = c.animation;
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
      const int before = k == 0 ? 0 : c.frames[k - 1];
      // The first delay - 1 calls may not change the frame; the next one does and sets the tick
      // back to 0. With a delay of 1 this loop does not run at all.
      for (int call = 1; call < a.delay; ++call) {
        a.StepTileAnimation();
        ASSERT_EQ(a.frame, before) << c.name << " step " << k << " call " << call;
      }
      a.StepTileAnimation();
      ASSERT_EQ(a.frame, c.frames[k]) << c.name << " step " << k;
      ASSERT_EQ(a.tick, 0) << c.name;
    }
  }
}

class TileAnimationDrawTest : public testSupport::DisplayFixture {};

TEST_F(TileAnimationDrawTest, DrawsTheCurrentFrameFromItsSheetColourKeyed) {
  tileAnimSheets[6] = CreateImageSurface(80, 24);
  ASSERT_NE(tileAnimSheets[6], nullptr);
  // With fewer than 32 rows, x * 32 + y is different for each pixel, and the added 0x1000 keeps
  // them all from being 0, so only the pixel cleared below is transparent.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x)
      tileAnimSheets[6]->Row(y)[x] = static_cast<std::uint16_t>(0x1000 + x * 32 + y);
  tileAnimSheets[6]->Row(3)[2 * 16 + 5] = 0;  // transparent
  ClearSurface(backSurface, 0x0042);

  TileAnimation a = Strip(5, 7, 1);
  a.sheet = 6;
  a.width = 16;
  a.height = 24;
  a.frame = 2;
  a.x = 100;
  a.y = 50;
  a.DrawTileAnimation();

  // Frame 2 begins at 2 * 16 = 32 in the sheet. The cleared pixel, at column 5 of row 3 in the
  // frame, must show the background instead.
  std::vector<std::uint16_t> expected = testSupport::CutPixels(tileAnimSheets[6], RECT{32, 0, 48, 24});
  expected[3 * 16 + 5] = 0x0042;
  EXPECT_EQ(testSupport::CutPixels(backSurface, RECT{100, 50, 116, 74}), expected);
  // Nothing outside the frame's box.
  EXPECT_EQ(backSurface->Row(49)[100], 0x0042);
  EXPECT_EQ(backSurface->Row(50)[116], 0x0042);
  EXPECT_EQ(backSurface->Row(74)[100], 0x0042);
}

// ---- Start-up values ----

class TileAnimationStartupTest : public testSupport::StartupFixture {};

TEST_F(TileAnimationStartupTest, StartUpFillsTheSevenRecords) {
  // The records are filled with wrong values first, so the checks pass only if start-up really
  // writes these fields.
  for (TileAnimation& a : tileAnimations) {
    a = TileAnimation{};
    a.step = -1;
    a.pingPong = 1;
    a.frame = 2;
  }
  InitGame();
  struct Expected {
    int width, height, frameCount, delay, pingPong;
  };
  const Expected expected[TILE_ANIMATIONS_USED] = {
      {16, 16, 3, 10, 0}, {16, 16, 3, 10, 0}, {16, 16, 1, 10, 0}, {16, 16, 3, 10, 0},
      {16, 16, 3, 10, 0}, {16, 16, 4, 4, 0},  {16, 24, 5, 7, 1},
  };
  for (int i = 0; i < TILE_ANIMATIONS_USED; ++i) {
    const TileAnimation& a = tileAnimations[i];
    EXPECT_EQ(a.sheet, i);
    EXPECT_EQ(a.frame, 0) << i;
    EXPECT_EQ(a.step, 1) << i;
    EXPECT_EQ(a.width, expected[i].width) << i;
    EXPECT_EQ(a.height, expected[i].height) << i;
    EXPECT_EQ(a.frameCount, expected[i].frameCount) << i;
    EXPECT_EQ(a.delay, expected[i].delay) << i;
    EXPECT_EQ(a.pingPong, expected[i].pingPong) << i;
    ASSERT_NE(tileAnimSheets[i], nullptr);
    // The frames lie side by side in the sheet, so the last record needs a picture 16 * 5 = 80
    // pixels wide and 24 high.
    EXPECT_EQ(tileAnimSheets[i]->width, a.width * a.frameCount) << i;
    EXPECT_EQ(tileAnimSheets[i]->height, a.height) << i;
  }
  // Records beyond the used ones must still get a forward step and no ping-pong, in place of the
  // -1 and 1 set above.
  for (int i = TILE_ANIMATIONS_USED; i < TILE_ANIMATION_COUNT; ++i) {
    EXPECT_EQ(tileAnimations[i].step, 1) << i;
    EXPECT_EQ(tileAnimations[i].pingPong, 0) << i;
  }
}

}  // namespace
