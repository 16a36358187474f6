// The fifteen cheats, their states and the banked gold that buys them: read
// by the game core and the sound effects, written by the cheats shop and the
// player's save file.
#pragma once

enum CheatId {
  CHEAT_SP_TURBO_MODE = 0,
  CHEAT_FAST_ENEMIES = 1,
  CHEAT_PSYCHO_ENEMIES = 2,
  CHEAT_INFINITE_BOMBS = 3,
  CHEAT_SUPER_BOMB_MODE = 4,
  CHEAT_INVINCIBILITY = 5,
  CHEAT_DIG_ANYTHING = 6,
  CHEAT_ENDLESS_ROPE = 7,
  CHEAT_STRETCHY_MAN = 8,
  CHEAT_LITTLE_PEOPLE = 9,
  CHEAT_RANDOM_SOUNDS = 10,
  CHEAT_CHIPMUNK_MODE = 11,
  CHEAT_BLASTER_MASTER = 12,
  CHEAT_FREELOADER = 13,
  CHEAT_GHOST_MODE = 14,
  CHEAT_COUNT = 15,
};

// A cheat acts only while it is CHEAT_ON.
enum CheatState {
  CHEAT_NOT_BOUGHT = -1,
  CHEAT_OFF = 0,
  CHEAT_ON = 1,
};

// Every cheat not bought at start.
extern int cheatStates[CHEAT_COUNT];
extern int goldAvailable;

// Every cheat back to not bought, no gold.
void ResetCheatStates();
