// The prices and names of the fifteen cheats the shop sells; their states
// and the banked gold are in common/cheatStates.
#pragma once

#include "common/cheatStates.h"

extern const int CHEAT_COSTS[CHEAT_COUNT];
// The names the shop shows.
extern const char* const cheatNames[CHEAT_COUNT];
