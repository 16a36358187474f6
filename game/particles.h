// Particles (single pixels that fly, fall and vanish: earth bursts, dust
// clouds, smoke and the sparkles, drips and embers of animated tiles) and the
// tile animations (the seven animated tile pictures, -1 to -7).
#pragma once

#include <cstdint>

// One pixel of an effect. Plain data: a zeroed record is a free slot.
struct Particle {
  std::int32_t state;         // 0 free, 1 alive
  std::int32_t x;             // field pixels
  std::int32_t y;
  std::int32_t vx;            // pixels moved sideways every fourth frame
  std::int32_t vy;            // pixels moved down every frame (negative: up)
  std::int32_t randomColour;  // 1: a new colour 0-7 every frame
  std::int32_t colour;        // 0-8 while randomColour is 0
  std::int32_t driftMode;     // when vy reaches 0: 1 new vx -2..2, 2 new vx -4..0
  std::int32_t gravity;       // 1: vy grows by 1 every fourth frame, up to 8
  std::int32_t lifetime;      // frames left; 0 = no limit
  std::int32_t tick;          // frames since the last sideways step, 0-3

  // One frame of a live particle: move, age, draw, and free it when it left
  // the field or entered a solid cell.
  void UpdateParticle();
};

constexpr int PARTICLE_COUNT = 500;
extern Particle particles[PARTICLE_COUNT];

// Frees every particle.
void ClearParticles();

// Takes the first free slot; colour -1 picks a random colour every frame.
// Returns 0, or 1 when every slot is in use and nothing was spawned.
int SpawnParticle(int x, int y, int vx, int vy, int driftMode, int colour, int gravity,
                  int lifetime);

// Emitters; (x, y) is the top left of the 16 x 16 cell or box in field
// pixels (the smoke's single point).
void EmitBurst(int x, int y);  // a dug or blasted cell, with the dig sound
void EmitDust(int x, int y);   // a death or a teleport arrival, with the death sound
void EmitSmoke(int x, int y);  // lit bombs and rolling carts
void EmitAmbientSparkles(int x, int y);  // animated tile -2
void EmitAmbientDrips(int x, int y);     // animated tile -3
void EmitAmbientEmbers(int x, int y);    // animated tile -5

// One animated tile picture: a strip of frames side by side in its sheet.
struct TileAnimation {
  std::int32_t x;  // where it is drawn next, set by the level pass
  std::int32_t y;
  std::int32_t sheet;  // index into tileAnimSheets
  std::int32_t frame;
  std::int32_t frameCount;
  std::int32_t tick;  // frames since the last step
  std::int32_t width;  // one frame
  std::int32_t height;
  std::int32_t step;   // +1 or -1
  std::int32_t delay;  // frames each frame stays
  std::int32_t pingPong;  // 1: back and forth; 0: restart at frame 0

  // Counts one frame and moves to the next picture every `delay` frames.
  void StepTileAnimation();
  // Blits the current frame to (x, y) on the back buffer, colour-keyed.
  void DrawTileAnimation() const;
};

constexpr int TILE_ANIMATION_COUNT = 12;
constexpr int TILE_ANIMATIONS_USED = 7;  // records 0-6: animated tiles -1 to -7
extern TileAnimation tileAnimations[TILE_ANIMATION_COUNT];

// No particle; every tile animation record zero.
void ResetParticles();
// Start-up's tile animations: every record stepping by 1, not ping-pong;
// records 0 to 6 from their strips, each with its sheet created and loaded.
void InitTileAnimations();
