/*
 * Keeps a fixed pool of one-pixel particles and the picture counters of the animated tiles. The
 * emitters choose start speeds and fill free slots through SpawnParticle. The play frame then
 * calls UpdateParticle once per frame on each live slot, which moves, draws and finally frees it,
 * so nothing shows until that pass runs. Tile animations are separate: InitTileAnimations loads
 * their sheets and must run before they are stepped or drawn.
 */
#include "game/particles.h"

#include "host/ddraw.h"
#include "host/random.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/sound.h"

Particle particles[PARTICLE_COUNT] = {};
TileAnimation tileAnimations[TILE_ANIMATION_COUNT] = {};

namespace {

constexpr int FIELD_WIDTH = LEVEL_COLUMNS * TILE_SIZE;
constexpr int FIELD_HEIGHT = LEVEL_ROWS * TILE_SIZE;
constexpr int SIDEWAYS_PERIOD = 4;  // frames per sideways step and gravity pull
constexpr int MAX_FALL_SPEED = 8;
constexpr int RANDOM_COLOUR = -1;
constexpr int SPARKLE_COLOUR = 8;  // the one colour on the second row of the image

bool InsideField(int x, int y) { return x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT; }

// Colour n (0-7) is the pixel (n, 0) of the particle image, colour 8 (0, 1).
void DrawParticlePixel(int x, int y, int colour) {
  RECT source = colour == SPARKLE_COLOUR ? RECT{0, 1, 1, 2} : RECT{colour, 0, colour + 1, 1};
  RECT dest{x, y, x + 1, y + 1};
  BlitOrRestore(backSurface, dest, particlesImage, source, DDBLT_WAIT);
}

int Smaller(int a, int b) { return a < b ? a : b; }

}  // namespace

void ClearParticles() {
  for (Particle& particle : particles) particle = Particle{};
}

// Slots are searched from index 0. The emitters ignore the result, so a full pool just thins an
// effect: a burst asks for 256 of the 500 slots, and a second one started at once gets at most
// 244.
int SpawnParticle(int x, int y, int vx, int vy, int driftMode, int colour, int gravity,
                  int lifetime) {
  for (Particle& particle : particles) {
    if (particle.state != 0) continue;
    particle.state = 1;
    particle.x = x;
    particle.y = y;
    particle.vx = vx;
    particle.vy = vy;
    particle.driftMode = driftMode;
    particle.randomColour = colour == RANDOM_COLOUR ? 1 : 0;
    particle.colour = colour == RANDOM_COLOUR ? 0 : colour;
    particle.gravity = gravity;
    particle.lifetime = lifetime;
    // Slots are reused, so every field is written here; a leftover tick would shift the first
    // sideways step.
    particle.tick = 0;
    return 0;
  }
  return 1;
}

void Particle::UpdateParticle() {
  y += vy;
  ++tick;
  if (tick == SIDEWAYS_PERIOD) {
    x += vx;
    tick = 0;
    if (gravity != 0) ++vy;
    // The cap stays below the 16-pixel cell height, so a falling particle cannot jump over a solid
    // cell between two frames.
    if (vy > MAX_FALL_SPEED) vy = MAX_FALL_SPEED;
    // Under gravity this is the top of the arc. The new vx first moves the particle four frames
    // later, as x was already advanced above.
    if (vy == 0) {
      if (driftMode == 1) {
        vx = RandomNumber() % 5 - 2;
      } else if (driftMode == 2) {
        vx = -(RandomNumber() % 5);
      }
    }
  }
  // Zero is tested before counting down because it means no limit.
  if (lifetime != 0) {
    --lifetime;
    // Still drawn this frame.
    if (lifetime == 0) state = 0;
  }

  const int shown = randomColour != 0 ? RandomNumber() % 8 : colour;
  // A particle that has left the field is not drawn: its pixel would land
  // on the panels or off the back buffer.
  if (!InsideField(x, y)) {
    state = 0;
    return;
  }
  DrawParticlePixel(x, y, shown);
  // Must follow the field test, which keeps both indices inside the grid. A particle entering a
  // solid cell is drawn there once before it is freed.
  if (level.tileType[x / TILE_SIZE][y / TILE_SIZE] == SOLID) state = 0;
}

// The cap of 1 leaves vx at 0 or plus or minus 1, and the modulus only sets the odds: column 0
// moves sideways in about 8 of 9 cases, column 7 in half.
void EmitBurst(int x, int y) {
  for (int i = 0; i < TILE_SIZE; ++i) {
    for (int j = 0; j < TILE_SIZE; ++j) {
      // The left half flies right, the right half left; column 8 starts
      // straight up.
      const int vx = i < 8 ? Smaller(RandomNumber() % (9 - i), 1)
                           : -Smaller(RandomNumber() % (i - 7), 1);
      const int vy = -1 - RandomNumber() % 5;
      SpawnParticle(x + i, y + j, vx, vy, 1, RANDOM_COLOUR, 1, 0);
    }
  }
  PlaySoundEffect(SOUND_DIG);
}

void EmitDust(int x, int y) {
  for (int i = 0; i < TILE_SIZE; ++i) {
    for (int j = 0; j < TILE_SIZE; ++j) {
      const int vx = -(RandomNumber() % 3);
      const int vy = -1 - RandomNumber() % 7;
      SpawnParticle(x + i, y + j, vx, vy, 2, 7, 1, 0);
    }
  }
  PlaySoundEffect(SOUND_DEATH);
}

// Starting at vy -3 to -5, smoke climbs 24 to 60 pixels, for example 4 x (3 + 2 + 1) = 24, then
// drifts left or falls straight.
void EmitSmoke(int x, int y) {
  for (int n = 0; n < 50; ++n) {
    const int vx = RandomNumber() % 4 - 2;
    const int vy = -3 - RandomNumber() % 3;
    SpawnParticle(x, y, vx, vy, 2, RANDOM_COLOUR, 1, 0);
  }
}

void EmitAmbientSparkles(int x, int y) {
  for (int n = 0; n < 8; ++n) {
    const int px = x + RandomNumber() % 16;
    const int py = y + 8 + RandomNumber() % 8;
    const int vx = RandomNumber() % 4;
    // Over the 20 frames y changes by -8, -4, 0, +4 and +8, so an unobstructed sparkle ends at its
    // starting height.
    SpawnParticle(px, py, vx, -2, 1, SPARKLE_COLOUR, 1, 20);
  }
}

void EmitAmbientDrips(int x, int y) {
  for (int i = 0; i < TILE_SIZE; ++i) {
    const int vy = RandomNumber() % 3;
    SpawnParticle(x + i, y, 0, vy, 0, 1, 1, 0);
  }
}

void EmitAmbientEmbers(int x, int y) {
  for (int n = 0; n < 8; ++n) {
    const int px = x + RandomNumber() % 16;
    const int py = y + 8 + RandomNumber() % 8;
    const int vx = RandomNumber() % 4 - 2;
    // Gives -1, 0 or 1; only 1 changes vx at the top, the other two keep it.
    const int driftMode = RandomNumber() % 3 - 1;
    SpawnParticle(px, py, vx, -7, driftMode, 4, 1, 0);
  }
}

void TileAnimation::StepTileAnimation() {
  ++tick;
  if (tick < delay) return;
  tick = 0;
  frame += step;
  if (frame >= frameCount || frame < 0) {
    // Undoes the overshoot first, so ping-pong shows each end picture once per turn: five frames
    // run 0 1 2 3 4 3 2 1 0 1.
    frame -= step;
    if (pingPong != 0) {
      step = -step;
      frame += step;
    } else {
      frame = 0;
    }
  }
}

void TileAnimation::DrawTileAnimation() const {
  RECT source{frame * width, 0, frame * width + width, height};
  RECT dest{x, y, x + width, y + height};
  BlitOrRestore(backSurface, dest, tileAnimSheets[sheet], source, DDBLT_WAIT | DDBLT_KEYSRC);
}

namespace {

// The strips of the seven animated tiles: frame size, frame count, delay in
// ticks and mode; their sheets are the display's tileAnimSheetTable.
struct TileAnimStrip {
  int frameWidth;
  int frameHeight;
  int frameCount;
  int delay;
  int pingPong;
};

const TileAnimStrip tileAnimStrips[TILE_ANIMATIONS_USED] = {
    {16, 16, 3, 10, 0}, {16, 16, 3, 10, 0}, {16, 16, 1, 10, 0}, {16, 16, 3, 10, 0},
    {16, 16, 3, 10, 0}, {16, 16, 4, 4, 0},  {16, 24, 5, 7, 1},
};

}  // namespace

// Also zeroes step and the strip data, so InitTileAnimations is needed afterwards. ResetGameState
// calls ClearParticles instead, which leaves the tile animations set up.
void ResetParticles() {
  ClearParticles();
  for (TileAnimation& animation : tileAnimations) animation = TileAnimation{};
}

void InitTileAnimations() {
  for (TileAnimation& animation : tileAnimations) {
    animation.step = 1;
    animation.pingPong = 0;
  }
  for (int i = 0; i < TILE_ANIMATIONS_USED; ++i) {
    const TileAnimStrip& strip = tileAnimStrips[i];
    TileAnimation& animation = tileAnimations[i];
    animation.frame = 0;
    animation.sheet = i;
    animation.width = strip.frameWidth;
    animation.height = strip.frameHeight;
    animation.frameCount = strip.frameCount;
    animation.delay = strip.delay;
    animation.pingPong = strip.pingPong;
    tileAnimSheets[i] = CreateImageSurface(tileAnimSheetTable[i].width, tileAnimSheetTable[i].height);
    LoadBitmapIntoSurface(tileAnimSheets[i], tileAnimSheetTable[i].file);
  }
}
